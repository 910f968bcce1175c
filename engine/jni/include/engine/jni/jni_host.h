// The host over a real Java host activity: static methods looked up with GetStaticMethodID and
// called with CallStatic*Method on the JNIEnv of the calling thread.
//
// Classes are resolved once and kept as global references. The host activity's class is
// resolved when the host is made, on the thread that starts the game: on Android a thread
// attached from native code finds classes through the system class loader, which knows none of
// the game's, so a FindClass made there would skip every bridge call. Any other class is
// resolved on its first use. A call from a thread that is not attached to the VM is skipped.
//
// A class or method that does not exist is skipped (find_static_method answers null). JNI leaves
// a NoClassDefFoundError or NoSuchMethodError pending after such a lookup, and any JNI call made
// with an exception pending aborts the VM, so the lookup clears it. An exception thrown by the
// Java method itself is cleared too, with a warning; a float method that threw answers 1.0, the
// answer of a host that knows nothing yet.
#pragma once

#include <jni.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/services.h"

namespace engine::jni {

class JniHost : public Host {
  public:
    // Called on the thread that starts the game, with its `env`; resolves `host_class` there.
    JniHost(JNIEnv* env, std::string_view host_class);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    [[nodiscard]] std::unique_ptr<HostMethod> find_static_method(
        std::string_view class_path, std::string_view method, std::string_view signature) override;

  private:
    // The calling thread's env, or null when the thread is not attached to the VM.
    [[nodiscard]] JNIEnv* current_env() const;
    // The global reference of the class, resolved now if it is not yet; null when none exists.
    jclass resolve(JNIEnv* env, const std::string& class_path);

    JavaVM* vm_ = nullptr;
    std::mutex mutex_;
    std::map<std::string, jclass, std::less<>> classes_;  // global references
};

}  // namespace engine::jni
