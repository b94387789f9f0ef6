/*
 * Gives UI tests a running engine in which Add builds elements, Frame lays them out and ExpectRect
 * checks the result. Input state lives outside the fixture, so it is reset before and after a test
 * to keep one test's screen size or mouse from reaching the next. Tests set sizes and properties
 * first, then call Frame, then read rectangles.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

// A loaded scene with one canvas on a screen of the given size; frames run with the fixed clock.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Input::State().Reset();
        Engine::Input::State().SetScreenSize(1080, 1920);
        runtime.Scenes().RegisterScene("Ui", [](Engine::Scene&) {});
        scene = runtime.Scenes().LoadScene("Ui");
        Engine::GameObject* root = scene->CreateObject("UI");
        canvasRect = root->AddComponent<Engine::RectTransform>();
        canvas = root->AddComponent<Engine::Canvas>();
    }
    void TearDown() override { Engine::Input::State().Reset(); }

    void Screen(int w, int h) { Engine::Input::State().SetScreenSize(w, h); }

    // Anchors and pivot keep their defaults, which centre the element on its parent: a 100x100
    // element on the 1080x1920 screen starts at (490, 910).
    Engine::RectTransform* Add(Engine::GameObject* parent, const char* name, Engine::Vector2 size,
                               Engine::Vector2 position = {}) {
        Engine::GameObject* o = parent->CreateChild(name);
        auto* rt = o->AddComponent<Engine::RectTransform>();
        rt->sizeDelta = size;
        rt->anchoredPosition = position;
        return rt;
    }
    Engine::RectTransform* Add(const char* name, Engine::Vector2 size, Engine::Vector2 position = {}) {
        return Add(canvas->gameObject(), name, size, position);
    }

    void Frame() { runtime.Frame(1.f / 60.f); }

    Engine::Runtime runtime;
    Engine::Scene* scene = nullptr;
    Engine::RectTransform* canvasRect = nullptr;
    Engine::Canvas* canvas = nullptr;
};

// For screen rectangles y is the bottom edge, since the origin is bottom-left.
inline void ExpectRect(const Engine::Rect& r, float x, float y, float w, float h, float eps = 1e-3f) {
    EXPECT_NEAR(r.x, x, eps);
    EXPECT_NEAR(r.y, y, eps);
    EXPECT_NEAR(r.width, w, eps);
    EXPECT_NEAR(r.height, h, eps);
}
