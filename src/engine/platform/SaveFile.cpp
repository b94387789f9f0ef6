/*
 * Keeps typed values in one JSON object in memory and writes the whole object out when it changes.
 * The Detail functions do the file work and hold no state; SaveFile adds the path, the entries and
 * the flags that steer logging and rewriting. Keyed access passes through EnsureRead(), which
 * loads the file once. Damage found there, in Find() or in Load() goes to Unreadable(), which sets
 * the file aside and writes what is left. The order matters: entries must be read before a write,
 * because a write replaces the entire file.
 */
#include "engine/platform/SaveFile.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataDir.h"

namespace Engine {

// Compact text, cut after 40 bytes: a value of 100 bytes shows its first 40 and then "...".
// Invalid UTF-8 is replaced, so describing a damaged value cannot throw.
std::string DescribeStored(const nlohmann::json& value) {
    constexpr std::size_t kShown = 40;
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kShown) text = text.substr(0, kShown) + "...";
    return text;
}

namespace Detail {
namespace {

std::string Label(const std::filesystem::path& path, std::string_view what) {
    return std::string(what) + " " + path.string();
}

// The first few problems and how many more there are: a line for the log, not a report.
std::string Listed(const std::vector<std::string>& problems) {
    // With six problems the first four are listed, followed by "; and 2 more".
    constexpr std::size_t kListed = 4;
    std::string text;
    for (std::size_t i = 0; i < problems.size() && i < kListed; ++i) {
        if (i > 0) text += "; ";
        text += problems[i];
    }
    if (problems.size() > kListed) text += "; and " + std::to_string(problems.size() - kListed) + " more";
    return text;
}

// How deeply arrays and objects nest in a JSON text, counted up to `limit` + 1 and no further. Brackets
// inside strings do not count. The parser would build such a tree without complaint; writing it back
// (and tearing it down) recurses once per level.
int Nesting(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // With a limit of 64 the scan stops at the 65th open bracket and returns 65, which the
            // caller sees as over the limit.
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            // Stray closing brackets can take the depth below zero and hide later nesting, but
            // such text is not JSON and the parser then rejects it.
            --depth;
        }
    }
    return deepest;
}

// Moves the file first and logs second, so that the one error line can say where it went or why it
// stayed.
void RejectFile(const std::filesystem::path& path, std::string_view what, const std::string& problem) {
    std::string reason;
    std::optional<std::filesystem::path> aside = MoveAside(path, &reason);
    std::string line = Label(path, what) + " is unreadable (" + problem + ")";
    if (aside)
        line += "; moved aside to " + aside->string();
    else
        line += "; could not move it aside (" + reason + ")";
    Log::Error(line + "; starting from defaults");
}

}  // namespace

StoredEntries ReadEntries(const std::filesystem::path& path, std::string_view what) {
    StoredEntries read;
    RemoveStaleTempFiles(path);
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and goes on to be
    // read, not taken for a missing file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return read;

    auto reject = [&](const std::string& problem) {
        RejectFile(path, what, problem);
        return StoredEntries{};
    };
    std::string error;
    std::optional<std::string> content = ReadStoredFile(path, StoredFileLimits::kMaxFileBytes, &error);
    if (!content) return reject(error);
    if (Nesting(*content, StoredFileLimits::kMaxNesting) > StoredFileLimits::kMaxNesting)
        return reject("nested more than " + std::to_string(StoredFileLimits::kMaxNesting) + " deep");

    nlohmann::json entries;
    // parse_error derives from json::exception, so its handler has to come first; it carries the
    // byte position.
    try {
        entries = nlohmann::json::parse(*content);
    } catch (const nlohmann::json::parse_error& e) {
        return reject("parse error at byte " + std::to_string(e.byte));
    } catch (const nlohmann::json::exception& e) {
        // A number beyond what a double holds (1e309) and the like.
        return reject(std::string("not readable JSON: ") + e.what());
    }
    if (!entries.is_object()) return reject("the top level is not an object");

    std::vector<std::pair<std::size_t, std::string>> sizes;
    std::size_t total = 0;
    // The loop header has no increment: erase() already returns the next entry, and only a kept
    // entry steps forward at the end.
    for (auto it = entries.begin(); it != entries.end();) {
        const nlohmann::json& entry = it.value();
        // The order of the tests matters: operator[] on a const object needs the key to exist, so
        // contains() comes before it. EntryType() later relies on this check.
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string() ||
            !entry.contains("value")) {
            read.problems.push_back(it.key() + " is not a {type, value} pair");
            it = entries.erase(it);
            continue;
        }
        // Measured in the compact form that EntriesText() writes, so indentation in the file does
        // not count against an entry.
        const std::size_t size = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).size();
        if (size > StoredFileLimits::kMaxEntryBytes) {
            read.problems.push_back(it.key() + " is larger than " +
                                    std::to_string(StoredFileLimits::kMaxEntryBytes) + " bytes");
            it = entries.erase(it);
            continue;
        }
        // The key is copied, because the loop below erases entries by it after this iteration is
        // over.
        sizes.emplace_back(size, it.key());
        total += size;
        ++it;
    }
    // Within the bound of what is kept, the largest entries going first.
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    // Five entries of 900,000 bytes make 4,500,000, over the 4,194,304 allowed; dropping one
    // leaves 3,600,000 and the loop stops. Equal sizes go in descending key order.
    for (const auto& [size, key] : sizes) {
        if (total <= StoredFileLimits::kMaxKeptBytes) break;
        read.problems.push_back(key + " does not fit in the " +
                                std::to_string(StoredFileLimits::kMaxKeptBytes) + " bytes kept");
        entries.erase(key);
        total -= size;
    }
    read.entries = std::move(entries);
    return read;
}

bool SetAside(const std::filesystem::path& path, std::string_view what,
              const std::vector<std::string>& problems, std::string_view kept) {
    std::error_code ec;
    const bool there = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    std::string reason;
    // When nothing is at the path, neither ending below is added to the line and the result is
    // true: there is no file that a write could replace.
    std::optional<std::filesystem::path> aside = there ? MoveAside(path, &reason) : std::nullopt;
    std::string line = Label(path, what) + " has values that cannot be read (" + Listed(problems) + ")";
    if (aside)
        line += "; moved aside to " + aside->string();
    else if (there)
        line += "; could not move it aside (" + reason + ")";
    Log::Error(line + "; " + std::string(kept));
    return aside || !there;
}

void LogUnreadable(const std::filesystem::path& path, std::string_view what,
                   const std::vector<std::string>& problems) {
    Log::Warning(Label(path, what) + " has more values that cannot be read (" + Listed(problems) +
                 "); they start from defaults");
}

// One int32 entry "a" holding 7 gives the line "a": {"type":"int32","value":7}, indented by two
// spaces between the braces. Keys are dumped as JSON strings too, which escapes quotes and control
// characters in them.
std::string EntriesText(const nlohmann::json& entries) {
    constexpr auto kReplace = nlohmann::json::error_handler_t::replace;
    // Replace rather than throw on invalid UTF-8 in a text value: the file must always parse back.
    std::string text = "{";
    bool first = true;
    for (const auto& [key, entry] : entries.items()) {
        text += first ? "\n  " : ",\n  ";
        first = false;
        text += nlohmann::json(key).dump(-1, ' ', false, kReplace);
        text += ": ";
        text += entry.dump(-1, ' ', false, kReplace);
    }
    // No entries at all give "{}" and a newline, which reads back as an empty object.
    text += first ? "}\n" : "\n}\n";
    return text;
}

// The caller keeps lastWriteFailed between calls. Two failures and then a success log at most one
// error, nothing, and one "written again" line.
bool WriteEntries(const std::filesystem::path& path, std::string_view what, const nlohmann::json& entries,
                  bool& lastWriteFailed) {
    std::string error;
    const bool written = WriteFileAtomically(path, EntriesText(entries), &error);
    DataDir::CountWrite(written);
    // Said once, not at every save: a folder that cannot be written stays so.
    if (!written && !lastWriteFailed && !DataDir::KnownUnwritable())
        Log::Error("cannot write " + Label(path, what) + ": " + error);
    if (written && lastWriteFailed) Log::Info(Label(path, what) + " is written again");
    // Updated last, since both tests above need the result of the previous write. It is set even
    // when the error line was held back.
    lastWriteFailed = !written;
    return written;
}

nlohmann::json MakeEntry(std::string_view typeName, nlohmann::json value) {
    // A braced list becomes a JSON object only because each element is a pair that starts with a
    // string; otherwise it would become an array.
    return nlohmann::json{{"type", typeName}, {"value", std::move(value)}};
}

// The reference points into the entry and ends with it. The entry must come from ReadEntries() or
// MakeEntry(), which both make sure of a text "type".
const std::string& EntryType(const nlohmann::json& entry) {
    return entry["type"].get_ref<const std::string&>();
}

}  // namespace Detail

namespace {

constexpr std::string_view kWhat = "save file";

// The file has an empty path until Default() binds it; generation remembers which data dir state
// that binding belongs to.
struct DefaultSaveFile {
    SaveFile file{std::filesystem::path{}};
    std::uint64_t generation = 0;
    bool bound = false;
};

DefaultSaveFile& DefaultSlot() {
    // Built at the first call, so it is ready even for code that runs during static
    // initialization.
    static DefaultSaveFile slot;
    return slot;
}

}  // namespace

// Starts as an object because a default json is null, on which erase() by key throws. The disk is
// not touched here.
SaveFile::SaveFile(std::filesystem::path path) : path_(std::move(path)), entries_(nlohmann::json::object()) {}

SaveFile& SaveFile::Default() {
    // A reference held across a change of the data dir moves to the new file only when Default()
    // is called again.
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
    // Only the flag is cleared; a held reference goes on with the old entries until the next
    // Default() rebinds the store.
    DefaultSlot().bound = false;
}

// Everything known about the old file is dropped, so the new one is read afresh and gets its own
// error line and move aside. State added to the class that belongs to one file has to be reset
// here too.
void SaveFile::Rebind(std::filesystem::path path) {
    path_ = std::move(path);
    entries_ = nlohmann::json::object();
    read_ = false;
    setAside_ = false;
    mayRewrite_ = false;
    lastWriteFailed_ = false;
}

void SaveFile::EnsureRead() {
    if (read_) return;
    // A missing or rejected file counts as read as well, so the disk is not looked at again until
    // Rebind().
    read_ = true;
    Detail::StoredEntries read = Detail::ReadEntries(path_, kWhat);
    // Assigned before Unreadable(), which may write entries_ back at once; the other way round it
    // would write an empty store.
    entries_ = std::move(read.entries);
    if (!read.problems.empty()) Unreadable(read.problems);
}

// Types must match exactly, without conversion: a key saved as int32 and loaded as int64 is
// dropped and the caller gets its default. The returned pointer leads into entries_ and holds only
// until that entry is replaced or erased.
const nlohmann::json* SaveFile::Find(const std::string& key, std::string_view typeName) {
    EnsureRead();
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    const std::string& stored = Detail::EntryType(*it);
    if (stored != typeName) {
        // Built before the erase, because stored refers to text inside the entry that is about to
        // go.
        const std::string problem =
            key + " is stored as a " + stored + ", read as a " + std::string(typeName);
        entries_.erase(it);
        Unreadable({problem});
        return nullptr;
    }
    return &(*it)["value"];
}

// Callers first erase or replace the bad entry in entries_, since the write below puts out
// whatever memory holds.
void SaveFile::Unreadable(const std::vector<std::string>& problems) {
    // Keys are read one by one, so a second damaged key may turn up after the file went aside: the one
    // error line was said, this one is a warning.
    if (setAside_) {
        Detail::LogUnreadable(path_, kWhat, problems);
    } else {
        setAside_ = true;
        mayRewrite_ = Detail::SetAside(path_, kWhat, problems,
                                       "what can be read is kept, the rest starts from defaults");
    }
    // Written again at once, so that a crash before the next save does not cost what was read; but
    // never over a file that could not be moved aside.
    if (mayRewrite_) Write();
}

// Changes memory only and does not read the file; Load() and Store() have made sure of that before
// they call it.
void SaveFile::Keep(const std::string& key, std::string_view typeName, nlohmann::json value) {
    entries_[key] = Detail::MakeEntry(typeName, std::move(value));
}

bool SaveFile::Store(const std::string& key, std::string_view typeName, nlohmann::json value,
                     const std::vector<std::string>& problems) {
    // Without this, a save before the first load would write a file with this key alone and lose
    // the others.
    EnsureRead();
    // These come from turning the value into JSON, such as a NaN stored as 0; they are logged but
    // do not stop the save.
    for (const std::string& problem : problems)
        Log::Warning(std::string(kWhat) + " " + path_.string() + ": " + problem);
    Keep(key, typeName, std::move(value));
    return Write();
}

bool SaveFile::Write() {
    return Detail::WriteEntries(path_, kWhat, entries_, lastWriteFailed_);
}

bool SaveFile::HasKey(const std::string& key) {
    EnsureRead();
    return entries_.contains(key);
}

void SaveFile::DeleteKey(const std::string& key) {
    EnsureRead();
    // Deleting a key that is not stored leaves the file untouched.
    if (entries_.erase(key) > 0) Write();
}

void SaveFile::DeleteFile() {
    std::error_code ec;
    // Removing a file that does not exist sets no error, so nothing is logged for it.
    std::filesystem::remove(path_, ec);
    if (ec) Log::Error("cannot delete save file " + path_.string() + ": " + ec.message());
    entries_ = nlohmann::json::object();
    // The empty store counts as read, so the next access does not load the file again, even if the
    // removal failed.
    read_ = true;
}

}  // namespace Engine
