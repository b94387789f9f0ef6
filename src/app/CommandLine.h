#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace App {

// One "FRAME:PATH" request: write something about that frame to that file.
struct FrameOutput {
    std::uint64_t frame = 0;
    std::string path;

    bool operator==(const FrameOutput&) const = default;
};

struct Options {
    bool headless = false;
    std::optional<std::uint64_t> frames;
    std::string dataDir;  // empty: DefaultDataDir()
    std::optional<std::uint64_t> seed;
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    std::string inputScript;  // empty: no replay
    std::vector<FrameOutput> screenshots;
    std::vector<FrameOutput> dumpLayouts;
    std::string logFile;  // empty: log to stdout only
    bool stats = false;
    std::string quality;  // "auto", "low" or "high"; empty: the player's stored choice
    bool dev = false;
    bool help = false;
    bool version = false;

    bool operator==(const Options&) const = default;
};

// Either the options or, when `error` is not empty, one line naming the offending option or value.
struct ParseResult {
    Options options;
    std::string error;

    bool Ok() const { return error.empty(); }
};

// `args` are the arguments after the program name. Both "--opt value" and "--opt=value" are accepted.
ParseResult ParseCommandLine(const std::vector<std::string>& args);

std::string HelpText();
std::string VersionText(std::string_view version);

// $XDG_DATA_HOME/tumblebot when that is an absolute path, else $HOME/.local/share/tumblebot; empty when
// neither is usable. Takes the variables as arguments so it can be tested; pass std::getenv(...) results.
std::string DefaultDataDir(const char* xdgDataHome, const char* home);

}  // namespace App
