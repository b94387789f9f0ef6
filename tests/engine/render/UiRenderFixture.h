#pragma once
// A hidden OpenGL window and an empty scene with one canvas, for tests that draw canvases and read the
// pixels back.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace UiRenderTesting {

using namespace Engine;

struct Rgb {
    int r, g, b;
};

// A hidden window of the given size for tests that draw; none, with the reason, where it cannot open.
inline std::unique_ptr<Engine::Window> OpenHiddenWindow(int width, int height, int multisamples,
                                                        std::string* error) {
    Engine::WindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.hidden = true;
    settings.multisamples = multisamples;
    return Engine::Window::Open(settings, error);
}

// The back buffer as RGBA bytes, bottom row first, once everything drawn has landed.
inline void ReadFrame(int width, int height, std::vector<std::uint8_t>& pixels) {
    glFinish();
    pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

// Writes bottom-first RGBA bytes as a PNG, the top row first as a picture has it.
inline void SaveFrame(const std::string& path, int width, int height,
                      const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> flipped(pixels.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&pixels[static_cast<std::size_t>(height - 1 - y) * row], row, &flipped[y * row]);
    std::string error;
    EXPECT_TRUE(WritePng(path, width, height, flipped, &error)) << error;
}

class UiRenderOpenGL : public ::testing::Test {
protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;
    static constexpr Rgb kSky{89, 178, 242};

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        std::string error;
        window_ = OpenHiddenWindow(kWidth, kHeight, 0, &error);  // no multisampling: exact edge pixels
        ASSERT_TRUE(window_) << error;
        Input::State().Reset();
        Input::State().SetScreenSize(kWidth, kHeight);
        runtime_.Scenes().RegisterScene("Ui", [](Scene&) {});
        scene_ = runtime_.Scenes().LoadScene("Ui");
        GameObject* root = scene_->CreateObject("UI");
        root->AddComponent<RectTransform>();
        canvas_ = root->AddComponent<Canvas>();
    }
    void TearDown() override { Input::State().Reset(); }

    RectTransform* Add(GameObject* parent, const char* name, Vector2 size, Vector2 position = {}) {
        GameObject* o = parent->CreateChild(name);
        auto* rt = o->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->anchoredPosition = position;
        return rt;
    }
    Image* AddImage(GameObject* parent, const char* name, const char* sprite, Color color, Vector2 size,
                    Vector2 position = {}) {
        RectTransform* rt = Add(parent, name, size, position);
        Image* image = rt->gameObject()->AddComponent<Image>();
        image->sprite = sprite;
        image->color = color;
        return image;
    }
    Text* AddText(GameObject* parent, const char* name, const char* content, float size, Color color,
                  Vector2 rect, Vector2 position = {}) {
        RectTransform* rt = Add(parent, name, rect, position);
        Text* text = rt->gameObject()->AddComponent<Text>();
        text->text = content;
        text->fontSize = size;
        text->color = color;
        return text;
    }

    // Draws the canvas over the sky colour and reads the frame back (bottom row first). `prepared`: the
    // renderer prepares its layer over a frame still being drawn (cleared to another colour), as the game
    // does, before the sky is drawn under it.
    void Draw(UiRenderer& ui, bool prepared = false) {
        canvas_->LayoutNow();
        glViewport(0, 0, kWidth, kHeight);
        if (prepared) {
            glClearColor(1.f, 0.f, 1.f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT);
            ui.Prepare(kWidth, kHeight);
        }
        glClearColor(kSky.r / 255.f, kSky.g / 255.f, kSky.b / 255.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        ui.Render(kWidth, kHeight);
        ReadFrame(kWidth, kHeight, pixels_);
    }
    Rgb At(float x, float y) const {
        const int ix = static_cast<int>(x), iy = static_cast<int>(y);
        const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(iy) * kWidth + ix) * 4];
        return {p[0], p[1], p[2]};
    }
    static bool Near(Rgb a, Rgb b, int tolerance = 6) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    static Rgb Bytes(Color c) {
        return {static_cast<int>(std::lround(c.r * 255.f)), static_cast<int>(std::lround(c.g * 255.f)),
                static_cast<int>(std::lround(c.b * 255.f))};
    }
    void Save(const char* path) const { SaveFrame(path, kWidth, kHeight, pixels_); }

    std::unique_ptr<Engine::Window> window_;
    Runtime runtime_;
    Scene* scene_ = nullptr;
    Canvas* canvas_ = nullptr;
    std::vector<std::uint8_t> pixels_;
};

inline ::testing::AssertionResult Shows(Rgb got, Rgb want, int tolerance = 6) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << got.r << "," << got.g << "," << got.b << ") wanted ("
                                         << want.r << "," << want.g << "," << want.b << ")";
}

}  // namespace UiRenderTesting
