/*
 * Keeps the keys, mouse and touches of the current frame in one shared object. BeginFrame drops
 * what lasted a single frame, the setters then feed in the new events, and the getters read the
 * result. The key, mouse and touch setters raise OnChanged before they change anything, so a
 * subscriber that reads the state still finds the old values.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace Engine {

Input& Input::State() {
    static Input input;
    return input;
}

// Has to run before the frame's events are fed: called after them, it would wipe the down and up
// flags before they could be read. An ended finger therefore stays readable until the next call.
void Input::BeginFrame() {
    for (auto& k : keys_) k.down = k.up = false;
    mouseDown_ = mouseUp_ = false;
    // Ended and cancelled fingers leave; the rest stand still until they move.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

Input::Key* Input::Find(std::string_view name) {
    for (auto& k : keys_)
        if (k.name == name) return &k;
    return nullptr;
}

const Input::Key* Input::Find(std::string_view name) const {
    for (const auto& k : keys_)
        if (k.name == name) return &k;
    return nullptr;
}

void Input::SetKey(std::string_view name, bool down) {
    if (OnChanged.HasSubscribers()) {
        InputChange change;
        change.kind = InputChange::Kind::Key;
        change.key = name;
        change.down = down;
        OnChanged.Raise(change);
    }
    Key* k = Find(name);
    // An unknown key gets an entry on its first event. Growing the vector can move the others, so
    // pointers from earlier Find() calls must not be kept.
    if (!k) {
        keys_.push_back({std::string(name)});
        k = &keys_.back();
    }
    // Only a change of `held` sets a flag, so a repeated down event is no second press. A press
    // and release within one frame leaves both flags set and the key not held.
    if (down && !k->held) k->down = true;
    if (!down && k->held) k->up = true;
    k->held = down;
}

void Input::SetMouseButton(bool down) {
    if (OnChanged.HasSubscribers()) {
        InputChange change;
        change.kind = InputChange::Kind::MouseButton;
        change.down = down;
        OnChanged.Raise(change);
    }
    if (down && !mouseHeld_) {
        mouseDown_ = true;
        // Takes the last position fed in, so a front-end has to send the move before the button.
        mousePressPosition_ = mousePosition_;
    }
    if (!down && mouseHeld_) mouseUp_ = true;
    mouseHeld_ = down;
}

void Input::SetMousePosition(Vector2 position) {
    if (OnChanged.HasSubscribers()) {
        InputChange change;
        change.kind = InputChange::Kind::MousePosition;
        change.position = position;
        OnChanged.Raise(change);
    }
    mousePosition_ = position;
}

void Input::SetTouch(int fingerId, TouchPhase phase, Vector2 position) {
    if (OnChanged.HasSubscribers()) {
        InputChange change;
        change.kind = InputChange::Kind::Touch;
        change.position = position;
        change.fingerId = fingerId;
        change.phase = phase;
        OnChanged.Raise(change);
    }
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    if (it == touches_.end()) {
        touches_.push_back({fingerId, position, {}, phase, position});
        return;
    }
    // Moves within a frame add up: from x 0 to 3 and then to 5 gives 3 + 2 = 5, until BeginFrame
    // zeroes it.
    it->deltaPosition = it->deltaPosition + (position - it->position);
    it->position = position;
    // A finger that went down this frame and moved on within it has still begun: the frame reports the
    // press (at the place it began), or the game would see a finger held that never went down.
    const bool movedOn = phase == TouchPhase::Moved || phase == TouchPhase::Stationary;
    if (!(it->phase == TouchPhase::Began && movedOn)) it->phase = phase;
}

void Input::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

bool Input::GetKey(std::string_view name) const {
    const Key* k = Find(name);
    // A key that has had no event has no entry and reads as not held.
    return k && k->held;
}
bool Input::GetKeyDown(std::string_view name) const {
    const Key* k = Find(name);
    return k && k->down;
}
bool Input::GetKeyUp(std::string_view name) const {
    const Key* k = Find(name);
    return k && k->up;
}

void Input::Reset() {
    *this = Input();
}

}  // namespace Engine
