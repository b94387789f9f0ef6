/*
 * Keeps one process-wide record of which folder is in use, how often that choice was made and how
 * writes into it went. Set() and Reset() change the choice, raise the generation and clear the
 * write record together, since that record speaks only of the current folder. Paths are worked out
 * on demand, from the environment when nothing was chosen. CheckWritable() stands apart: it tests
 * the folder it is handed and leaves the record alone.
 */
#include "engine/platform/DataDir.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <vector>

namespace Engine {
namespace {

struct DataDirState {
    // Empty means the default, which is then worked out anew from the environment at each Get().
    std::optional<std::filesystem::path> chosen;
    std::uint64_t generation = 0;
    std::uint64_t writesDone = 0;
    std::uint64_t writesFailed = 0;
    bool unwritable = false;
};

DataDirState& State() {
    static DataDirState state;
    return state;
}

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

void DataDir::Set(const std::filesystem::path& path) {
    if (path.empty()) {
        Reset();
        return;
    }
    // Absolute, so a later change of the working folder cannot move the data.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    State().chosen = ec ? path : absolute;
    ++State().generation;
    State().writesDone = 0;
    State().writesFailed = 0;
    State().unwritable = false;
}

void DataDir::Reset() {
    State().chosen.reset();
    ++State().generation;
    State().writesDone = 0;
    State().writesFailed = 0;
    State().unwritable = false;
}

std::filesystem::path DataDir::Get() {
    return State().chosen ? *State().chosen : Default();
}

std::filesystem::path DataDir::Default() {
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) return std::filesystem::path(xdg) / "tumblebot";
    std::filesystem::path home;
    if (const char* env = NonEmptyEnv("HOME")) {
        home = env;
    } else if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
        home = entry->pw_dir;  // a service or cron job may run without HOME
    } else {
        home = ".";
    }
    return home / ".local" / "share" / "tumblebot";
}

// `name` must be relative: operator/ drops the folder when its right side is an absolute path.
std::filesystem::path DataDir::File(std::string_view name) {
    return Get() / name;
}

std::uint64_t DataDir::Generation() {
    return State().generation;
}

bool DataDir::CheckWritable(const std::filesystem::path& folder, std::string* error) {
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return false;
    };
    // The folders that are missing now, deepest first, to be removed again after the check.
    std::vector<std::filesystem::path> created;
    std::error_code ec;
    for (std::filesystem::path p = folder; !p.empty(); p = p.parent_path()) {
        // symlink_status looks at the link itself, so a dangling link counts as existing and is
        // not listed for removal.
        if (std::filesystem::exists(std::filesystem::symlink_status(p, ec))) break;
        created.push_back(p);
        // The root is its own parent, so without this the walk would never end there.
        if (p == p.parent_path()) break;
    }
    auto removeCreated = [&] {
        // With only /a present, a check of /a/b/c lists /a/b/c and then /a/b, so each folder is
        // empty when its turn comes. One that gained other files meanwhile stays, as remove()
        // refuses a folder that is not empty.
        for (const auto& p : created) std::filesystem::remove(p, ec);
    };
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        // Some of the parents may have been made before the failure.
        removeCreated();
        return fail("cannot create it: " + ec.message());
    }
    const std::filesystem::path probe = folder / (".write-check-" + std::to_string(::getpid()));
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Kept before removeCreated(), whose file system calls may overwrite errno.
        const int code = errno;
        removeCreated();
        return fail("cannot make a file in it: " + std::error_code(code, std::generic_category()).message());
    }
    ::close(fd);
    ::unlink(probe.c_str());
    removeCreated();
    return true;
}

void DataDir::CountWrite(bool written) {
    ++(written ? State().writesDone : State().writesFailed);
}

void DataDir::MarkUnwritable() {
    State().unwritable = true;
}

bool DataDir::KnownUnwritable() {
    return State().unwritable;
}

std::uint64_t DataDir::WritesDone() {
    return State().writesDone;
}

std::uint64_t DataDir::WritesFailed() {
    return State().writesFailed;
}

}  // namespace Engine
