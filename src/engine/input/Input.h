#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vector2.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;  // window pixels, origin bottom-left
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    // Where it went down: a touch that began and moved within one frame keeps the place it began.
    Vector2 pressPosition;
};

// One change fed into the state, as a recorder hears it; positions as the state keeps them.
struct InputChange {
    enum class Kind { Key, MouseButton, MousePosition, Touch };
    Kind kind = Kind::MousePosition;
    std::string_view key;  // Key
    bool down = false;     // Key, MouseButton
    Vector2 position;      // MousePosition, Touch
    int fingerId = 0;      // Touch
    TouchPhase phase = TouchPhase::Began;
};

// One state a frame of the keys, the mouse and the touches, filled by the front-end (window events or an
// input script) before the frame runs. Positions have their origin at the bottom left of the window.
class Input {
public:
    static Input& State();

    // Front-end side: events of the coming frame.
    void BeginFrame();
    void SetKey(std::string_view name, bool down);
    void SetMouseButton(bool down);
    void SetMousePosition(Vector2 position);
    void SetTouch(int fingerId, TouchPhase phase, Vector2 position);
    void SetScreenSize(int width, int height);

    // Game side.
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    bool GetMouseButton() const { return mouseHeld_; }
    bool GetMouseButtonDown() const { return mouseDown_; }
    bool GetMouseButtonUp() const { return mouseUp_; }
    Vector2 MousePosition() const { return mousePosition_; }
    // Where the button went down for the press held now (or let go this frame): a press and a quick move
    // within one frame keep the place pressed. The mouse's position when no press is held.
    Vector2 MousePressPosition() const { return mouseHeld_ || mouseUp_ ? mousePressPosition_ : mousePosition_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_[static_cast<std::size_t>(index)]; }
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }

    void Reset();

    // Every change fed in, in order, whatever feeds it (a recorder turns them back into a script).
    // Subscribers outlive Reset().
    Event<const InputChange&> OnChanged;

private:
    struct Key {
        std::string name;
        bool held = false;
        bool down = false;
        bool up = false;
    };
    Key* Find(std::string_view name);
    const Key* Find(std::string_view name) const;

    std::vector<Key> keys_;
    std::vector<Touch> touches_;
    bool mouseHeld_ = false;
    bool mouseDown_ = false;
    bool mouseUp_ = false;
    Vector2 mousePosition_, mousePressPosition_;
    int screenWidth_ = 540;
    int screenHeight_ = 960;
};

}  // namespace Engine
