#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// The one log of the program. Info lines are written as they are (the game's fixed texts are matched by
// tests and tools); warnings and errors carry a "warning: " or "error: " prefix. Everything goes to
// stdout (unless muted) and to the optional log file; listeners (the log console, tests) see every line.
class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Lines below this level are dropped. Default: Info.
    static void SetMinimumLevel(LogLevel level);
    static void SetStdoutEnabled(bool enabled);
    // Opens (appends to) a log file; returns false with the reason in `error` when it cannot be opened.
    static bool OpenFile(const std::string& path, std::string* error = nullptr);
    static void CloseFile();

    static std::uint64_t AddListener(Listener listener);
    static void RemoveListener(std::uint64_t id);

    static std::string Format(LogLevel level, std::string_view text);
};

// Replaces each "{0}", "{1}", ... in `pattern` by the matching argument.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace Engine
