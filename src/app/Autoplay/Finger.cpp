/*
 * Turns taps and drags into pointer events stamped with frames and keeps them in one queue until
 * Emit hands over those that are due. Each gesture is placed after the last queued event, which
 * keeps the queue in frame order. Down and Up bypass the queue and write straight to the caller's
 * list.
 */
#include "Autoplay/Finger.h"

#include <algorithm>

namespace App {
namespace {

ScriptEvent Pointer(std::uint64_t frame, ScriptEvent::Kind kind, ScreenPoint p) {
    ScriptEvent e;
    e.frame = frame;
    e.kind = kind;
    e.x = p.x;
    e.y = p.y;
    e.phase = kind == ScriptEvent::Kind::PointerDown ? ScriptEvent::Phase::Down
              : kind == ScriptEvent::Kind::PointerUp ? ScriptEvent::Phase::Up
                                                     : ScriptEvent::Phase::Move;
    return e;
}

// The steps of a drag and how long the finger rests before it lifts, so the part catches up with it.
constexpr int kDragSteps = 16;
constexpr int kDragRest = 8;

}  // namespace

std::uint64_t Finger::Start(std::uint64_t frame) const {
    // With a last event at frame 20, a gesture asked for at 15 starts at 21, while one asked for
    // at 30 keeps 30.
    return pending_.empty() ? frame : std::max(frame, pending_.back().frame + 1);
}

void Finger::Add(std::uint64_t frame, ScriptEvent::Kind kind, ScreenPoint p) {
    pending_.push_back(Pointer(frame, kind, p));
}

void Finger::Tap(std::uint64_t frame, ScreenPoint p, int holdFrames) {
    const std::uint64_t start = Start(frame);
    Add(start, ScriptEvent::Kind::PointerDown, p);
    // Down and up lie at least one frame apart, even when holdFrames is zero or negative.
    Add(start + static_cast<std::uint64_t>(std::max(1, holdFrames)), ScriptEvent::Kind::PointerUp, p);
}

void Finger::Drag(std::uint64_t frame, ScreenPoint from, ScreenPoint to) {
    std::uint64_t f = Start(frame);
    Add(f++, ScriptEvent::Kind::PointerDown, from);
    for (int i = 1; i <= kDragSteps; ++i) {
        const float t = static_cast<float>(i) / kDragSteps;
        Add(f++, ScriptEvent::Kind::PointerMove,
            {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    // A drag from frame 0 presses at 0, moves at 1 to 16 and lifts at 17 + 8 = 25.
    Add(f + kDragRest, ScriptEvent::Kind::PointerUp, to);
}

void Finger::Down(std::vector<ScriptEvent>& out, ScreenPoint p) {
    out.push_back(Pointer(0, ScriptEvent::Kind::PointerDown, p));
}

void Finger::Up(std::vector<ScriptEvent>& out, ScreenPoint p) {
    out.push_back(Pointer(0, ScriptEvent::Kind::PointerUp, p));
}

void Finger::Emit(std::uint64_t frame, std::vector<ScriptEvent>& out) {
    // Looking only at the front is enough because frames rise along the queue.
    while (!pending_.empty() && pending_.front().frame <= frame) {
        out.push_back(pending_.front());
        pending_.pop_front();
    }
}

}  // namespace App
