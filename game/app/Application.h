// The application object and the native initialisation hook.
#pragma once

class Application {
  public:
    // Asks for 8-bit red, green, blue and alpha, 24-bit depth and 8-bit stencil buffers;
    // called before the view exists so that the backend can honour it.
    void initGLContextAttrs();
    // Fills the places (framework/Places.h), configures the view and sound, marks the first run
    // and runs the loading screen.
    bool applicationDidFinishLaunching();
    // Stops the frame loop; the music is not paused.
    void applicationDidEnterBackground();
    // Restarts the frame loop; the music never stopped.
    void applicationWillEnterForeground();
};

// Called once per process by the platform glue before anything else: writes one debug line
// under the tag "main" and creates the one application object (never deleted). Later calls
// return the same object.
Application& native_init();
