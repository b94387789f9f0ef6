#pragma once

#include <memory>

#include "engine/platform/ImmediateGui.h"

namespace Engine {

// The immediate-mode GUI drawn with Dear ImGui over the frame: the developer tools' buttons, boxes and
// labels, the log console and nothing else. It reads the pointer from the engine's input state, so a
// scripted run clicks it as a player does. Needs the window's OpenGL context for its whole life.
class ImGuiOverlay final : public ImmediateGui {
public:
    // None when ImGui's OpenGL renderer cannot start.
    static std::unique_ptr<ImGuiOverlay> Create();
    ~ImGuiOverlay() override;

    bool DrawsInRender() const override { return true; }

private:
    ImGuiOverlay() = default;
    void BeginPass(int screenWidth, int screenHeight) override;
    void EndPass() override;
    bool DrawButton(const GuiRect& rect, std::string_view label) override;
    void DrawBox(const GuiRect& rect, std::string_view title) override;
    void DrawLabel(const GuiRect& rect, std::string_view text, GuiAlignment alignment) override;
    void DrawLogConsole(int screenWidth, int screenHeight);

    int screenWidth_ = 0;
    int buttons_ = 0;
};

}  // namespace Engine
