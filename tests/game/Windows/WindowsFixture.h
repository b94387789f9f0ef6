#pragma once
// The game's windows as the content builds them, on a 1080x1920 canvas with an event system; the
// pointer is the mouse, moved and pressed one frame at a time.
#include "../../engine/ui/UiFixture.h"
#include "engine/ui/EventSystem.h"

namespace WindowsTesting {

class WindowsFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        scene->CreateObject("EventSystem")->AddComponent<Engine::EventSystem>();
    }
    void Mouse(Engine::Vector2 at, bool held) {
        Engine::Input::State().BeginFrame();
        Engine::Input::State().SetMousePosition(at);
        Engine::Input::State().SetMouseButton(held);
        Frame();
    }
    void Tap(Engine::Vector2 at) {
        Mouse(at, true);
        Mouse(at, false);
    }
    // A tap on the middle of the element as it is laid out now.
    void Tap(const Engine::RectTransform* rect) { Tap(rect->ScreenRect().center()); }
    void Idle(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i) {
            Engine::Input::State().BeginFrame();
            Frame();
        }
    }
};

}  // namespace WindowsTesting
