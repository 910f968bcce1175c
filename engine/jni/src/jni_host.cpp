/*
 * Turns a class, method and signature into a callable object and runs it through JNI. A lookup
 * gets the calling thread's env from the stored JavaVM, resolves the class under the mutex, then
 * wraps env, class and method id in a JniStaticMethod. The class map owns the global references
 * and the wrappers only borrow them, so a wrapper must not be called once its host is destroyed.
 */
#include "engine/jni/jni_host.h"

#include <string>

#include "engine/log.h"

namespace engine::jni {

namespace {

constexpr float kNoAnswer = 1.0f;
// The newest version Android offers, enough for every call made here.
constexpr jint kJniVersion = JNI_VERSION_1_6;

// Clears an exception left pending by the last JNI call; true when there was one.
bool clear_pending(JNIEnv* env) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    return true;
}

// A static method of a class the host keeps, called on the env of the thread that found it.
class JniStaticMethod : public HostMethod {
  public:
    JniStaticMethod(JNIEnv* env, jclass type, jmethodID id, std::string name)
        : env_(env), type_(type), id_(id), name_(std::move(name)) {}

    void call_void() override {
        env_->CallStaticVoidMethod(type_, id_);
        report_thrown();
    }

    float call_float() override {
        const jfloat answer = env_->CallStaticFloatMethod(type_, id_);
        // The exception check decides first, because the value returned by a call that threw means
        // nothing.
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

    // A JNIEnv is valid on one thread only, so the object must be called on the thread that looked
    // it up.
    JNIEnv* env_;
    jclass type_;
    jmethodID id_;
    std::string name_;
};

}  // namespace

JniHost::JniHost(JNIEnv* env, std::string_view host_class) {
    if (env->GetJavaVM(&vm_) != JNI_OK) {
        vm_ = nullptr;
        warn("the JNI host found no Java VM; every host call is skipped");
        return;
    }
    const std::lock_guard lock(mutex_);
    resolve(env, std::string(host_class));
}

JniHost::~JniHost() {
    JNIEnv* env = current_env();
    if (env == nullptr) {
        return;
    }
    for (const auto& [name, type] : classes_) {
        env->DeleteGlobalRef(type);
    }
}

JNIEnv* JniHost::current_env() const {
    if (vm_ == nullptr) {
        return nullptr;
    }
    void* env = nullptr;
    // GetEnv only reports an existing attachment; it does not attach the thread.
    if (vm_->GetEnv(&env, kJniVersion) != JNI_OK) {
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

// The caller holds mutex_, since this reads and fills classes_. A failure is not remembered, so a
// missing class is searched for again on the next request.
jclass JniHost::resolve(JNIEnv* env, const std::string& class_path) {
    if (const auto found = classes_.find(class_path); found != classes_.end()) {
        return found->second;
    }
    jclass local = env->FindClass(class_path.c_str());
    if (local == nullptr) {
        clear_pending(env);
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    // The global reference now keeps the class alive; a local one would linger until control
    // returns to Java or the thread detaches.
    env->DeleteLocalRef(local);
    if (global == nullptr) {
        clear_pending(env);
        return nullptr;
    }
    classes_.emplace(class_path, global);
    return global;
}

std::unique_ptr<HostMethod> JniHost::find_static_method(std::string_view class_path,
                                                        std::string_view method,
                                                        std::string_view signature) {
    JNIEnv* env = current_env();
    if (env == nullptr) {
        warn_once("jni-detached", "a host call came from a thread without a Java VM; skipped");
        return nullptr;
    }
    jclass type = nullptr;
    {
        const std::lock_guard lock(mutex_);
        // The lock is needed only for the map: entries stay until the destructor, so the jclass
        // can be used after it is released.
        type = resolve(env, std::string(class_path));
    }
    if (type == nullptr) {
        return nullptr;
    }
    const std::string method_name(method);
    const std::string method_signature(signature);
    jmethodID id = env->GetStaticMethodID(type, method_name.c_str(), method_signature.c_str());
    if (id == nullptr) {
        clear_pending(env);
        return nullptr;
    }
    return std::make_unique<JniStaticMethod>(env, type, id, method_name);
}

}  // namespace engine::jni
