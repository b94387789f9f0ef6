/*
 * Holds typed key-value entries in memory as JSON and stores them in a file. The file is read at
 * the first access to a key, changes only mark the entries dirty, and Save() writes them out. Each
 * entry carries its type's name, which Get() checks before it converts the value. Default() hands
 * out one shared object and binds it again when the data folder changes.
 */
#include "engine/platform/Preferences.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/SaveFile.h"

namespace Engine {
namespace {

constexpr std::string_view kWhat = "preferences file";

struct DefaultPreferences {
    Preferences prefs{std::filesystem::path{}};
    std::uint64_t generation = 0;
    bool bound = false;
};

DefaultPreferences& DefaultSlot() {
    static DefaultPreferences slot;
    return slot;
}

}  // namespace

Preferences::Preferences(std::filesystem::path path)
    : path_(std::move(path)), entries_(nlohmann::json::object()) {}

Preferences& Preferences::Default() {
    DefaultPreferences& slot = DefaultSlot();
    // Rebinding drops unsaved changes, so Save() must come before DataDir::Set() or Reset() if
    // they matter. References handed out earlier stay valid but follow the new folder only once
    // Default() is called again.
    if (!slot.bound || slot.generation != DataDir::Generation()) {
        slot.prefs.Rebind(DataDir::File("prefs.json"));
        slot.generation = DataDir::Generation();
        slot.bound = true;
    }
    return slot.prefs;
}

void Preferences::ResetDefault() {
    DefaultSlot().bound = false;
}

void Preferences::Rebind(std::filesystem::path path) {
    path_ = std::move(path);
    entries_ = nlohmann::json::object();
    reportedKeys_.clear();
    read_ = false;
    dirty_ = false;
    lastWriteFailed_ = false;
}

void Preferences::EnsureRead() {
    if (read_) return;
    // Set before the read, so the file is read once per binding whatever the outcome.
    read_ = true;
    Detail::StoredEntries read = Detail::ReadEntries(path_, kWhat);
    entries_ = std::move(read.entries);
    // Entries of no use at all are left out; the file as it was is kept aside and the rest written at once.
    if (!read.problems.empty() &&
        Detail::SetAside(path_, kWhat, read.problems, "the other preferences are kept"))
        Detail::WriteEntries(path_, kWhat, entries_, lastWriteFailed_);
}

// A value comes back only if the stored type name matches and the conversion succeeds. An entry
// stored as another type still makes HasKey() true, while this returns the default.
template <class T>
T Preferences::Get(const std::string& key, const T& defaultValue) {
    EnsureRead();
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    const std::string& stored = Detail::EntryType(*it);
    T value = defaultValue;
    SaveContext context(key);
    if (stored == SaveType<T>::Name && SaveType<T>::FromJson((*it)["value"], value, context)) return value;
    // A preference is a convenience: keep the file, report the key once, and let the caller's default
    // stand until the key is set again.
    if (reportedKeys_.insert(key).second) {
        std::string problem = stored == SaveType<T>::Name
                                  ? " that is not a valid " + stored
                                  : " of type " + stored + ", read as " + std::string(SaveType<T>::Name);
        Log::Error("preferences file " + path_.string() + " has key \"" + key + "\"" + problem +
                   "; using the default");
    }
    // Returns the caller's default rather than `value`, which a failed conversion may have changed
    // in part.
    return defaultValue;
}

// Replaces the whole entry, so a key may change its type. Problems met in the conversion are
// logged, but the entry is stored all the same.
template <class T>
void Preferences::Set(const std::string& key, const T& value) {
    EnsureRead();
    SaveContext context(key);
    entries_[key] = Detail::MakeEntry(SaveType<T>::Name, SaveType<T>::ToJson(value, context));
    for (const std::string& problem : context.Problems())
        Log::Warning(std::string(kWhat) + " " + path_.string() + ": " + problem);
    reportedKeys_.erase(key);
    dirty_ = true;
}

std::int32_t Preferences::GetInt(const std::string& key, std::int32_t defaultValue) {
    return Get<std::int32_t>(key, defaultValue);
}
void Preferences::SetInt(const std::string& key, std::int32_t value) {
    Set<std::int32_t>(key, value);
}
float Preferences::GetFloat(const std::string& key, float defaultValue) {
    return Get<float>(key, defaultValue);
}
void Preferences::SetFloat(const std::string& key, float value) {
    Set<float>(key, value);
}
std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(key, defaultValue);
}
void Preferences::SetString(const std::string& key, const std::string& value) {
    Set<std::string>(key, value);
}

bool Preferences::HasKey(const std::string& key) {
    EnsureRead();
    return entries_.contains(key);
}

void Preferences::DeleteKey(const std::string& key) {
    EnsureRead();
    // Deleting a key that is not there leaves nothing to save.
    if (entries_.erase(key) > 0) dirty_ = true;
    reportedKeys_.erase(key);
}

void Preferences::DeleteAll() {
    // Read first even here: an unreadable file must be moved aside, not overwritten by the next Save.
    EnsureRead();
    if (!entries_.empty()) dirty_ = true;
    entries_ = nlohmann::json::object();
    reportedKeys_.clear();
}

bool Preferences::Save() {
    // Without changes the disk is not touched, even if the file was never read.
    if (!dirty_) return true;
    // dirty_ stays set after a failed write, so the next Save() tries again.
    if (!Detail::WriteEntries(path_, kWhat, entries_, lastWriteFailed_)) return false;
    dirty_ = false;
    return true;
}

}  // namespace Engine
