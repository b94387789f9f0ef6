/*
 * Gives tests their disk, log and process helpers: throwaway folders, captured log lines, a game
 * session run in this process, and the game or another program run as a child. The child runs
 * share one path: Spawn forks with both output streams on a pipe, the caller reads that pipe to
 * its end, then Wait turns the exit into one number. RunInVirtualWindow goes through RunCommand,
 * and RunProgram through RunProgramUntil.
 */
#include "support/TestSupport.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace TestSupport {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tumblebot-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs a writable string, which
    // afterwards holds the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, as a destructor must not throw
    // here.
    std::filesystem::remove_all(path_, ec);
}

LogCapture::LogCapture() {
    // The listener holds `this`, so the capture has to stay at one address until the destructor
    // removes it by id_.
    id_ = Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view text) {
        lines_.push_back(Engine::Log::Format(level, text));
    });
}

LogCapture::~LogCapture() {
    Engine::Log::RemoveListener(id_);
}

int LogCapture::Count(const std::string& line) const {
    int n = 0;
    // Compares the whole formatted line, prefix included, while Contains accepts any part of one.
    for (const auto& l : lines_) n += l == line ? 1 : 0;
    return n;
}

bool LogCapture::Contains(const std::string& fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    // An ofstream creates the file but not its folders.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

Content::ContentData ShippedContent() {
    std::string error;
    auto data = Content::LoadContentData(Content::DefaultAssetsDir(), &error);
    if (!data) throw std::runtime_error(error);
    return *data;
}

std::unique_ptr<App::GameSession> StartGame(const std::filesystem::path& dataDir, std::uint64_t seed,
                                            bool audioDevice, bool dev) {
    App::GameSession::Settings settings;
    settings.dataDir = dataDir.string();
    settings.seed = seed;
    settings.audioDevice = audioDevice;
    settings.dev = dev;
    auto session = std::make_unique<App::GameSession>(settings, ShippedContent());
    session->Start();
    return session;
}

namespace {

// The caller owns what comes back: it must close *readFd and pass the pid to Wait.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, int* readFd) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 1);
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv;
        std::string name = program;
        argv.push_back(name.data());
        std::vector<std::string> copy = args;
        // argv points into `copy`, which must stay unchanged until execvp.
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(name.c_str(), argv.data());
        // Reached only when execvp fails. _exit skips the exit handlers and buffered output
        // inherited from the test process.
        _exit(127);
    }
    // While the parent kept a write end open, its reads would never see the end of the output.
    close(pipeFds[1]);
    *readFd = pipeFds[0];
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A death by signal becomes 128 plus its number: SIGTERM, 15, gives 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

ProgramResult RunProgram(const std::vector<std::string>& args) {
    // The empty line counts as already signalled, so the 0 is never sent.
    return RunProgramUntil(args, "", 0);
}

ProgramResult RunProgramUntil(const std::vector<std::string>& args, const std::string& line, int signal) {
    int fd = -1;
    pid_t pid = Spawn(TUMBLEBOT_BINARY, args, &fd);
    ProgramResult result;
    std::array<char, 4096> buffer;
    bool signalled = line.empty();
    ssize_t n;
    while ((n = read(fd, buffer.data(), buffer.size())) > 0) {
        result.output.append(buffer.data(), static_cast<std::size_t>(n));
        // Searches all output so far, since a line may be split between two reads. The newline
        // keeps "level 1" from matching "level 12".
        if (!signalled && result.output.find(line + "\n") != std::string::npos) {
            kill(pid, signal);
            signalled = true;
        }
    }
    close(fd);
    // Waiting comes after the draining, because a child blocked on a full pipe could not exit.
    result.status = Wait(pid);
    return result;
}

ProgramResult RunCommand(const std::string& program, const std::vector<std::string>& args) {
    int fd = -1;
    pid_t pid = Spawn(program, args, &fd);
    ProgramResult result;
    std::array<char, 4096> buffer;
    ssize_t n;
    while ((n = read(fd, buffer.data(), buffer.size())) > 0)
        result.output.append(buffer.data(), static_cast<std::size_t>(n));
    close(fd);
    result.status = Wait(pid);
    return result;
}

bool HaveProgram(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

ProgramResult RunInVirtualWindow(const std::vector<std::string>& args, const std::string& screen) {
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    // The child inherits this through fork. Options already set stay in front: "a=1" becomes
    // "a=1:detect_leaks=0".
    setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    std::vector<std::string> all = {"-a", "-s", "-screen 0 " + screen, TUMBLEBOT_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    // Virtual displays started at the same moment by parallel tests may race for a display number.
    ProgramResult r;
    for (int attempt = 0; attempt < 3; ++attempt) {
        r = RunCommand("xvfb-run", all);
        // Only a display that failed to start is retried; a failing game is returned at once.
        if (r.output.find("Xvfb failed to start") == std::string::npos) break;
    }
    return r;
}

std::string FrameDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                            int width) {
    if (a.size() != b.size()) return "frames of different sizes";
    std::size_t differing = 0, first = 0;
    // With width 4, a first difference at byte 24 is pixel 6, reported as x 2, y 1.
    for (std::size_t i = 0; i + 3 < a.size(); i += 4)
        if (!std::equal(&a[i], &a[i] + 3, &b[i]) && differing++ == 0) first = i / 4;
    if (differing == 0) return "";
    const auto w = static_cast<std::size_t>(width);
    return std::to_string(differing) + " pixels differ, the first at x " + std::to_string(first % w) +
           ", y " + std::to_string(first / w);
}

}  // namespace TestSupport
