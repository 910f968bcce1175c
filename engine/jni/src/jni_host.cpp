#include "engine/jni/jni_host.h"

#include <string>

#include "engine/log.h"

namespace engine::jni {

namespace {

constexpr float kNoAnswer = 1.0f;

// Clears an exception left pending by the last JNI call; true when there was one.
bool clear_pending(JNIEnv* env) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    return true;
}

// Holds the local class reference of a lookup until the method is released.
class JniStaticMethod : public HostMethod {
  public:
    JniStaticMethod(JNIEnv* env, jclass type, jmethodID id, std::string name)
        : env_(env), type_(type), id_(id), name_(std::move(name)) {}
    ~JniStaticMethod() override { env_->DeleteLocalRef(type_); }
    JniStaticMethod(const JniStaticMethod&) = delete;
    JniStaticMethod& operator=(const JniStaticMethod&) = delete;

    void call_void() override {
        env_->CallStaticVoidMethod(type_, id_);
        report_thrown();
    }

    float call_float() override {
        const jfloat answer = env_->CallStaticFloatMethod(type_, id_);
        return report_thrown() ? kNoAnswer : answer;
    }

  private:
    bool report_thrown() {
        if (!clear_pending(env_)) {
            return false;
        }
        warn("host method %s threw an exception", name_.c_str());
        return true;
    }

    JNIEnv* env_;
    jclass type_;
    jmethodID id_;
    std::string name_;
};

}  // namespace

std::unique_ptr<HostMethod> JniHost::find_static_method(std::string_view class_path,
                                                        std::string_view method,
                                                        std::string_view signature) {
    const std::string class_name(class_path);
    const std::string method_name(method);
    const std::string method_signature(signature);

    jclass type = env_->FindClass(class_name.c_str());
    if (type == nullptr) {
        clear_pending(env_);
        return nullptr;
    }
    jmethodID id = env_->GetStaticMethodID(type, method_name.c_str(), method_signature.c_str());
    if (id == nullptr) {
        clear_pending(env_);
        env_->DeleteLocalRef(type);
        return nullptr;
    }
    return std::make_unique<JniStaticMethod>(env_, type, id, method_name);
}

}  // namespace engine::jni
