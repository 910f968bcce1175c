// Draws a frame only where it differs from the frame last drawn.
//
// The game steps at 60 Hz, but at rest its picture hardly changes: a pulsing button, a blink.
// Each time a backend would draw, it records the running scene into a DrawList and compares it
// with the list it drew last. An equal frame is neither drawn nor presented; a different one
// needs only the area its changed commands cover, for a backend that keeps its last picture.
// What changes the picture without changing the scene (a resized, exposed or restored window, a
// lost GL context, a page shown again, pictures decoded later) asks for redraw_all().
#pragma once

#include <cstdint>

#include "engine/draw_list.h"

namespace engine {

class Engine;

class FrameRecorder {
  public:
    // Records what `engine` draws now, and what changed since the frame last drawn. The first
    // frame, the first after redraw_all(), and one whose changed areas hold much of the view
    // (a new screen) change everywhere.
    FrameChange record(const Engine& engine);
    // The frame recorded last.
    [[nodiscard]] const DrawList& frame() const { return recorded_; }
    // The frame recorded last was drawn (the whole of it or its changed areas) and presented:
    // later frames are compared with it.
    void drawn();
    void redraw_all() { everything_ = true; }
    // Frames drawn since the start.
    [[nodiscard]] std::uint64_t presented() const { return presented_; }

  private:
    DrawList recorded_;
    DrawList shown_;
    bool everything_ = true;
    std::uint64_t presented_ = 0;
};

}  // namespace engine
