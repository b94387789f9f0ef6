#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace App {

// One line of an input script. Coordinates are window pixels, origin top-left.
struct ScriptEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Touch, Key, FocusLost, FocusGained, Quit };
    enum class Phase { Down, Move, Up, Cancel };

    std::uint64_t frame = 0;
    Kind kind = Kind::Quit;
    float x = 0.f;
    float y = 0.f;
    int touchId = 0;            // Touch only
    Phase phase = Phase::Down;  // Touch, and set to match for the pointer kinds too
    std::string key;            // Key only: a name from KeyNames()
    bool keyDown = false;       // Key only
    int line = 0;               // 1-based line in the script, for messages

    bool operator==(const ScriptEvent&) const = default;
};

// The events sorted by frame (same-frame events in file order), or a message "source:line: problem".
struct InputScriptResult {
    std::vector<ScriptEvent> events;
    std::string error;

    bool Ok() const { return error.empty(); }
};

InputScriptResult ParseInputScript(std::string_view text, std::string_view sourceName);
// Like ParseInputScript, with the path as the source name; an unreadable file is an error naming the path.
InputScriptResult LoadInputScript(const std::string& path);

// The key names a script may use, all lower case: letters, digits, f1..f12 and the named keys.
std::span<const std::string_view> KeyNames();

// Hands out a script's events frame by frame without allocating. Frames are asked in increasing order;
// events of a frame that was never asked come out with the next frame asked, so none is lost.
class InputScriptPlayer {
public:
    InputScriptPlayer() = default;
    explicit InputScriptPlayer(std::vector<ScriptEvent> events);

    std::span<const ScriptEvent> EventsFor(std::uint64_t frame);
    bool Finished() const { return next_ == events_.size(); }

private:
    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
};

}  // namespace App
