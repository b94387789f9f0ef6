/*
 * Reads input scripts and hands their events out frame by frame. LoadInputScript reads the file
 * into memory and passes it to ParseInputScript, which cuts it into lines, splits each with
 * Tokenize and lets ParseLine fill one event. The first bad line ends the parse with an error and
 * no events. InputScriptPlayer then walks the events once, in frame order, with a cursor that
 * moves only forward.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace App {

namespace {

// Entries must be lower case, since ParseLine lowers a script's key name before looking it up
// here. InputRecorder checks against the same list through KeyNames, so what it writes can be
// parsed again.
constexpr std::string_view kKeyNames[] = {
    "a",         "b",     "c",         "d",          "e",           "f",
    "g",         "h",     "i",         "j",          "k",           "l",
    "m",         "n",     "o",         "p",          "q",           "r",
    "s",         "t",     "u",         "v",          "w",           "x",
    "y",         "z",     "0",         "1",          "2",           "3",
    "4",         "5",     "6",         "7",          "8",           "9",
    "f1",        "f2",    "f3",        "f4",         "f5",          "f6",
    "f7",        "f8",    "f9",        "f10",        "f11",         "f12",
    "escape",    "space", "return",    "tab",        "backspace",   "delete",
    "insert",    "home",  "end",       "pageup",     "pagedown",    "left",
    "right",     "up",    "down",      "lshift",     "rshift",      "lctrl",
    "rctrl",     "lalt",  "ralt",      "minus",      "equals",      "comma",
    "period",    "slash", "semicolon", "apostrophe", "leftbracket", "rightbracket",
    "backslash", "grave",
};

// Longest line is "FRAME touch ID PHASE X Y"; one more slot notices a trailing extra token.
constexpr std::size_t kMaxTokens = 7;

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// The whole text must be used up: "12x" stops early and fails, as do "-1", "+1" and a value beyond
// 64 bits.
bool ParseWhole(std::string_view text, std::uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

bool ParseCoordinate(std::string_view text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars also accepts "inf" and "nan", which are no positions, hence the finite check.
    // Negative and fractional values pass.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool IsSpace(char c) {
    // '\r' is included so that files with Windows line ends parse the same.
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The tokens are views into the line and copy nothing, so they are valid only as long as the
// script text. Slots past the returned count stay empty.
std::size_t Tokenize(std::string_view line, std::string_view (&tokens)[kMaxTokens]) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (count < kMaxTokens) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        if (i == line.size()) break;
        std::size_t start = i;
        while (i < line.size() && !IsSpace(line[i])) ++i;
        tokens[count++] = line.substr(start, i - start);
    }
    return count;
}

// Parses one non-empty line into `event`; returns the problem, or empty when fine.
std::string ParseLine(std::string_view (&t)[kMaxTokens], std::size_t count, ScriptEvent& event) {
    if (!ParseWhole(t[0], event.frame)) {
        // ParseWhole fails on plain digits only when the number overflows, so this tells
        // 18446744073709551616 (too large) from "abc" (not a number).
        bool digits = t[0].find_first_not_of("0123456789") == std::string_view::npos;
        return digits ? "frame is too large, got " + Quoted(t[0])
                      : "frame must be a whole number, got " + Quoted(t[0]);
    }
    if (count < 2) return "missing event after frame " + Quoted(t[0]);

    std::string_view name = t[1];
    // How many arguments the event takes. Checking the count here, once for all events, lets the
    // code further down index its tokens without checking again.
    std::size_t needed = 0;
    const char* usage = "";
    if (name == "down" || name == "move" || name == "up") {
        needed = 2;
        usage = "X and Y";
    } else if (name == "touch") {
        needed = 4;
        usage = "ID, down|move|up|cancel, X and Y";
    } else if (name == "key") {
        needed = 2;
        usage = "NAME and down or up";
    } else if (name == "focus") {
        needed = 1;
        usage = "lost or gained";
    } else if (name != "quit") {
        return "unknown event " + Quoted(name);
    }
    // Cannot wrap around, as a count below 2 has already returned.
    std::size_t given = count - 2;
    if (given < needed) return Quoted(name) + " needs " + usage;
    // For "5 key a down x" three arguments are given and two needed, so t[4], the "x", is named.
    // For a touch the index is 6, the last slot, which is why there is one slot more than the
    // longest line uses.
    if (given > needed)
        return "unexpected " + Quoted(t[2 + needed]) + " after the " + Quoted(name) + " event";

    // Reads X and Y from two neighbouring tokens: at 2 for the mouse events, at 4 for a touch,
    // whose id and phase come first. An empty string means both were fine.
    auto coordinates = [&](std::size_t first) -> std::string {
        if (!ParseCoordinate(t[first], event.x))
            return Quoted(name) + " X must be a number, got " + Quoted(t[first]);
        if (!ParseCoordinate(t[first + 1], event.y))
            return Quoted(name) + " Y must be a number, got " + Quoted(t[first + 1]);
        return {};
    };

    if (name == "down" || name == "move" || name == "up") {
        using K = ScriptEvent::Kind;
        using P = ScriptEvent::Phase;
        event.kind = name == "down" ? K::PointerDown : name == "move" ? K::PointerMove : K::PointerUp;
        event.phase = name == "down" ? P::Down : name == "move" ? P::Move : P::Up;
        return coordinates(2);
    }
    if (name == "touch") {
        event.kind = ScriptEvent::Kind::Touch;
        std::uint64_t id = 0;
        // The id is read as 64 bits and compared before the cast, so 2147483647 is accepted and
        // 2147483648 is an error instead of a changed id.
        if (!ParseWhole(t[2], id) || id > INT_MAX)
            return "touch id must be a whole number, got " + Quoted(t[2]);
        event.touchId = static_cast<int>(id);
        std::string_view phase = t[3];
        if (phase == "down")
            event.phase = ScriptEvent::Phase::Down;
        else if (phase == "move")
            event.phase = ScriptEvent::Phase::Move;
        else if (phase == "up")
            event.phase = ScriptEvent::Phase::Up;
        else if (phase == "cancel")
            event.phase = ScriptEvent::Phase::Cancel;
        else
            return "touch phase must be down, move, up or cancel, got " + Quoted(phase);
        return coordinates(4);
    }
    if (name == "key") {
        event.kind = ScriptEvent::Kind::Key;
        // Accept "Escape" as well as "escape"; the event always carries the lower-case name.
        std::string key(t[2]);
        // Lowers ASCII letters by hand, so the result does not depend on the locale. The error
        // below still quotes the name as it was written.
        std::transform(key.begin(), key.end(), key.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        if (std::find(std::begin(kKeyNames), std::end(kKeyNames), key) == std::end(kKeyNames))
            return "unknown key " + Quoted(t[2]);
        event.key = std::move(key);
        if (t[3] == "down")
            event.keyDown = true;
        else if (t[3] == "up")
            event.keyDown = false;
        else
            return "key state must be down or up, got " + Quoted(t[3]);
        return {};
    }
    if (name == "focus") {
        if (t[2] == "lost")
            event.kind = ScriptEvent::Kind::FocusLost;
        else if (t[2] == "gained")
            event.kind = ScriptEvent::Kind::FocusGained;
        else
            return "focus must be lost or gained, got " + Quoted(t[2]);
        return {};
    }
    // Only "quit" gets this far: unknown names were turned away above and the other events have
    // returned.
    event.kind = ScriptEvent::Kind::Quit;
    return {};
}

}  // namespace

std::span<const std::string_view> KeyNames() {
    // The array is static, so the span stays valid for the whole run.
    return kKeyNames;
}

InputScriptResult ParseInputScript(std::string_view text, std::string_view sourceName) {
    InputScriptResult result;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // some editors start files with a BOM
    int lineNumber = 0;
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // what an editor shows.
        ++lineNumber;
        std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // The last line may lack a newline; then the rest of the text is taken and the loop ends.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        // A '#' starts a comment anywhere, even inside a token: "3 quit#end" is read as "3 quit".
        // Without one, find gives npos and the line is kept whole.
        line = line.substr(0, line.find('#'));

        std::string_view tokens[kMaxTokens];
        std::size_t count = Tokenize(line, tokens);
        if (count == 0) continue;
        ScriptEvent event;
        event.line = lineNumber;
        std::string problem = ParseLine(tokens, count, event);
        if (!problem.empty()) {
            // Drops the lines that did parse, so a caller never gets half a script along with an
            // error.
            result.events.clear();
            result.error = std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + problem;
            return result;
        }
        result.events.push_back(std::move(event));
    }
    // Lines may be written in any frame order. The sort has to be stable because events of one
    // frame must keep their written order: a "down" and an "up" on the same frame would mean
    // something else if swapped.
    std::stable_sort(result.events.begin(), result.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return result;
}

InputScriptResult LoadInputScript(const std::string& path) {
    auto fail = [&](int error) {
        InputScriptResult result;
        result.error = "cannot read input script " + Quoted(path) + ": " + std::strerror(error);
        return result;
    };
    // Closes the file on every return path. Binary mode leaves the bytes as they are; the parser
    // deals with '\r' itself.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return fail(errno);
    std::string text;
    char buffer[4096];
    std::size_t got = 0;
    // Cleared so that a read error is not reported with a code left over from an earlier call; if
    // the failed read sets none, EIO stands in.
    errno = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, got);
    // A directory opens fine on Linux and only fails on the first read.
    if (std::ferror(file.get())) return fail(errno != 0 ? errno : EIO);
    // The path doubles as the source name, so parse errors read "path:line: problem".
    return ParseInputScript(text, path);
}

InputScriptPlayer::InputScriptPlayer(std::vector<ScriptEvent> events) : events_(std::move(events)) {
    // Sorted here as well, since the events can come from a caller instead of the parser and
    // EventsFor relies on ascending frames.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
}

// Returns the events due up to and including this frame that were not handed out before. With
// events at frames 0, 3, 3 and 7, asking for 0 gives the first, asking for 5 gives both of frame
// 3, and asking for 5 again gives none. A skipped frame thus delays its events instead of losing
// them. The span points into the player's own list, so it must not outlive the player.
std::span<const ScriptEvent> InputScriptPlayer::EventsFor(std::uint64_t frame) {
    std::size_t first = next_;
    while (next_ < events_.size() && events_[next_].frame <= frame) ++next_;
    return std::span<const ScriptEvent>(events_).subspan(first, next_ - first);
}

}  // namespace App
