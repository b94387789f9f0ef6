#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// Limits of the files the stores keep. A file beyond them (or one that is not a regular file) is set
// aside as unreadable: far above any real save, they keep an edited or damaged file from stalling or
// crashing every start and every save.
struct StoredFileLimits {
    // Bytes of the file on disk.
    static constexpr std::size_t kMaxFileBytes = 8u << 20;
    // Bytes of all the entries together and of any one entry, as they are written back: keys a build
    // does not know are kept, but only within these.
    static constexpr std::size_t kMaxKeptBytes = 4u << 20;
    static constexpr std::size_t kMaxEntryBytes = 1u << 20;
    // Arrays and objects inside one another.
    static constexpr int kMaxNesting = 64;
};

// Where a stored value sits in its file ("progress", "progress.GoldAmount",
// "AssemblingSaveData.boughtItemsData.3.itemsOnTheGrid[1]") and what of it could not be read or written.
class SaveContext {
public:
    explicit SaveContext(std::string place) : place_(std::move(place)) {}

    const std::string& Place() const { return place_; }
    // Adds "<place> <problem>".
    void Problem(std::string_view problem) { problems_.push_back(place_ + " " + std::string(problem)); }
    const std::vector<std::string>& Problems() const { return problems_; }

    // Runs `body` with `.name` (or `[index]`) added to the place.
    template <class F>
    void InField(std::string_view name, F&& body) {
        Nested(std::string(".").append(name), body);
    }
    template <class F>
    void InElement(std::size_t index, F&& body) {
        Nested("[" + std::to_string(index) + "]", body);
    }

private:
    template <class F>
    void Nested(const std::string& part, F& body) {
        const std::size_t size = place_.size();
        place_ += part;
        body();
        place_.resize(size);
    }

    std::string place_;
    std::vector<std::string> problems_;
};

// A short text of a stored value for a log line.
std::string DescribeStored(const nlohmann::json& value);

// How a value type is kept in the save file: its stored name and its JSON form.
//   static nlohmann::json ToJson(const T&, SaveContext&);
//   static bool FromJson(const nlohmann::json&, T& value, SaveContext&);
// FromJson is false when the JSON holds no T at all (another kind, a number outside the type's range)
// and leaves `value` as it was; a record reads what it can of itself and reports the rest to the
// context. Built in for bool, int32, int64, uint64, float, double, std::string, and (as parts of
// records) std::vector and std::map with int keys; a game record declares itself with
// ENGINE_SAVE_RECORD (below).
template <class T>
struct SaveType;

namespace Detail {

template <class Float>
nlohmann::json FloatToJson(Float v, SaveContext& context) {
    // JSON has no NaN or infinity (the writer would turn them into null, which reads back as nothing).
    if (std::isfinite(v)) return v;
    context.Problem("is not a finite number; stored as 0");
    return Float(0);
}

template <class Float>
bool FloatFromJson(const nlohmann::json& j, Float& value) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    // Beyond the type's range would turn into infinity.
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<Float>::max())) return false;
    value = static_cast<Float>(v);
    return true;
}

template <class Int>
bool IntFromJson(const nlohmann::json& j, Int& value) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return false;
        value = static_cast<Int>(v);
        return true;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if constexpr (std::is_signed_v<Int>) {
            if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) return false;
        } else {
            if (v < 0) return false;
        }
        value = static_cast<Int>(v);
        return true;
    }
    return false;
}

template <class T>
std::string_view KindName() {
    if constexpr (requires { SaveType<T>::Name; })
        return SaveType<T>::Name;
    else
        return "value";
}

// Reads `json` as a T into `value`; an unreadable value is reported (once, here) and leaves `value`.
template <class T>
bool ReadValue(const nlohmann::json& json, T& value, SaveContext& context) {
    if (SaveType<T>::FromJson(json, value, context)) return true;
    context.Problem("= " + DescribeStored(json) + " is not a valid " + std::string(KindName<T>()));
    return false;
}

// The files' form, {"key": {"type": "<name>", "value": <json>}, ...}, shared by the save file and the
// preferences store.
struct StoredEntries {
    nlohmann::json entries = nlohmann::json::object();
    // What could not be read: entries that are no {type, value} pair, entries beyond the size limits.
    std::vector<std::string> problems;
};

// Reads the file at `path`. A missing file reads as no entries. A file that cannot be read at all (not a
// regular file, too large or too deeply nested, not JSON, not an object) is logged in one error line
// naming `what` (e.g. "save file"), moved aside, and reads as no entries. Entries that cannot be read
// are left out and listed in `problems`; the caller sets the file aside for them (SetAside). Stale
// temp files of our own naming beside the file are removed first.
StoredEntries ReadEntries(const std::filesystem::path& path, std::string_view what);
// Moves the file aside as it is now (nothing is deleted) and logs one error line listing the problems;
// `kept` tells what the store does instead. True when no file is left at `path`.
bool SetAside(const std::filesystem::path& path, std::string_view what,
              const std::vector<std::string>& problems, std::string_view kept);
// Logs the problems as a warning without moving anything (the file was set aside already).
void LogUnreadable(const std::filesystem::path& path, std::string_view what,
                   const std::vector<std::string>& problems);
// One entry a line, each in compact form: a rewrite is never much larger than what was read.
std::string EntriesText(const nlohmann::json& entries);
bool WriteEntries(const std::filesystem::path& path, std::string_view what, const nlohmann::json& entries,
                  bool& lastWriteFailed);
nlohmann::json MakeEntry(std::string_view typeName, nlohmann::json value);
// The stored type name of an entry, which ReadEntries made sure is there.
const std::string& EntryType(const nlohmann::json& entry);

}  // namespace Detail

template <>
struct SaveType<bool> {
    static constexpr std::string_view Name = "bool";
    static nlohmann::json ToJson(bool v, SaveContext&) { return v; }
    static bool FromJson(const nlohmann::json& j, bool& value, SaveContext&) {
        if (!j.is_boolean()) return false;
        value = j.get<bool>();
        return true;
    }
};

template <class Int, const char* TypeName>
struct IntSaveType {
    static constexpr std::string_view Name = TypeName;
    static nlohmann::json ToJson(Int v, SaveContext&) { return v; }
    static bool FromJson(const nlohmann::json& j, Int& value, SaveContext&) {
        return Detail::IntFromJson<Int>(j, value);
    }
};

inline constexpr char kInt32Name[] = "int32";
inline constexpr char kInt64Name[] = "int64";
inline constexpr char kUint64Name[] = "uint64";
template <>
struct SaveType<std::int32_t> : IntSaveType<std::int32_t, kInt32Name> {};
template <>
struct SaveType<std::int64_t> : IntSaveType<std::int64_t, kInt64Name> {};
template <>
struct SaveType<std::uint64_t> : IntSaveType<std::uint64_t, kUint64Name> {};

// Finite numbers only: NaN and infinity are never written, and read back as unreadable.
template <>
struct SaveType<float> {
    static constexpr std::string_view Name = "float";
    static nlohmann::json ToJson(float v, SaveContext& c) { return Detail::FloatToJson(v, c); }
    static bool FromJson(const nlohmann::json& j, float& value, SaveContext&) {
        return Detail::FloatFromJson(j, value);
    }
};

template <>
struct SaveType<double> {
    static constexpr std::string_view Name = "double";
    static nlohmann::json ToJson(double v, SaveContext& c) { return Detail::FloatToJson(v, c); }
    static bool FromJson(const nlohmann::json& j, double& value, SaveContext&) {
        return Detail::FloatFromJson(j, value);
    }
};

template <>
struct SaveType<std::string> {
    static constexpr std::string_view Name = "string";
    static nlohmann::json ToJson(const std::string& v, SaveContext&) { return v; }
    static bool FromJson(const nlohmann::json& j, std::string& value, SaveContext&) {
        if (!j.is_string()) return false;
        value = j.get<std::string>();
        return true;
    }
};

// A list: an element that cannot be read is left out (reported), unless the field says what it stands
// for instead (SaveFieldOptions::unreadableElement).
template <class E>
struct SaveType<std::vector<E>> {
    static constexpr std::string_view Name = "list";
    static nlohmann::json ToJson(const std::vector<E>& list, SaveContext& context) {
        nlohmann::json out = nlohmann::json::array();
        for (std::size_t i = 0; i < list.size(); ++i)
            context.InElement(i, [&] { out.push_back(SaveType<E>::ToJson(list[i], context)); });
        return out;
    }
    static bool FromJson(const nlohmann::json& j, std::vector<E>& list, SaveContext& context,
                         const std::optional<E>& unreadableElement = std::nullopt) {
        if (!j.is_array()) return false;
        std::vector<E> read;
        read.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            context.InElement(i, [&] {
                E element{};
                if (Detail::ReadValue(j[i], element, context))
                    read.push_back(std::move(element));
                else if (unreadableElement)
                    read.push_back(*unreadableElement);
            });
        }
        list = std::move(read);
        return true;
    }
};

// A map with int keys, stored as an object with the keys in decimal. An entry whose key or value cannot
// be read is left out (reported).
template <class V>
struct SaveType<std::map<int, V>> {
    static constexpr std::string_view Name = "map";
    static nlohmann::json ToJson(const std::map<int, V>& map, SaveContext& context) {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [key, value] : map) {
            const std::string name = std::to_string(key);
            context.InField(name, [&] { out[name] = SaveType<V>::ToJson(value, context); });
        }
        return out;
    }
    static bool FromJson(const nlohmann::json& j, std::map<int, V>& map, SaveContext& context) {
        if (!j.is_object()) return false;
        std::map<int, V> read;
        for (const auto& [name, stored] : j.items()) {
            context.InField(name, [&] {
                int key = 0;
                const char* end = name.data() + name.size();
                const auto [last, error] = std::from_chars(name.data(), end, key);
                // Only the form written: "07" or "+7" would be read as the key "7" and written back as it.
                if (name.empty() || error != std::errc() || last != end || std::to_string(key) != name) {
                    context.Problem("is not a whole number key");
                    return;
                }
                V value{};
                if (Detail::ReadValue(stored, value, context)) read[key] = std::move(value);
            });
        }
        map = std::move(read);
        return true;
    }
};

// What a record says about one of its fields besides its name.
template <class V>
struct SaveFieldOptions {
    // For numbers: a stored value outside [min, max] is unreadable.
    std::optional<V> min = std::nullopt;
    std::optional<V> max = std::nullopt;
};

template <class E>
struct SaveListOptions {
    // What an element that cannot be read stands for, instead of being left out.
    std::optional<E> unreadableElement = std::nullopt;
};

// Reads a record's fields out of its JSON object: a missing field keeps the value it has (a new record's
// value, so a later build may add fields without rejecting older saves); a field that cannot be read
// keeps it too and is reported.
class SaveFieldReader {
public:
    SaveFieldReader(const nlohmann::json& object, SaveContext& context)
        : object_(object), context_(context) {}

    template <class V>
    void operator()(std::string_view name, V& value, const SaveFieldOptions<V>& options = {}) {
        const auto it = object_.find(name);
        if (it == object_.end()) return;
        context_.InField(name, [&] {
            V read = value;
            if (!Detail::ReadValue(*it, read, context_)) return;
            if constexpr (std::totally_ordered<V>) {
                if ((options.min && read < *options.min) || (options.max && *options.max < read)) {
                    context_.Problem("= " + DescribeStored(*it) + " is out of its range");
                    return;
                }
            }
            value = std::move(read);
        });
    }

    template <class E>
    void operator()(std::string_view name, std::vector<E>& list, const SaveListOptions<E>& options) {
        const auto it = object_.find(name);
        if (it == object_.end()) return;
        context_.InField(name, [&] {
            if (!SaveType<std::vector<E>>::FromJson(*it, list, context_, options.unreadableElement))
                context_.Problem("= " + DescribeStored(*it) + " is not a list");
        });
    }

private:
    const nlohmann::json& object_;
    SaveContext& context_;
};

class SaveFieldWriter {
public:
    SaveFieldWriter(nlohmann::json& object, SaveContext& context) : object_(object), context_(context) {}

    template <class V, class Options = SaveFieldOptions<V>>
    void operator()(std::string_view name, const V& value, const Options& = {}) {
        context_.InField(name, [&] { object_[std::string(name)] = SaveType<V>::ToJson(value, context_); });
    }

private:
    nlohmann::json& object_;
    SaveContext& context_;
};

// A record read and written field by field through its static SaveFields(self, fields), which names
// every field once for both directions:
//   template <class Self, class Fields>
//   static void SaveFields(Self& self, Fields& fields) {
//       fields("CurrentLevelNumber", self.CurrentLevelNumber, Engine::SaveFieldOptions<int>{.min = 1});
//   }
template <class T>
struct RecordSaveType {
    static nlohmann::json ToJson(const T& value, SaveContext& context) {
        nlohmann::json object = nlohmann::json::object();
        SaveFieldWriter writer(object, context);
        T::SaveFields(value, writer);
        return object;
    }
    static bool FromJson(const nlohmann::json& j, T& value, SaveContext& context) {
        if (!j.is_object()) return false;
        SaveFieldReader reader(j, context);
        T::SaveFields(value, reader);
        return true;
    }
};

// Records with nlohmann's to_json/from_json (e.g. NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE) are read whole or
// not at all: a field that is missing or of the wrong kind makes the whole value unreadable.
template <class T>
struct JsonSaveType {
    static nlohmann::json ToJson(const T& v, SaveContext&) { return nlohmann::json(v); }
    static bool FromJson(const nlohmann::json& j, T& value, SaveContext&) {
        try {
            value = j.get<T>();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
};

// Declare a record type for the save file, at global scope:
//   ENGINE_SAVE_RECORD(Vorplex::PlayerProgress, "PlayerProgress")     field by field (SaveFields)
//   ENGINE_SAVE_TYPE(TestProgress)                                     whole, through to_json/from_json
#define ENGINE_SAVE_RECORD(Type, TypeName)                         \
    template <>                                                    \
    struct Engine::SaveType<Type> : Engine::RecordSaveType<Type> { \
        static constexpr std::string_view Name = TypeName;         \
    }
#define ENGINE_SAVE_TYPE_NAMED(Type, TypeName)                   \
    template <>                                                  \
    struct Engine::SaveType<Type> : Engine::JsonSaveType<Type> { \
        static constexpr std::string_view Name = TypeName;       \
    }
#define ENGINE_SAVE_TYPE(Type) ENGINE_SAVE_TYPE_NAMED(Type, #Type)

// Typed values under text keys in one JSON file. The file is read on first use and rewritten atomically
// by every change. Nothing stored ever stops the game or is deleted: a file that cannot be read at all
// is moved aside and the store starts empty; a key or a field that cannot be read (another type than
// asked for, another kind, a number outside its range) starts from its default while everything else
// is read, and the file as it was is moved aside (once, with one error line) and written again at once
// with what could be read.
class SaveFile {
public:
    explicit SaveFile(std::filesystem::path path);

    // The game's one save file, DataDir::File("save.json"). Bound on first use and again after the data
    // dir changes, so DataDir::Set before the first load takes effect.
    static SaveFile& Default();
    // Makes Default() forget what it read; the next use reads the file again.
    static void ResetDefault();

    const std::filesystem::path& Path() const { return path_; }

    template <class T>
    T Load(const std::string& key, const T& defaultValue);
    std::string Load(const std::string& key, const char* defaultValue) {
        return Load<std::string>(key, defaultValue);
    }

    // Stores `value` under `key` with its type, replacing what was there, and writes the file at once.
    // Returns false (after an error line) when the file could not be written; memory keeps the value.
    template <class T>
    bool Save(const std::string& key, const T& value) {
        SaveContext context(key);
        nlohmann::json json = SaveType<T>::ToJson(value, context);
        return Store(key, SaveType<T>::Name, std::move(json), context.Problems());
    }
    bool Save(const std::string& key, const char* value) { return Save<std::string>(key, value); }

    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    // Removes the file and forgets every key.
    void DeleteFile();

private:
    void Rebind(std::filesystem::path path);
    void EnsureRead();
    // The stored JSON under `key` if it holds `typeName`; on another type the key is unreadable.
    const nlohmann::json* Find(const std::string& key, std::string_view typeName);
    // Sets the file aside for what could not be read, then writes back what is kept.
    void Unreadable(const std::vector<std::string>& problems);
    // Replaces the stored value of a key with what was read of it.
    void Keep(const std::string& key, std::string_view typeName, nlohmann::json value);
    bool Store(const std::string& key, std::string_view typeName, nlohmann::json value,
               const std::vector<std::string>& problems);
    bool Write();

    std::filesystem::path path_;
    nlohmann::json entries_;
    bool read_ = false;
    bool setAside_ = false;
    bool mayRewrite_ = false;
    bool lastWriteFailed_ = false;
};

template <class T>
T SaveFile::Load(const std::string& key, const T& defaultValue) {
    const nlohmann::json* stored = Find(key, SaveType<T>::Name);
    if (!stored) return defaultValue;
    SaveContext context(key);
    T value = defaultValue;
    if (!Detail::ReadValue(*stored, value, context)) {
        entries_.erase(key);
        Unreadable(context.Problems());
        return defaultValue;
    }
    if (!context.Problems().empty()) {
        // What memory holds now is what the file keeps from now on.
        SaveContext rewrite(key);
        Keep(key, SaveType<T>::Name, SaveType<T>::ToJson(value, rewrite));
        Unreadable(context.Problems());
    }
    return value;
}

}  // namespace Engine
