/*
 * Gives the platform tests a temp folder, small file helpers and a fixture that keeps them apart.
 * The fixture points the data folder at a new temp folder, drops the default stores and records
 * logged errors and warnings, then undoes all of this in TearDown. A fixture that overrides SetUp
 * or TearDown has to call the ones here as well.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/platform/SaveFile.h"

namespace PlatformTest {

// Sorted because directory_iterator promises no order. A folder that cannot be opened gives an
// empty list instead of an exception, so a missing folder and an empty one look alike.
inline std::vector<std::string> FileNames(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Binary mode keeps the bytes as stored; a file that cannot be opened reads as an empty string.
inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string, since the setenv below may invalidate the pointer from getenv.
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the scope; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

// Replaces earlier content. The temporary stream closes at the end of the statement, so the text
// can be read back on return.
inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Every test gets a fresh temp folder as its data dir, fresh default stores, and the error lines it logs.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, which is why it needs a writable string
        // and dir is taken from it afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "tumblebot-platform-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        Engine::DataDir::Set(dir);
        Engine::SaveFile::ResetDefault();
        Engine::Preferences::ResetDefault();
        listener = Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view text) {
            if (level == Engine::LogLevel::Error) errors.emplace_back(text);
            if (level == Engine::LogLevel::Warning) warnings.emplace_back(text);
        });
    }

    void TearDown() override {
        // The listener holds this, so it must be gone before the fixture is destroyed.
        Engine::Log::RemoveListener(listener);
        Engine::DataDir::Reset();
        Engine::SaveFile::ResetDefault();
        Engine::Preferences::ResetDefault();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The one file in `dir` whose name starts with `prefix`, or an empty path.
    std::filesystem::path OnlyFileStartingWith(const std::string& prefix) const {
        std::filesystem::path found;
        for (const auto& name : FileNames(dir)) {
            if (name.rfind(prefix, 0) != 0) continue;
            // A second match also gives an empty path, so a non-empty result proves there is
            // exactly one.
            if (!found.empty()) return {};
            found = dir / name;
        }
        return found;
    }

    std::filesystem::path dir;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::uint64_t listener = 0;
};

}  // namespace PlatformTest
