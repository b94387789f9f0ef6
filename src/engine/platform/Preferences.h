#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

namespace Engine {

// The key-value preferences store: ints, floats and strings in one JSON file. Set and Delete change
// memory only; Save() writes the file atomically. The file is read on first use, within the limits of
// every stored file (StoredFileLimits). An unreadable file is logged once, moved aside, and the store
// starts empty; entries that are not preferences at all are left out (the file is moved aside and the
// rest written again); a key read as another type than it holds, or holding a value that its type does
// not allow, gives the default (logged once per key) and is otherwise left alone.
class Preferences {
public:
    explicit Preferences(std::filesystem::path path);

    // The game's store, DataDir::File("prefs.json"). Bound on first use and again after the data dir
    // changes (unsaved changes are dropped then).
    static Preferences& Default();
    // Makes Default() forget what it holds, saved or not; the next use reads the file again.
    static void ResetDefault();

    const std::filesystem::path& Path() const { return path_; }

    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
    void SetInt(const std::string& key, std::int32_t value);
    float GetFloat(const std::string& key, float defaultValue = 0.f);
    void SetFloat(const std::string& key, float value);
    std::string GetString(const std::string& key, const std::string& defaultValue = {});
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the store when it changed since it was read or last saved. Returns false (after an error
    // line) when the file could not be written; the changes stay in memory for the next try.
    bool Save();

private:
    void Rebind(std::filesystem::path path);
    void EnsureRead();
    template <class T>
    T Get(const std::string& key, const T& defaultValue);
    template <class T>
    void Set(const std::string& key, const T& value);

    std::filesystem::path path_;
    nlohmann::json entries_;
    std::set<std::string> reportedKeys_;
    bool read_ = false;
    bool dirty_ = false;
    bool lastWriteFailed_ = false;
};

}  // namespace Engine
