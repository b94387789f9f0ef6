#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// The folder that holds the game's files (save file, preferences, publisher event log). Nothing here
// creates it: the first write does, so a run that writes nothing leaves no trace on disk.
class DataDir {
public:
    // Uses `path` from now on; an empty path goes back to the default.
    static void Set(const std::filesystem::path& path);
    // Forgets any Set() and goes back to the default.
    static void Reset();
    // The folder in use: the one given to Set(), else Default().
    static std::filesystem::path Get();
    // $XDG_DATA_HOME/tumblebot when that is set and not empty, else $HOME/.local/share/tumblebot.
    static std::filesystem::path Default();
    // A file inside the folder in use.
    static std::filesystem::path File(std::string_view name);
    // Changes whenever Set() or Reset() is called, so the default stores know to rebind.
    static std::uint64_t Generation();

    // Whether files can be written in `folder`: it is created if need be and a file is made and removed
    // in it; whatever was created for the check is removed again, so a run that writes nothing still
    // leaves no trace. The reason goes to `error` when not.
    static bool CheckWritable(const std::filesystem::path& folder, std::string* error = nullptr);

    // The stores' writes into the folder since it was last set: what tells a run that kept nothing.
    static void CountWrite(bool written);
    // Once the folder is known not to take files (and the player was told so), the stores' failed
    // writes are no longer reported one by one. Until the next Set() or Reset().
    static void MarkUnwritable();
    static bool KnownUnwritable();
    static std::uint64_t WritesDone();
    static std::uint64_t WritesFailed();
};

}  // namespace Engine
