#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ContentData.h"
#include "GameSession.h"
#include "engine/core/Log.h"

namespace TestSupport {

// A fresh folder under the system's temp dir, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Every log line written while it lives (prefixed as in the log: "error: ..." for errors).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& Lines() const { return lines_; }
    int Count(const std::string& line) const;
    bool Contains(const std::string& fragment) const;

private:
    std::uint64_t id_;
    std::vector<std::string> lines_;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);

// The game's content as shipped in assets/.
Content::ContentData ShippedContent();

// A game session over `dataDir`, started (the first scene open, the bootstrap done); with `audioDevice`, its
// sound goes to the device SDL_AUDIODRIVER names instead of the silent one; with `dev`, with the developer
// tools.
std::unique_ptr<App::GameSession> StartGame(const std::filesystem::path& dataDir, std::uint64_t seed = 1,
                                            bool audioDevice = false, bool dev = false);

// Runs the tumblebot program with arguments; gives its exit status and what it printed (stdout and stderr).
struct ProgramResult {
    int status = -1;
    std::string output;
};
ProgramResult RunProgram(const std::vector<std::string>& args);
// Runs another program (looked up on PATH) with arguments.
ProgramResult RunCommand(const std::string& program, const std::vector<std::string>& args);
// Whether a program can be found on PATH.
bool HaveProgram(const std::string& program);
// The game in a real window on a virtual display of its own (xvfb-run), with the leak checker off for
// that process: the system's display libraries keep a few allocations to the end. `screen` is the virtual
// display's size and depth, as Xvfb takes it.
ProgramResult RunInVirtualWindow(const std::vector<std::string>& args,
                                 const std::string& screen = "1280x1024x24");
// Runs the program until it prints `line`, then sends it `signal` and waits for it to end.
ProgramResult RunProgramUntil(const std::vector<std::string>& args, const std::string& line, int signal);
// Where two RGBA frames of `width` pixels a row differ in colour (alpha aside): empty when they do not,
// else how many pixels differ and where the first is.
// One named change of a test that draws a frame after each change and compares it.
struct FrameStep {
    const char* name;
    std::function<void()> change;
};

std::string FrameDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                            int width);

}  // namespace TestSupport
