/*
 * Listens to the engine's input state and writes each change as a line that ParseInputScript can
 * read back. The constructor subscribes, Open creates the file, and OnChange then formats what
 * arrives, stamped with the frame last given to SetFrame, so that must be set before the frame's
 * input is fed. Focus changes and the quit do not come through the input state; the caller reports
 * them directly.
 */
#include "InputRecorder.h"

#include <algorithm>
#include <charconv>

#include "InputScript.h"
#include "engine/input/Input.h"

namespace App {
namespace {

// The shortest text that reads back as the same float, so a replay lands on the very same pixel.
std::string Number(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

bool ScriptKnowsKey(std::string_view name) {
    const auto names = KeyNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

InputRecorder::InputRecorder(std::uint64_t seed) : seed_(seed) {
    // The callback captures this, so the destructor has to unsubscribe with the same token.
    token_ = Engine::Input::State().OnChanged.Subscribe(
        [this](const Engine::InputChange& change) { OnChange(change); });
}

InputRecorder::~InputRecorder() {
    Engine::Input::State().OnChanged.Unsubscribe(token_);
}

bool InputRecorder::Open(const std::string& path, std::string* error) {
    // An earlier recording at this path is replaced.
    out_.open(path, std::ios::out | std::ios::trunc);
    if (!out_) {
        if (error) *error = "cannot write the input record " + path;
        return false;
    }
    // The parser drops everything after '#', so the seed is a note for whoever replays the file,
    // not something the script applies.
    out_ << "# input recorded by tumblebot; replay with --seed " << seed_ << "\n";
    return true;
}

void InputRecorder::Focus(bool focused) {
    if (out_) out_ << frame_ << " focus " << (focused ? "gained" : "lost") << "\n";
}

void InputRecorder::Quit() {
    if (!out_) return;
    out_ << frame_ << " quit\n";
    out_.flush();
}

float InputRecorder::FromTop(float y) {
    // With a height of 960, an engine y of 200 is written as 760; GameSession::Apply does the same
    // subtraction on replay and gets 200 back.
    return static_cast<float>(Engine::Input::State().ScreenHeight()) - y;
}

void InputRecorder::Point(const char* what, float x, float y) {
    out_ << frame_ << " " << what << " " << Number(x) << " " << Number(FromTop(y)) << "\n";
}

void InputRecorder::OnChange(const Engine::InputChange& change) {
    if (!out_) return;
    using Kind = Engine::InputChange::Kind;
    switch (change.kind) {
        case Kind::MousePosition:
            // Kept because a button change is written with the last known position, while the
            // script's "down" and "up" need X and Y.
            mouseX_ = change.position.x;
            mouseY_ = change.position.y;
            Point("move", mouseX_, mouseY_);
            break;
        case Kind::MouseButton:
            Point(change.down ? "down" : "up", mouseX_, mouseY_);
            break;
        case Kind::Touch: {
            // Indexed by the engine's touch phase. The script knows only four phases, so two of
            // the engine's five share "move".
            static constexpr const char* phases[] = {"down", "move", "move", "up", "cancel"};
            const char* phase = phases[static_cast<int>(change.phase)];
            out_ << frame_ << " touch " << change.fingerId << " " << phase << " " << Number(change.position.x)
                 << " " << Number(FromTop(change.position.y)) << "\n";
            break;
        }
        case Kind::Key:
            // A key the script cannot name changes nothing the game listens to.
            if (ScriptKnowsKey(change.key))
                out_ << frame_ << " key " << change.key << " " << (change.down ? "down" : "up") << "\n";
            break;
    }
}

}  // namespace App
