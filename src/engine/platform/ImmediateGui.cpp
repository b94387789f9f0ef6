/*
 * Runs the passes of the developer GUI and records each widget asked for, leaving the drawing to
 * virtual methods that do little or nothing in the null GUI. Pass() restarts the record, then
 * raises OnGui between BeginPass() and EndPass(). Each GUI also listens to the log from
 * construction to destruction, whether installed or not.
 */
#include "engine/platform/ImmediateGui.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace Engine {

namespace {

class NullGui final : public ImmediateGui {};

// Not owned: whoever installs a GUI keeps it alive, and its destructor clears this pointer.
ImmediateGui* installed = nullptr;

}  // namespace

ImmediateGui::ImmediateGui() {
    // The listener holds `this`, so the destructor must remove it. At 200 lines the oldest makes
    // room for the new one.
    logListener_ = Log::AddListener([this](LogLevel level, std::string_view text) {
        if (logLines_.size() >= kLogLines) logLines_.pop_front();
        logLines_.push_back(Log::Format(level, text));
    });
}

ImmediateGui::~ImmediateGui() {
    Log::RemoveListener(logListener_);
    if (installed == this) installed = nullptr;
}

ImmediateGui& ImmediateGui::Current() {
    static NullGui none;
    return installed ? *installed : none;
}

void ImmediateGui::Install(ImmediateGui* gui) {
    installed = gui;
}

void ImmediateGui::Pass(int screenWidth, int screenHeight) {
    // Set before any widget is asked for, because DrawButton() needs it to flip the pointer's y.
    screenHeight_ = screenHeight;
    widgetCount_ = 0;
    BeginPass(screenWidth, screenHeight);
    OnGui.Raise();
    EndPass();
}

void ImmediateGui::Record(Widget::Kind kind, const GuiRect& rect, std::string_view text) {
    // Entries are reused pass after pass, so a steady overlay allocates nothing.
    if (widgetCount_ == widgets_.size()) widgets_.emplace_back();
    // Growing the vector can move its entries, so a Widget pointer from Find() should not be held
    // into a later pass.
    Widget& w = widgets_[widgetCount_++];
    w.kind = kind;
    w.rect = rect;
    w.text.assign(text);
}

bool ImmediateGui::Button(const GuiRect& rect, std::string_view label) {
    Record(Widget::Kind::Button, rect, label);
    return DrawButton(rect, label);
}

void ImmediateGui::Box(const GuiRect& rect, std::string_view title) {
    Record(Widget::Kind::Box, rect, title);
    DrawBox(rect, title);
}

void ImmediateGui::Label(const GuiRect& rect, std::string_view text, GuiAlignment alignment) {
    Record(Widget::Kind::Label, rect, text);
    DrawLabel(rect, text, alignment);
}

bool ImmediateGui::DrawButton(const GuiRect& rect, std::string_view) {
    // A click is a release over the button, as a drawn button takes it.
    const Input& input = Input::State();
    if (!input.GetMouseButtonUp()) return false;
    const Vector2 p = input.MousePosition();
    return rect.Contains(p.x, static_cast<float>(screenHeight_) - p.y);
}

const ImmediateGui::Widget* ImmediateGui::Find(std::string_view text) const {
    // Stops at widgetCount_, since entries beyond it are left over from a longer pass.
    for (std::size_t i = 0; i < widgetCount_; ++i)
        if (widgets_[i].text == text) return &widgets_[i];
    return nullptr;
}

}  // namespace Engine
