// The host over a real Java host activity: static methods looked up with FindClass and
// GetStaticMethodID on the main thread's JNIEnv and called with CallStatic*Method.
//
// A class or method that does not exist is skipped (find_static_method answers null). JNI leaves
// a NoClassDefFoundError or NoSuchMethodError pending after such a lookup, and any JNI call made
// with an exception pending aborts the VM, so the lookup clears it. An exception thrown by the
// Java method itself is cleared too, with a warning; a float method that threw answers 1.0, the
// answer of a host that knows nothing yet.
#pragma once

#include <jni.h>

#include <memory>
#include <string_view>

#include "engine/services.h"

namespace engine::jni {

class JniHost : public Host {
  public:
    // `env` belongs to the thread that runs the engine and must outlive the host.
    explicit JniHost(JNIEnv* env) : env_(env) {}

    [[nodiscard]] std::unique_ptr<HostMethod> find_static_method(
        std::string_view class_path, std::string_view method, std::string_view signature) override;

  private:
    JNIEnv* env_;
};

}  // namespace engine::jni
