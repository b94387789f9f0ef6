#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "InputScript.h"

namespace App {

// A point in window pixels, origin top-left, as input scripts and the layout dump count them.
struct ScreenPoint {
    float x = 0.f, y = 0.f;
};

// The autoplayer's finger: gestures made of the same pointer events a player's mouse or finger makes,
// handed out frame by frame as script events.
class Finger {
public:
    // Gestures start at `frame` (the frame being fed now) and follow one another.
    void Tap(std::uint64_t frame, ScreenPoint p, int holdFrames = 2);
    void Drag(std::uint64_t frame, ScreenPoint from, ScreenPoint to);
    // At once, for the run's finger.
    void Down(std::vector<ScriptEvent>& out, ScreenPoint p);
    void Up(std::vector<ScriptEvent>& out, ScreenPoint p);

    // Appends the events due by `frame`.
    void Emit(std::uint64_t frame, std::vector<ScriptEvent>& out);
    bool Busy() const { return !pending_.empty(); }
    // The frame after the last event queued (or `frame` when none is).
    std::uint64_t FreeAt(std::uint64_t frame) const { return Start(frame); }

private:
    void Add(std::uint64_t frame, ScriptEvent::Kind kind, ScreenPoint p);
    std::uint64_t Start(std::uint64_t frame) const;

    std::deque<ScriptEvent> pending_;
};

}  // namespace App
