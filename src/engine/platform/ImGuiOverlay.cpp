/*
 * Draws the immediate-mode widgets through Dear ImGui, with only its OpenGL renderer attached;
 * screen size, frame time and pointer are fed in by hand. BeginPass() opens an ImGui frame and one
 * window over the whole screen, the Draw methods add to that window, and EndPass() closes it, adds
 * the log console if shown and renders. The widgets therefore have to be asked for between the
 * two, as ImmediateGui::Pass() does by raising OnGui there.
 */
#include "engine/platform/ImGuiOverlay.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace Engine {

std::unique_ptr<ImGuiOverlay> ImGuiOverlay::Create() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Nothing of the tools is kept between runs.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    // Readable on a phone-sized window.
    io.FontGlobalScale = 1.3f;
    ImGui::GetStyle().WindowRounding = 6.f;
    ImGui::GetStyle().FrameRounding = 4.f;
    // The renderer keeps its state in the ImGui context, so the context must exist first, and is
    // destroyed here again because no overlay will be there to do it.
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        ImGui::DestroyContext();
        return nullptr;
    }
    return std::unique_ptr<ImGuiOverlay>(new ImGuiOverlay());
}

ImGuiOverlay::~ImGuiOverlay() {
    // The renderer goes first, while the context that holds its state still exists.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
}

void ImGuiOverlay::BeginPass(int screenWidth, int screenHeight) {
    screenWidth_ = screenWidth;
    buttons_ = 0;
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    const float dt = Time::UnscaledDeltaTime();
    // ImGui requires a time step above zero, so a frame without measured time counts as 1/60 s.
    io.DeltaTime = dt > 0.f ? dt : 1.f / 60.f;
    // The engine's pointer, whoever drives it (the window or a script); its origin is the bottom left.
    const Input& input = Input::State();
    const Vector2 p = input.MousePosition();
    // ImGui counts y from the top: with a height of 800, the engine's y of 100 becomes 700.
    io.MousePos = ImVec2(p.x, static_cast<float>(screenHeight) - p.y);
    io.MouseDown[0] = input.GetMouseButton();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    // One borderless, see-through window over the whole screen holds the tools' widgets.
    ImGui::SetNextWindowPos(ImVec2(0.f, 0.f));
    ImGui::SetNextWindowSize(io.DisplaySize);
    // NoBringToFrontOnFocus keeps this window behind the log console when a click lands on it.
    ImGui::Begin("##DeveloperOverlay", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoScrollWithMouse);
}

void ImGuiOverlay::EndPass() {
    ImGui::End();
    // Drawn after End(), as the console is a window of its own, and before Render(), which closes
    // the frame. The height was stored by Pass().
    if (IsLogConsoleVisible()) DrawLogConsole(screenWidth_, screenHeight_);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool ImGuiOverlay::DrawButton(const GuiRect& rect, std::string_view label) {
    // Cursor positions are relative to the window, which starts at (0, 0), so they equal screen
    // pixels here.
    ImGui::SetCursorPos(ImVec2(rect.x, rect.y));
    // Buttons of the same label stay apart by their place in the pass.
    ImGui::PushID(buttons_++);
    // ImGui wants a terminated string, which a string_view does not promise.
    const std::string text(label);
    const bool clicked = ImGui::Button(text.c_str(), ImVec2(rect.width, rect.height));
    ImGui::PopID();
    return clicked;
}

void ImGuiOverlay::DrawBox(const GuiRect& rect, std::string_view title) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 a(rect.x, rect.y), b(rect.x + rect.width, rect.y + rect.height);
    draw->AddRectFilled(a, b, IM_COL32(20, 24, 38, 215), 6.f);
    draw->AddRect(a, b, IM_COL32(140, 150, 190, 255), 6.f);
    const std::string text(title);
    const ImVec2 size = ImGui::CalcTextSize(text.c_str());
    // Centres the title: 80 pixels of text in a box 200 wide at x = 10 start at 70.
    draw->AddText(ImVec2(rect.x + (rect.width - size.x) * 0.5f, rect.y + 2.f), IM_COL32(255, 255, 255, 255),
                  text.c_str());
}

void ImGuiOverlay::DrawLabel(const GuiRect& rect, std::string_view text, GuiAlignment alignment) {
    const std::string s(text);
    const ImVec2 size = ImGui::CalcTextSize(s.c_str());
    const float x = alignment == GuiAlignment::UpperCenter ? rect.x + (rect.width - size.x) * 0.5f : rect.x;
    ImGui::GetWindowDrawList()->AddText(ImVec2(x, rect.y), IM_COL32(255, 220, 120, 255), s.c_str());
}

void ImGuiOverlay::DrawLogConsole(int screenWidth, int screenHeight) {
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    // Fills the lower 45% with a margin of 8 pixels: at a height of 1000 it starts at 550, is 442
    // high and ends at 992.
    ImGui::SetNextWindowPos(ImVec2(8.f, h * 0.55f), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(w - 16.f, h * 0.45f - 8.f), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.85f);
    ImGui::Begin("Logs", nullptr,
                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
    for (const std::string& line : LogLines()) {
        const bool error = line.rfind("error:", 0) == 0;
        const bool warning = line.rfind("warning:", 0) == 0;
        // "%s" keeps percent signs in a log line from being read as format codes.
        if (error || warning)
            ImGui::TextColored(error ? ImVec4(1.f, 0.45f, 0.45f, 1.f) : ImVec4(1.f, 0.85f, 0.4f, 1.f), "%s",
                               line.c_str());
        else
            ImGui::TextUnformatted(line.c_str());
    }
    // Kept at the newest line.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.f) ImGui::SetScrollHereY(1.f);
    ImGui::End();
}

}  // namespace Engine
