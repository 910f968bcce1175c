#include "engine/jni/jni_host.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "game/bridge/AdmobHelper.h"
#include "game/state/globals.h"
#include "support/headless_services.h"

namespace {

constexpr const char* kAppActivity = "org/quillora/game/AppActivity";
constexpr const char* kPartialActivity = "org/quillora/game/PartialActivity";

// One JVM for the whole process: a JVM cannot be created again once destroyed.
JNIEnv* jvm_env() {
    static JNIEnv* env = [] {
        static std::string class_path = "-Djava.class.path=" QUILLORA_JNI_CLASSES_DIR;
        // Checked JNI turns a call made with an exception pending into a reported error.
        static std::string check = "-Xcheck:jni";
        JavaVMOption options[2];
        options[0].optionString = class_path.data();
        options[1].optionString = check.data();
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_10;
        args.nOptions = 2;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* vm = nullptr;
        JNIEnv* created = nullptr;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&created), &args) != JNI_OK) {
            return static_cast<JNIEnv*>(nullptr);
        }
        return created;
    }();
    return env;
}

// A VM and a JNIEnv in front of the real ones, the way Android's look to the host. FindClass finds
// the game's classes only on the thread that started the game; on a thread attached from native
// code it answers null with a NoClassDefFoundError pending, as the system class loader does there.
// Every call goes on to the real env of the calling thread, and the class references are counted.
class AndroidLikeVm {
  public:
    explicit AndroidLikeVm(JNIEnv* start_env)
        : env_table_(*start_env->functions), start_thread_(std::this_thread::get_id()) {
        start_env->GetJavaVM(&real_vm_);
        vm_table_ = *real_vm_->functions;
        vm_table_.GetEnv = &get_env;
        vm_.functions = &vm_table_;
        env_table_.GetJavaVM = &get_java_vm;
        env_table_.FindClass = &find_class;
        env_table_.GetStaticMethodID = &get_static_method_id;
        env_table_.CallStaticVoidMethodV = &call_static_void;
        env_table_.CallStaticFloatMethodV = &call_static_float;
        env_table_.ExceptionCheck = &exception_check;
        env_table_.ExceptionClear = &exception_clear;
        env_table_.NewGlobalRef = &new_global_ref;
        env_table_.DeleteGlobalRef = &delete_global_ref;
        env_table_.DeleteLocalRef = &delete_local_ref;
        env_.functions = &env_table_;
        current_ = this;
    }
    ~AndroidLikeVm() { current_ = nullptr; }
    AndroidLikeVm(const AndroidLikeVm&) = delete;
    AndroidLikeVm& operator=(const AndroidLikeVm&) = delete;

    // The env of the thread that starts the game.
    JNIEnv* env() { return &env_; }
    [[nodiscard]] JavaVM* real_vm() const { return real_vm_; }
    [[nodiscard]] int classes_found() const { return classes_found_; }
    [[nodiscard]] int refused() const { return refused_; }
    [[nodiscard]] int locals_deleted() const { return locals_deleted_; }
    [[nodiscard]] int globals_made() const { return globals_made_; }
    [[nodiscard]] int globals_deleted() const { return globals_deleted_; }

  private:
    static JNIEnv* real() {
        void* env = nullptr;
        current_->real_vm_->GetEnv(&env, JNI_VERSION_1_6);
        return static_cast<JNIEnv*>(env);
    }
    static jint JNICALL get_env(JavaVM*, void** env, jint version) {
        void* real_env = nullptr;
        const jint status = current_->real_vm_->GetEnv(&real_env, version);
        *env = status == JNI_OK ? current_->env() : nullptr;
        return status;
    }
    static jint JNICALL get_java_vm(JNIEnv*, JavaVM** vm) {
        *vm = &current_->vm_;
        return JNI_OK;
    }
    static jclass JNICALL find_class(JNIEnv*, const char* name) {
        if (std::this_thread::get_id() != current_->start_thread_) {
            ++current_->refused_;
            return real()->FindClass("org/quillora/game/NotOnTheSystemClassLoader");
        }
        jclass type = real()->FindClass(name);
        current_->classes_found_ += type != nullptr ? 1 : 0;
        return type;
    }
    static jmethodID JNICALL get_static_method_id(JNIEnv*, jclass type, const char* name,
                                                  const char* signature) {
        return real()->GetStaticMethodID(type, name, signature);
    }
    static void JNICALL call_static_void(JNIEnv*, jclass type, jmethodID id, va_list args) {
        JNIEnv* env = real();
        env->functions->CallStaticVoidMethodV(env, type, id, args);
    }
    static jfloat JNICALL call_static_float(JNIEnv*, jclass type, jmethodID id, va_list args) {
        JNIEnv* env = real();
        return env->functions->CallStaticFloatMethodV(env, type, id, args);
    }
    static jboolean JNICALL exception_check(JNIEnv*) { return real()->ExceptionCheck(); }
    static void JNICALL exception_clear(JNIEnv*) { real()->ExceptionClear(); }
    static jobject JNICALL new_global_ref(JNIEnv*, jobject ref) {
        ++current_->globals_made_;
        return real()->NewGlobalRef(ref);
    }
    static void JNICALL delete_global_ref(JNIEnv*, jobject ref) {
        ++current_->globals_deleted_;
        real()->DeleteGlobalRef(ref);
    }
    static void JNICALL delete_local_ref(JNIEnv*, jobject ref) {
        ++current_->locals_deleted_;
        real()->DeleteLocalRef(ref);
    }

    static inline AndroidLikeVm* current_ = nullptr;
    JNINativeInterface_ env_table_;
    JNIInvokeInterface_ vm_table_{};
    JNIEnv env_{};
    JavaVM vm_{};
    JavaVM* real_vm_ = nullptr;
    std::thread::id start_thread_;
    int classes_found_ = 0;
    int refused_ = 0;
    int locals_deleted_ = 0;
    int globals_made_ = 0;
    int globals_deleted_ = 0;
};

class JniHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        env_ = jvm_env();
        ASSERT_NE(env_, nullptr) << "the JVM did not start";
        call_static_void(kAppActivity, "reset");
        call_static_void(kPartialActivity, "reset");
        globals::reset_process_state();
        use_host(env_);
    }

    // Runs a fresh engine whose host talks through `env`.
    void use_host(JNIEnv* env) {
        engine_.reset();
        host_ = std::make_unique<engine::jni::JniHost>(env, globals::AppActivityClassName);
        engine::EngineConfig config;
        config.services = services_.all();
        config.services.host = host_.get();
        engine_ = std::make_unique<engine::Engine>(std::move(config));
    }

    void TearDown() override { globals::reset_process_state(); }

    // Calls made to `method` of the Java class, as the class counted them.
    int java_calls(const char* class_path, const char* method) {
        jclass type = env_->FindClass(class_path);
        jmethodID counter = env_->GetStaticMethodID(type, "calls", "(Ljava/lang/String;)I");
        jstring name = env_->NewStringUTF(method);
        const int calls = env_->CallStaticIntMethod(type, counter, name);
        expect_no_exception();
        env_->DeleteLocalRef(name);
        env_->DeleteLocalRef(type);
        return calls;
    }

    void call_static_void(const char* class_path, const char* method) {
        jclass type = env_->FindClass(class_path);
        env_->CallStaticVoidMethod(type, env_->GetStaticMethodID(type, method, "()V"));
        expect_no_exception();
        env_->DeleteLocalRef(type);
    }

    void set_scale_level(float value) {
        jclass type = env_->FindClass(kAppActivity);
        env_->CallStaticVoidMethod(type, env_->GetStaticMethodID(type, "setScaleLevel", "(F)V"),
                                   static_cast<jfloat>(value));
        expect_no_exception();
        env_->DeleteLocalRef(type);
    }

    [[nodiscard]] bool exception_pending() const { return env_->ExceptionCheck() == JNI_TRUE; }
    // Checked JNI wants every Java call followed by a look at its exception.
    void expect_no_exception() { EXPECT_FALSE(exception_pending()); }

    JNIEnv* env_ = nullptr;
    HeadlessServices services_;
    // Before the host, which still reaches it as it goes.
    std::optional<AndroidLikeVm> android_;
    std::unique_ptr<engine::jni::JniHost> host_;
    std::unique_ptr<engine::Engine> engine_;
};

struct VoidOperation {
    void (*operation)();
    const char* java_method;
    const char* line;  // empty: the operation writes none
};

const VoidOperation kVoidOperations[] = {
    {&AdmobHelper::showAdFullScreen, "showFullAd", "Android full screen called"},
    {&AdmobHelper::AppLovin_FullAd, "AppLovin_FullAd", "AppLovin_FullAd CALLED"},
    {&AdmobHelper::SHOW_CHARTBOOST_FULLSCREEN, "showChartboost_FULLAD", "CHARTBOOST FULLAD CALLED"},
    {&AdmobHelper::showVideo, "displayVideoAds", "showVideo"},
    {&AdmobHelper::exitDialog, "extiDialog", ""},
    {&AdmobHelper::moreGames, "moreGames", ""},
    {&AdmobHelper::rateUs, "rateUs", ""},
    {&AdmobHelper::shareApp, "shareApp", ""},
    {&AdmobHelper::game1_link, "game1_link", ""},
    {&AdmobHelper::game2_link, "game2_link", ""},
    {&AdmobHelper::game3_link, "game3_link", ""},
    {&AdmobHelper::game4_link, "game4_link", ""},
};

TEST_F(JniHostTest, EveryOperationCallsItsJavaMethodOnce) {
    for (const VoidOperation& op : kVoidOperations) {
        SCOPED_TRACE(op.java_method);
        services_.log.clear();
        op.operation();
        EXPECT_EQ(java_calls(kAppActivity, op.java_method), 1);
        EXPECT_FALSE(exception_pending());
        if (*op.line != '\0') {
            EXPECT_EQ(services_.log.count(op.line), 1);
        } else {
            EXPECT_TRUE(services_.log.lines().empty());
        }
    }
}

TEST_F(JniHostTest, ScaleLevelAnswerReachesScaleView) {
    set_scale_level(0.9f);
    AdmobHelper::getScale_View();
    EXPECT_EQ(java_calls(kAppActivity, "getScaleLevel"), 1);
    EXPECT_EQ(globals::scale_view, 0.9f);
    EXPECT_TRUE(services_.log.contains("Get Scale Height 0.900000"));
}

TEST_F(JniHostTest, MissingClassIsSkippedAndLeavesNoException) {
    globals::AppActivityClassName = "org/quillora/game/NoSuchActivity";
    globals::scale_view = 0.8f;
    AdmobHelper::getScale_View();
    EXPECT_FALSE(exception_pending());
    EXPECT_EQ(globals::scale_view, 0.8f);
    EXPECT_FALSE(services_.log.contains("Get Scale Height 0.800000"));

    AdmobHelper::showAdFullScreen();
    EXPECT_FALSE(exception_pending());
    EXPECT_TRUE(services_.log.contains("Android full screen called"));

    globals::AppActivityClassName = kAppActivity;
    AdmobHelper::showVideo();
    EXPECT_EQ(java_calls(kAppActivity, "displayVideoAds"), 1);
}

TEST_F(JniHostTest, MissingMethodsAreSkippedAndTheOthersStillCalled) {
    globals::AppActivityClassName = kPartialActivity;
    for (const VoidOperation& op : kVoidOperations) {
        SCOPED_TRACE(op.java_method);
        op.operation();
        EXPECT_FALSE(exception_pending());
    }
    EXPECT_EQ(java_calls(kPartialActivity, "moreGames"), 1);
    // rateUs exists but answers an int, so "()V" does not find it.
    EXPECT_EQ(java_calls(kPartialActivity, "rateUs"), 0);
    EXPECT_TRUE(services_.log.contains("CHARTBOOST FULLAD CALLED"));

    globals::AppActivityClassName = kAppActivity;
    AdmobHelper::game4_link();
    EXPECT_EQ(java_calls(kAppActivity, "game4_link"), 1);
}

TEST_F(JniHostTest, ExceptionThrownByJavaIsClearedWithAWarning) {
    globals::AppActivityClassName = kPartialActivity;
    AdmobHelper::shareApp();
    EXPECT_EQ(java_calls(kPartialActivity, "shareApp"), 1);
    EXPECT_FALSE(exception_pending());
    ASSERT_EQ(services_.log.warnings().size(), 1u);
    EXPECT_NE(services_.log.warnings()[0].find("shareApp"), std::string::npos);

    // JNI answers 0 after a throw, which would shrink every screen to nothing; the host
    // answers 1.0 (not known yet) instead, so the screens keep asking.
    AdmobHelper::getScale_View();
    EXPECT_EQ(java_calls(kPartialActivity, "getScaleLevel"), 1);
    EXPECT_FALSE(exception_pending());
    EXPECT_EQ(globals::scale_view, 1.0f);

    AdmobHelper::moreGames();
    EXPECT_EQ(java_calls(kPartialActivity, "moreGames"), 1);
}

// Each class is looked up once: the host activity's when the host is made, any other on its first
// use. Every local reference is released at once and every global one with the host.
TEST_F(JniHostTest, EachClassIsResolvedOnceAndItsReferencesReleased) {
    AndroidLikeVm& vm = android_.emplace(env_);
    use_host(vm.env());
    EXPECT_EQ(vm.classes_found(), 1);
    for (const char* activity : {kAppActivity, kPartialActivity, "org/quillora/game/Missing"}) {
        SCOPED_TRACE(activity);
        globals::AppActivityClassName = activity;
        for (int round = 0; round < 2; ++round) {
            AdmobHelper::getScale_View();
            for (const VoidOperation& op : kVoidOperations) {
                op.operation();
            }
        }
    }
    EXPECT_EQ(vm.classes_found(), 2);
    EXPECT_EQ(vm.locals_deleted(), 2);
    EXPECT_EQ(vm.globals_made(), 2);
    EXPECT_EQ(java_calls(kAppActivity, "game2_link"), 2);
    EXPECT_EQ(java_calls(kPartialActivity, "moreGames"), 2);

    engine_.reset();
    host_.reset();
    EXPECT_EQ(vm.globals_deleted(), 2);
}

// On Android a thread attached from native code cannot find the game's classes; the host class
// resolved on the starting thread still serves it, through that thread's own env.
TEST_F(JniHostTest, CallFromANativelyAttachedThreadReachesTheHostClass) {
    AndroidLikeVm& vm = android_.emplace(env_);
    use_host(vm.env());
    set_scale_level(0.75f);
    std::thread worker([&vm] {
        JNIEnv* env = nullptr;
        ASSERT_EQ(vm.real_vm()->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr),
                  JNI_OK);
        AdmobHelper::showVideo();
        AdmobHelper::getScale_View();
        EXPECT_FALSE(env->ExceptionCheck());
        vm.real_vm()->DetachCurrentThread();
    });
    worker.join();
    EXPECT_EQ(vm.refused(), 0);
    EXPECT_EQ(java_calls(kAppActivity, "displayVideoAds"), 1);
    EXPECT_EQ(java_calls(kAppActivity, "getScaleLevel"), 1);
    EXPECT_EQ(globals::scale_view, 0.75f);

    // A thread that never attached has no env to call with: the call is skipped, once said.
    std::thread stranger([] {
        AdmobHelper::moreGames();
        AdmobHelper::moreGames();
    });
    stranger.join();
    EXPECT_EQ(java_calls(kAppActivity, "moreGames"), 0);
    EXPECT_EQ(services_.log.warnings().size(), 1u);
}

}  // namespace
