/*
 * Sends log lines to stdout, an optional file and the listeners, all configured through one shared
 * state, and fills numbered placeholders in text patterns. Write drops a line below the minimum
 * level before formatting it, then gives the prefixed line to the streams and the bare text with
 * its level to the listeners.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace Engine {
namespace {

struct LogState {
    LogLevel minimum = LogLevel::Info;
    bool toStdout = true;
    std::FILE* file = nullptr;
    std::uint64_t lastListener = 0;
    std::vector<std::pair<std::uint64_t, Log::Listener>> listeners;
};

// Built on first use, so logging from another static object's constructor finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string Log::Format(LogLevel level, std::string_view text) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: " + std::string(text);
        case LogLevel::Error:
            return "error: " + std::string(text);
        case LogLevel::Debug:
            return "debug: " + std::string(text);
        default:
            return std::string(text);
    }
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (level < s.minimum) return;
    std::string line = Format(level, text);
    if (s.toStdout) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        // Flushed line by line, so the last lines are not left in the buffer if the program dies.
        std::fflush(stdout);
    }
    if (s.file) {
        std::fwrite(line.data(), 1, line.size(), s.file);
        std::fputc('\n', s.file);
        std::fflush(s.file);
    }
    // Copy: a listener may remove itself.
    auto listeners = s.listeners;
    // Walking the copy means a listener removed by an earlier one still receives this line.
    for (auto& [id, fn] : listeners) fn(level, text);
}

void Log::SetMinimumLevel(LogLevel level) {
    State().minimum = level;
}
void Log::SetStdoutEnabled(bool enabled) {
    State().toStdout = enabled;
}

bool Log::OpenFile(const std::string& path, std::string* error) {
    // The old file closes first, so a failed open leaves no log file at all, not the previous one.
    CloseFile();
    State().file = std::fopen(path.c_str(), "a");
    if (!State().file && error) *error = "cannot open log file " + path;
    return State().file != nullptr;
}

void Log::CloseFile() {
    if (State().file) std::fclose(State().file);
    State().file = nullptr;
}

std::uint64_t Log::AddListener(Listener listener) {
    // Ids start at 1 and are not reused, so removing 0 or an old id matches nothing.
    auto id = ++State().lastListener;
    State().listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(std::uint64_t id) {
    std::erase_if(State().listeners, [id](const auto& p) { return p.first == id; });
}

// A brace group that is not all digits, or whose index has no argument, is copied unchanged: "{0}
// of {2}" with the arguments "a" and "b" gives "a of {2}". Inserted text is not scanned again.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            std::size_t close = pattern.find('}', i);
            // Rejects "{}", which has no digit to fail the check below and would otherwise count
            // as index 0.
            if (close != std::string_view::npos && close > i + 1) {
                std::size_t index = 0;
                bool digits = true;
                for (std::size_t k = i + 1; k < close; ++k) {
                    if (pattern[k] < '0' || pattern[k] > '9')
                        digits = false;
                    else
                        index = index * 10 + static_cast<std::size_t>(pattern[k] - '0');
                }
                if (digits && index < args.size()) {
                    out.append(*(args.begin() + index));
                    // Lands on the closing brace; the loop's own increment then steps past it.
                    i = close;
                    continue;
                }
            }
        }
        out.push_back(pattern[i]);
    }
    return out;
}

}  // namespace Engine
