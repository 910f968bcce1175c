/*
 * Checks, against a real JVM, the host that carries the AdmobHelper calls over JNI to static Java
 * methods. Before each test the fixture resets the two Java classes and the globals, then builds a
 * new engine on a new host. A test chooses the Java class through globals::AppActivityClassName,
 * runs operations and compares the Java call counts, the log and the globals. The cases cover a
 * complete class, a missing class, missing methods, methods that throw and the release of class
 * references.
 */
#include "engine/jni/jni_host.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "game/app/globals.h"
#include "game/bridge/AdmobHelper.h"
#include "support/headless_services.h"

namespace {

constexpr const char* kAppActivity = "org/quillora/game/AppActivity";
// Has some of the methods, lacks others, and throws from shareApp and getScaleLevel.
constexpr const char* kPartialActivity = "org/quillora/game/PartialActivity";

// One JVM for the whole process: a JVM cannot be created again once destroyed.
JNIEnv* jvm_env() {
    // The lambda runs on the first call only, and a failure is kept too: env stays null and every
    // test stops at the ASSERT in SetUp. A JNIEnv is valid only on its own thread, here the one
    // that made the first call.
    static JNIEnv* env = [] {
        // optionString is a non-const char*, so the text is held in a std::string, whose data() is
        // writable; a literal would not convert.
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
        // An option the JVM does not recognise makes the creation fail instead of being passed
        // over.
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

// A JNIEnv that forwards the calls the host makes to the real one and counts the local class
// references handed out and deleted.
class CountingEnv {
  public:
    // Copies the whole function table, then replaces the entries the host uses. An entry left as
    // copied would hand the JVM the address of env_, which it did not create, so a JNI function
    // newly used by the host needs a forwarder here.
    explicit CountingEnv(JNIEnv* real) : table_(*real->functions) {
        real_ = real;
        classes_ = 0;
        deleted_ = 0;
        table_.FindClass = &find_class;
        table_.GetStaticMethodID = &get_static_method_id;
        // The C++ wrapper CallStaticVoidMethod packs its arguments and calls the V entry, so
        // replacing that entry catches it; the float call works the same way.
        table_.CallStaticVoidMethodV = &call_static_void;
        table_.CallStaticFloatMethodV = &call_static_float;
        table_.ExceptionCheck = &exception_check;
        table_.ExceptionClear = &exception_clear;
        table_.DeleteLocalRef = &delete_local_ref;
        // env_ now points into this object, so a copy would still use the table of the first one.
        env_.functions = &table_;
    }
    JNIEnv* env() { return &env_; }
    [[nodiscard]] static int classes() { return classes_; }
    [[nodiscard]] static int deleted() { return deleted_; }

  private:
    static jclass JNICALL find_class(JNIEnv*, const char* name) {
        jclass type = real_->FindClass(name);
        // A failed lookup hands out no reference, so it adds nothing to the count.
        classes_ += type != nullptr ? 1 : 0;
        return type;
    }
    static jmethodID JNICALL get_static_method_id(JNIEnv*, jclass type, const char* name,
                                                  const char* signature) {
        return real_->GetStaticMethodID(type, name, signature);
    }
    static void JNICALL call_static_void(JNIEnv*, jclass type, jmethodID id, va_list args) {
        real_->functions->CallStaticVoidMethodV(real_, type, id, args);
    }
    static jfloat JNICALL call_static_float(JNIEnv*, jclass type, jmethodID id, va_list args) {
        return real_->functions->CallStaticFloatMethodV(real_, type, id, args);
    }
    static jboolean JNICALL exception_check(JNIEnv*) { return real_->ExceptionCheck(); }
    static void JNICALL exception_clear(JNIEnv*) { real_->ExceptionClear(); }
    static void JNICALL delete_local_ref(JNIEnv*, jobject ref) {
        // Counts a reference of whatever type, so the totals agree only while classes are the only
        // local references the host deletes.
        ++deleted_;
        real_->DeleteLocalRef(ref);
    }

    // Table entries are plain function pointers that carry no object, so this state is static.
    // Only one CountingEnv can be in use at a time, and each new one starts the counts at 0 again.
    static inline JNIEnv* real_ = nullptr;
    static inline int classes_ = 0;
    static inline int deleted_ = 0;
    JNINativeInterface_ table_;
    JNIEnv env_{};
};

class JniHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        env_ = jvm_env();
        ASSERT_NE(env_, nullptr) << "the JVM did not start";
        // The JVM outlives each test, so counts left by the one before would break the checks for
        // exactly one call.
        call_static_void(kAppActivity, "reset");
        call_static_void(kPartialActivity, "reset");
        globals::reset_process_state();
        use_host(env_);
    }

    // Runs a fresh engine whose host talks through `env`.
    void use_host(JNIEnv* env) {
        // The old engine goes first, because its services still point at the host replaced on the
        // next line.
        engine_.reset();
        host_ = std::make_unique<engine::jni::JniHost>(env);
        engine::EngineConfig config;
        config.services = services_.all();
        config.services.host = host_.get();
        engine_ = std::make_unique<engine::Engine>(std::move(config));
    }

    void TearDown() override { globals::reset_process_state(); }

    // Calls made to `method` of the Java class, as the class counted them.
    int java_calls(const char* class_path, const char* method) {
        // Goes through env_, the real environment, so these lookups do not add to the totals of a
        // CountingEnv.
        jclass type = env_->FindClass(class_path);
        jmethodID counter = env_->GetStaticMethodID(type, "calls", "(Ljava/lang/String;)I");
        jstring name = env_->NewStringUTF(method);
        const int calls = env_->CallStaticIntMethod(type, counter, name);
        expect_no_exception();
        // The test thread does not return to Java between calls, so local references are not freed
        // on their own and would pile up.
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
    // The order of these three matters: members are destroyed from the last to the first, so the
    // engine goes before the host and services it points to.
    HeadlessServices services_;
    std::unique_ptr<engine::jni::JniHost> host_;
    std::unique_ptr<engine::Engine> engine_;
};

struct VoidOperation {
    void (*operation)();
    const char* java_method;
    const char* line;  // empty: the operation writes none
};

// The Java names are looked up as they stand, "extiDialog" included, so a changed letter finds no
// method. The number of rows also enters the total of 26 in the last test.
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
        // Cleared for each row, so both the count of 1 and the check for an empty log concern this
        // operation alone.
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
    // A value set beforehand shows that a skipped call leaves scale_view alone instead of writing
    // a default such as 1.0.
    globals::scale_view = 0.8f;
    AdmobHelper::getScale_View();
    EXPECT_FALSE(exception_pending());
    EXPECT_EQ(globals::scale_view, 0.8f);
    EXPECT_FALSE(services_.log.contains("Get Scale Height 0.800000"));

    AdmobHelper::showAdFullScreen();
    EXPECT_FALSE(exception_pending());
    // The line is logged even though no Java method could be reached.
    EXPECT_TRUE(services_.log.contains("Android full screen called"));

    // Changing the global is enough: the same host finds the class on the next call, so the
    // earlier failure did not stick.
    globals::AppActivityClassName = kAppActivity;
    AdmobHelper::showVideo();
    EXPECT_EQ(java_calls(kAppActivity, "displayVideoAds"), 1);
}

TEST_F(JniHostTest, MissingMethodsAreSkippedAndTheOthersStillCalled) {
    globals::AppActivityClassName = kPartialActivity;
    for (const VoidOperation& op : kVoidOperations) {
        SCOPED_TRACE(op.java_method);
        op.operation();
        // A failed GetStaticMethodID leaves a NoSuchMethodError pending, which must be cleared
        // before the next operation makes its JNI calls.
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
    // An ASSERT, since the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(services_.log.warnings().size(), 1u);
    EXPECT_NE(services_.log.warnings()[0].find("shareApp"), std::string::npos);

    // JNI answers 0 after a throw, which would shrink every screen to nothing; the host
    // answers 1.0 (not known yet) instead, so the screens keep asking.
    AdmobHelper::getScale_View();
    EXPECT_EQ(java_calls(kPartialActivity, "getScaleLevel"), 1);
    EXPECT_FALSE(exception_pending());
    EXPECT_EQ(globals::scale_view, 1.0f);

    // A later call on the same class still gets through, so neither throw blocks the ones that
    // follow.
    AdmobHelper::moreGames();
    EXPECT_EQ(java_calls(kPartialActivity, "moreGames"), 1);
}

TEST_F(JniHostTest, EveryClassReferenceOfALookupIsReleased) {
    CountingEnv counting(env_);
    use_host(counting.env());
    for (const char* activity : {kAppActivity, kPartialActivity, "org/quillora/game/Missing"}) {
        SCOPED_TRACE(activity);
        globals::AppActivityClassName = activity;
        // This call and the twelve rows of the table make thirteen lookups per activity; those for
        // the missing class return null and are not counted.
        AdmobHelper::getScale_View();
        for (const VoidOperation& op : kVoidOperations) {
            op.operation();
        }
    }
    // Thirteen lookups on each of the two classes that exist.
    EXPECT_EQ(CountingEnv::classes(), 26);
    // The partial class takes the host through missing methods and throws, so a reference kept on
    // either path would make the totals differ.
    EXPECT_EQ(CountingEnv::deleted(), CountingEnv::classes());
    EXPECT_EQ(java_calls(kAppActivity, "game2_link"), 1);
}

}  // namespace
