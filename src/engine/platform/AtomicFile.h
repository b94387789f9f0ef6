#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Replaces `path` with `content` so that a crash or power cut at any moment leaves either the old file or
// the new one: parent folders are created, the content goes to a temp file beside the target, which is
// synced and renamed over it, then the folder is synced. On failure the temp file is removed, the target
// is untouched, false is returned and the reason goes to `error`.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content,
                         std::string* error = nullptr);

// Renames a file that cannot be used to "<name>.corrupt-<UTC time>" (e.g. save.json.corrupt-
// 20261222T183501Z, then -1, -2 ... when that name is taken) so that nothing is ever deleted.
// Returns the new path, or nothing (with the reason in `error`) when the rename failed.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                               std::string* error = nullptr);
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                               std::chrono::system_clock::time_point now,
                                               std::string* error = nullptr);

// The whole file, or nothing (with the reason in `error`) when it is missing or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error = nullptr);
// As ReadWholeFile, for a stored file: nothing too when it is not a regular file (a FIFO is never waited
// on, a device never read) or is larger than maxBytes.
std::optional<std::string> ReadStoredFile(const std::filesystem::path& path, std::size_t maxBytes,
                                          std::string* error = nullptr);

// Removes the temp files WriteFileAtomically left beside `path` when its process was killed mid-write:
// those of our naming whose process is gone. Returns how many went.
int RemoveStaleTempFiles(const std::filesystem::path& path);
// The same for every file of the folder: at start-up, before anything is written there.
int RemoveStaleTempFilesIn(const std::filesystem::path& folder);

}  // namespace Engine
