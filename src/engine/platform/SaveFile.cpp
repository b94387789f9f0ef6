#include "engine/platform/SaveFile.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataDir.h"

namespace Engine {
namespace Detail {
namespace {

std::string Label(const std::filesystem::path& path, std::string_view what) {
    return std::string(what) + " " + path.string();
}

}  // namespace

void RejectFile(const std::filesystem::path& path, std::string_view what, std::string_view problem) {
    std::string reason;
    std::optional<std::filesystem::path> aside = MoveAside(path, &reason);
    std::string line = Label(path, what) + " " + std::string(problem);
    if (aside)
        line += "; moved aside to " + aside->string();
    else
        line += "; could not move it aside (" + reason + ")";
    Log::Error(line + "; starting from defaults");
}

nlohmann::json ReadEntries(const std::filesystem::path& path, std::string_view what) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return nlohmann::json::object();

    auto reject = [&](const std::string& problem) {
        RejectFile(path, what, "is unreadable (" + problem + ")");
        return nlohmann::json::object();
    };
    std::string error;
    std::optional<std::string> content = ReadWholeFile(path, &error);
    if (!content) return reject(error);

    nlohmann::json entries;
    try {
        entries = nlohmann::json::parse(*content);
    } catch (const nlohmann::json::parse_error& e) {
        return reject("parse error at byte " + std::to_string(e.byte));
    }
    if (!entries.is_object()) return reject("the top level is not an object");
    for (const auto& [key, entry] : entries.items()) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string() ||
            !entry.contains("value"))
            return reject("entry \"" + key + "\" is not a {type, value} pair");
    }
    return entries;
}

bool WriteEntries(const std::filesystem::path& path, std::string_view what, const nlohmann::json& entries) {
    // Replace rather than throw on invalid UTF-8 in a text value: the file must always parse back.
    std::string text = entries.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    text.push_back('\n');
    std::string error;
    if (WriteFileAtomically(path, text, &error)) return true;
    Log::Error("cannot write " + Label(path, what) + ": " + error);
    return false;
}

nlohmann::json MakeEntry(std::string_view typeName, nlohmann::json value) {
    return nlohmann::json{{"type", typeName}, {"value", std::move(value)}};
}

}  // namespace Detail

namespace {

constexpr std::string_view kWhat = "save file";

struct DefaultSaveFile {
    SaveFile file{std::filesystem::path{}};
    std::uint64_t generation = 0;
    bool bound = false;
};

DefaultSaveFile& DefaultSlot() {
    static DefaultSaveFile slot;
    return slot;
}

}  // namespace

SaveFile::SaveFile(std::filesystem::path path) : path_(std::move(path)), entries_(nlohmann::json::object()) {}

SaveFile& SaveFile::Default() {
    DefaultSaveFile& slot = DefaultSlot();
    // Rebinding in place keeps references that callers hold valid.
    if (!slot.bound || slot.generation != DataDir::Generation()) {
        slot.file.Rebind(DataDir::File("save.json"));
        slot.generation = DataDir::Generation();
        slot.bound = true;
    }
    return slot.file;
}

void SaveFile::ResetDefault() {
    DefaultSlot().bound = false;
}

void SaveFile::Rebind(std::filesystem::path path) {
    path_ = std::move(path);
    entries_ = nlohmann::json::object();
    read_ = false;
}

void SaveFile::EnsureRead() {
    if (read_) return;
    entries_ = Detail::ReadEntries(path_, kWhat);
    read_ = true;
}

const nlohmann::json* SaveFile::Find(const std::string& key, std::string_view typeName) {
    EnsureRead();
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    const auto& stored = (*it)["type"].get_ref<const std::string&>();
    if (stored != typeName) {
        Reject("has key \"" + key + "\" of type " + stored + ", asked for " + std::string(typeName));
        return nullptr;
    }
    return &(*it)["value"];
}

void SaveFile::Reject(const std::string& problem) {
    Detail::RejectFile(path_, kWhat, problem);
    entries_ = nlohmann::json::object();
}

bool SaveFile::Store(const std::string& key, std::string_view typeName, nlohmann::json value) {
    EnsureRead();
    entries_[key] = Detail::MakeEntry(typeName, std::move(value));
    return Detail::WriteEntries(path_, kWhat, entries_);
}

bool SaveFile::HasKey(const std::string& key) {
    EnsureRead();
    return entries_.contains(key);
}

void SaveFile::DeleteKey(const std::string& key) {
    EnsureRead();
    if (entries_.erase(key) > 0) Detail::WriteEntries(path_, kWhat, entries_);
}

void SaveFile::DeleteFile() {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
    if (ec) Log::Error("cannot delete save file " + path_.string() + ": " + ec.message());
    entries_ = nlohmann::json::object();
    read_ = true;
}

}  // namespace Engine
