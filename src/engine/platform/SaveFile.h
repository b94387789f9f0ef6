#pragma once

#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

// How a value type is kept in the save file: its stored name and its JSON form. FromJson gives nothing
// when the JSON does not hold a valid value of the type. Built in for bool, int32, int64, uint64, float,
// double and std::string; a game record declares itself with ENGINE_SAVE_TYPE (below).
template <class T>
struct SaveType;

namespace Detail {

template <class Float>
nlohmann::json FloatToJson(Float v) {
    // JSON has no NaN or infinity (the writer would turn them into null); keep them as text.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return v;
}

template <class Float>
std::optional<Float> FloatFromJson(const nlohmann::json& j) {
    if (j.is_number()) return static_cast<Float>(j.get<double>());
    if (!j.is_string()) return std::nullopt;
    const auto& text = j.get_ref<const std::string&>();
    if (text == "NaN") return std::numeric_limits<Float>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<Float>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<Float>::infinity();
    return std::nullopt;
}

template <class Int>
std::optional<Int> IntFromJson(const nlohmann::json& j) {
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return std::nullopt;
        return static_cast<Int>(v);
    }
    if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if constexpr (std::is_signed_v<Int>) {
            if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max())
                return std::nullopt;
        } else {
            if (v < 0) return std::nullopt;
        }
        return static_cast<Int>(v);
    }
    return std::nullopt;
}

// Files of the form {"key": {"type": "<name>", "value": <json>}, ...}, shared by the save file and the
// preferences store. A missing file reads as no entries. A file that cannot be read or is not of that
// form is logged in one error line naming `what` (e.g. "save file"), moved aside, and reads as no entries.
nlohmann::json ReadEntries(const std::filesystem::path& path, std::string_view what);
// Logs "<what> <path> <problem>; moved aside to ...; starting from defaults" and moves the file aside.
void RejectFile(const std::filesystem::path& path, std::string_view what, std::string_view problem);
bool WriteEntries(const std::filesystem::path& path, std::string_view what, const nlohmann::json& entries);
nlohmann::json MakeEntry(std::string_view typeName, nlohmann::json value);

}  // namespace Detail

template <>
struct SaveType<bool> {
    static constexpr std::string_view Name = "bool";
    static nlohmann::json ToJson(bool v) { return v; }
    static std::optional<bool> FromJson(const nlohmann::json& j) {
        if (!j.is_boolean()) return std::nullopt;
        return j.get<bool>();
    }
};

template <>
struct SaveType<std::int32_t> {
    static constexpr std::string_view Name = "int32";
    static nlohmann::json ToJson(std::int32_t v) { return v; }
    static std::optional<std::int32_t> FromJson(const nlohmann::json& j) {
        return Detail::IntFromJson<std::int32_t>(j);
    }
};

template <>
struct SaveType<std::int64_t> {
    static constexpr std::string_view Name = "int64";
    static nlohmann::json ToJson(std::int64_t v) { return v; }
    static std::optional<std::int64_t> FromJson(const nlohmann::json& j) {
        return Detail::IntFromJson<std::int64_t>(j);
    }
};

template <>
struct SaveType<std::uint64_t> {
    static constexpr std::string_view Name = "uint64";
    static nlohmann::json ToJson(std::uint64_t v) { return v; }
    static std::optional<std::uint64_t> FromJson(const nlohmann::json& j) {
        return Detail::IntFromJson<std::uint64_t>(j);
    }
};

template <>
struct SaveType<float> {
    static constexpr std::string_view Name = "float";
    static nlohmann::json ToJson(float v) { return Detail::FloatToJson(v); }
    static std::optional<float> FromJson(const nlohmann::json& j) { return Detail::FloatFromJson<float>(j); }
};

template <>
struct SaveType<double> {
    static constexpr std::string_view Name = "double";
    static nlohmann::json ToJson(double v) { return Detail::FloatToJson(v); }
    static std::optional<double> FromJson(const nlohmann::json& j) {
        return Detail::FloatFromJson<double>(j);
    }
};

template <>
struct SaveType<std::string> {
    static constexpr std::string_view Name = "string";
    static nlohmann::json ToJson(const std::string& v) { return v; }
    static std::optional<std::string> FromJson(const nlohmann::json& j) {
        if (!j.is_string()) return std::nullopt;
        return j.get<std::string>();
    }
};

// Records go through their to_json/from_json (e.g. NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE); a field that is
// missing or of the wrong kind makes FromJson give nothing instead of throwing.
template <class T>
struct JsonSaveType {
    static nlohmann::json ToJson(const T& v) { return nlohmann::json(v); }
    static std::optional<T> FromJson(const nlohmann::json& j) {
        try {
            return j.get<T>();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
};

// Declares a record type for the save file, at global scope, after its to_json/from_json:
//   ENGINE_SAVE_TYPE(PlayerProgress)                    stored under the name "PlayerProgress"
//   ENGINE_SAVE_TYPE_NAMED(Vorplex::SaveData, "SaveData")
#define ENGINE_SAVE_TYPE_NAMED(Type, TypeName)                   \
    template <>                                                  \
    struct Engine::SaveType<Type> : Engine::JsonSaveType<Type> { \
        static constexpr std::string_view Name = TypeName;       \
    }
#define ENGINE_SAVE_TYPE(Type) ENGINE_SAVE_TYPE_NAMED(Type, #Type)

// Typed values under text keys in one JSON file. The file is read on first use and rewritten atomically
// by every change; loading never writes. Stored data that does not fit (an unreadable file, a key of
// another type than asked for, a value that does not convert) is logged once, the file is moved aside
// and the store starts over from defaults: the game never crashes on it and nothing is deleted.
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
        return Store(key, SaveType<T>::Name, SaveType<T>::ToJson(value));
    }
    bool Save(const std::string& key, const char* value) { return Save<std::string>(key, value); }

    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    // Removes the file and forgets every key.
    void DeleteFile();

private:
    void Rebind(std::filesystem::path path);
    void EnsureRead();
    // The stored JSON value under `key` if it holds `typeName`; on another type, rejects the file.
    const nlohmann::json* Find(const std::string& key, std::string_view typeName);
    void Reject(const std::string& problem);
    bool Store(const std::string& key, std::string_view typeName, nlohmann::json value);

    std::filesystem::path path_;
    nlohmann::json entries_;
    bool read_ = false;
};

template <class T>
T SaveFile::Load(const std::string& key, const T& defaultValue) {
    const nlohmann::json* stored = Find(key, SaveType<T>::Name);
    if (!stored) return defaultValue;
    std::optional<T> value = SaveType<T>::FromJson(*stored);
    if (!value) {
        Reject("has key \"" + key + "\" that is not a valid " + std::string(SaveType<T>::Name));
        return defaultValue;
    }
    return std::move(*value);
}

}  // namespace Engine
