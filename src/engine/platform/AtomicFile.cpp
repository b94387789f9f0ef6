/*
 * Writes files by way of a synced temp file and a rename, reads them back whole with an optional
 * size limit, renames unusable ones aside and clears out temp files left by dead processes. The
 * writer and the cleaner share one naming scheme, built in OpenTemp and parsed in RemoveStale and
 * IsStaleTail, so a change to one needs the same change in the other. Failures come back as return
 * values, with text passed through SetError when the caller gave a string for it.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <string_view>
#include <system_error>

namespace Engine {
namespace {

std::string ErrnoText(int code) {
    return std::error_code(code, std::generic_category()).message();
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

bool WriteAll(int fd, std::string_view content) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            // A signal arrived before anything was written, so the same bytes are tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take fewer bytes than asked. Of 10 bytes with 4 taken, the next round starts
        // at offset 4 with 6 left.
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

constexpr std::string_view kTempInfix = ".tmp-";

// Opens a fresh temp file beside `path`, "<name>.tmp-<pid>-<n>"; O_EXCL so two writers never share one.
int OpenTemp(const std::filesystem::path& path, std::filesystem::path& temp) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Starts from the plain path on each attempt, or the suffixes would pile up. For save.json
        // in process 1234 the tries are save.json.tmp-1234-1, then save.json.tmp-1234-2.
        temp = path;
        temp += std::string(kTempInfix) + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // A taken name is the one failure that another number can cure. Others, such as a missing
        // permission, go straight back with errno intact for the caller's message.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

void SyncFolder(const std::filesystem::path& folder) {
    // Makes the rename itself durable. Some file systems refuse to sync a folder; the file is in place
    // by now, so that is not worth failing the write for.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content, std::string* error) {
    const std::filesystem::path folder = path.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            SetError(error, "cannot create folder " + folder.string() + ": " + ec.message());
            return false;
        }
    }
    std::filesystem::path temp;
    int fd = OpenTemp(path, temp);
    if (fd < 0) {
        SetError(error, "cannot create a temp file beside " + path.string() + ": " + ErrnoText(errno));
        return false;
    }
    auto fail = [&](const char* step) {
        // Saved first, because close and unlink may overwrite errno before the message is made.
        int code = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        SetError(error, std::string("cannot ") + step + " " + path.string() + ": " + ErrnoText(code));
        return false;
    };
    if (!WriteAll(fd, content)) return fail("write");
    // The content must reach the disk before the rename. In the other order, a power cut could
    // leave the target's name on a file whose data was not yet stored.
    if (::fsync(fd) != 0) return fail("sync");
    int closed = ::close(fd);
    // The descriptor is given up even if close reported an error, so fail must not close that
    // number again: it could by then belong to another file.
    fd = -1;
    if (closed != 0) return fail("write");
    // The temp file lies in the target's own folder, which lets rename swap it in as one step;
    // rename does not work across file systems.
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("replace");
    SyncFolder(folder);
    return true;
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string* error) {
    return MoveAside(path, std::chrono::system_clock::now(), error);
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                               std::chrono::system_clock::time_point now,
                                               std::string* error) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);

    std::filesystem::path base = path;
    base += std::string(".corrupt-") + stamp;
    std::filesystem::path target = base;
    // Tries the bare stamped name first, then appends -1, -2 and so on to base rather than to the
    // last target. If the status of a name cannot be read, it counts as free, which ends the loop
    // and leaves the outcome to rename.
    for (int n = 1;; ++n) {
        std::error_code ec;
        // symlink_status: a dangling link under that name still counts as taken.
        if (!std::filesystem::exists(std::filesystem::symlink_status(target, ec))) break;
        target = base;
        target += "-" + std::to_string(n);
    }
    if (::rename(path.c_str(), target.c_str()) != 0) {
        SetError(error, "cannot rename " + path.string() + ": " + ErrnoText(errno));
        return std::nullopt;
    }
    return target;
}

namespace {

std::optional<std::string> ReadAll(int fd, std::size_t maxBytes, std::string* error) {
    std::string content;
    char buffer[16384];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            SetError(error, ErrnoText(errno));
            return std::nullopt;
        }
        if (got == 0) break;
        // The limit is checked after each chunk, so content can pass maxBytes by at most one
        // buffer, 16384 bytes, before the read is given up.
        content.append(buffer, static_cast<std::size_t>(got));
        // It may have grown since it was looked at.
        if (content.size() > maxBytes) {
            SetError(error, "larger than " + std::to_string(maxBytes) + " bytes");
            return std::nullopt;
        }
    }
    return content;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, ErrnoText(errno));
        return std::nullopt;
    }
    // The largest possible string size as limit means that the size check in ReadAll does not
    // trip.
    std::optional<std::string> content = ReadAll(fd, std::string().max_size(), error);
    ::close(fd);
    return content;
}

std::optional<std::string> ReadStoredFile(const std::filesystem::path& path, std::size_t maxBytes,
                                          std::string* error) {
    // Non-blocking, so that opening a FIFO does not wait for a writer that never comes.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        SetError(error, ErrnoText(errno));
        return std::nullopt;
    }
    struct stat info {};
    std::optional<std::string> content;
    // Asks about the open descriptor rather than the path, so the type and size belong to the very
    // file that is then read, even if the name is replaced meanwhile.
    if (::fstat(fd, &info) != 0)
        SetError(error, ErrnoText(errno));
    else if (!S_ISREG(info.st_mode))
        SetError(error, "not a regular file");
    else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        SetError(error, "larger than " + std::to_string(maxBytes) + " bytes");
    else
        content = ReadAll(fd, maxBytes, error);
    ::close(fd);
    return content;
}

namespace {

// Whether `tail` ("<pid>-<n>") names a temp file of a writer that is gone. Nothing of another naming is
// ours to remove.
bool IsStaleTail(std::string_view tail) {
    const char* first = tail.data();
    const char* end = tail.data() + tail.size();
    long pid = 0;
    unsigned long n = 0;
    auto [afterPid, pidError] = std::from_chars(first, end, pid);
    // In "1234-7" the pid parse stops at the dash. Zero and negative pids are refused because kill
    // would take them as process groups.
    if (pidError != std::errc() || afterPid == first || afterPid == end || *afterPid != '-' || pid <= 0)
        return false;
    // The number must run to the very end: "1234-7" passes, while "1234-" and "1234-7x" do not.
    auto [afterN, nError] = std::from_chars(afterPid + 1, end, n);
    if (nError != std::errc() || afterN == afterPid + 1 || afterN != end) return false;
    // Our own process writes nothing before it first reads, so a file of our pid is a dead one's too.
    if (pid == ::getpid()) return true;
    // Signal 0 delivers nothing and just tests whether the process exists. EPERM means that it
    // exists but may not be signalled, so its file is kept.
    return !(::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// Removes the stale temp files in `folder` whose names start with `prefix` (any name when empty).
int RemoveStale(const std::filesystem::path& folder, const std::string& prefix) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec);
    // A folder that is missing or cannot be opened counts as having nothing to remove.
    if (ec) return 0;
    int removed = 0;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        // Takes the last infix, since the target's own name may contain ".tmp-" as well.
        const std::size_t infix = name.rfind(kTempInfix);
        // With a prefix, the last infix must be the one that ends it. For "save.json.tmp-", 9 + 5
        // matches its 14 characters, whereas "save.json.tmp-1-2.tmp-3-4" gives 17 + 5 and is left
        // alone, being a temp file of another target. An infix at 0 has no target name before it.
        if (infix == std::string::npos || infix == 0 ||
            (!prefix.empty() && infix + kTempInfix.size() != prefix.size()))
            continue;
        if (!entry.is_regular_file(ec)) continue;
        if (!IsStaleTail(std::string_view(name).substr(infix + kTempInfix.size()))) continue;
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace

int RemoveStaleTempFiles(const std::filesystem::path& path) {
    return RemoveStale(path.parent_path(), path.filename().string() + std::string(kTempInfix));
}

int RemoveStaleTempFilesIn(const std::filesystem::path& folder) {
    return RemoveStale(folder, "");
}

}  // namespace Engine
