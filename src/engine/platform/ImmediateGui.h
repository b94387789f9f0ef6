#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace Engine {

// A rectangle of the immediate-mode GUI: window pixels, origin at the top left.
struct GuiRect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    bool Contains(float px, float py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    bool operator==(const GuiRect&) const = default;
};

enum class GuiAlignment { UpperLeft, UpperCenter };

// The immediate-mode GUI for developer tools: buttons, boxes and labels in screen rectangles, asked for
// anew in every pass, and the in-game log console. Without a window the null GUI runs the same passes:
// it records what was asked for and answers a button from the pointer (a release inside it), so the
// tools' logic runs in tests. A window with the developer tools on installs one that draws.
class ImmediateGui {
public:
    struct Widget {
        enum class Kind { Button, Box, Label };
        Kind kind = Kind::Button;
        GuiRect rect;
        std::string text;
    };

    virtual ~ImmediateGui();

    // The installed GUI, else the null one.
    static ImmediateGui& Current();
    // None puts the null one back.
    static void Install(ImmediateGui* gui);

    // One pass over a screen of that size: raises OnGui, in which the tools ask for their widgets.
    void Pass(int screenWidth, int screenHeight);
    // Whether its passes belong in the render (a drawing GUI) rather than after the frame's updates.
    virtual bool DrawsInRender() const { return false; }

    // True when clicked in this pass.
    bool Button(const GuiRect& rect, std::string_view label);
    void Box(const GuiRect& rect, std::string_view title);
    void Label(const GuiRect& rect, std::string_view text, GuiAlignment alignment = GuiAlignment::UpperLeft);

    // What the last pass asked for, in order.
    std::size_t WidgetCount() const { return widgetCount_; }
    const Widget& GetWidget(std::size_t index) const { return widgets_[index]; }
    // The first widget of the last pass with that text, or none.
    const Widget* Find(std::string_view text) const;

    bool IsLogConsoleVisible() const { return logConsoleVisible_; }
    void SetLogConsoleVisible(bool visible) { logConsoleVisible_ = visible; }
    void ToggleLogConsole() { logConsoleVisible_ = !logConsoleVisible_; }
    // The latest log lines, oldest first, as the console shows them.
    const std::deque<std::string>& LogLines() const { return logLines_; }
    static constexpr std::size_t kLogLines = 200;

    Event<> OnGui;

protected:
    ImmediateGui();
    virtual void BeginPass(int screenWidth, int screenHeight) { (void)screenWidth, (void)screenHeight; }
    virtual void EndPass() {}
    virtual bool DrawButton(const GuiRect& rect, std::string_view label);
    virtual void DrawBox(const GuiRect&, std::string_view) {}
    virtual void DrawLabel(const GuiRect&, std::string_view, GuiAlignment) {}

    int screenHeight_ = 0;

private:
    void Record(Widget::Kind kind, const GuiRect& rect, std::string_view text);

    std::vector<Widget> widgets_;
    std::size_t widgetCount_ = 0;
    bool logConsoleVisible_ = false;
    std::deque<std::string> logLines_;
    std::uint64_t logListener_ = 0;
};

}  // namespace Engine
