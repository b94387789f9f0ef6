#include "engine/platform/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace Engine {
namespace {

struct DataDirState {
    std::optional<std::filesystem::path> chosen;
    std::uint64_t generation = 0;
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
}

void DataDir::Reset() {
    State().chosen.reset();
    ++State().generation;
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

std::filesystem::path DataDir::File(std::string_view name) {
    return Get() / name;
}

std::uint64_t DataDir::Generation() {
    return State().generation;
}

}  // namespace Engine
