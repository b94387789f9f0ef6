/*
 * Holds listeners until half a second of real time has passed since Initialize(), then calls them
 * from Update(), and appends level events to a log file. Listeners may be added at any time;
 * before Initialize() they wait, as Update() returns at once. Notify() uses none of this state, so
 * events are written whether or not the SDK has started.
 */
#include "engine/platform/PublisherSdk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DataDir.h"

namespace Engine {

PublisherSdk& PublisherSdk::Instance() {
    static PublisherSdk sdk;
    return sdk;
}

void PublisherSdk::AddOnReadyListener(std::function<void()> listener) {
    // An empty function is dropped here, since calling it in Update() would throw
    // std::bad_function_call.
    if (listener) pending_.push_back(std::move(listener));
}

void PublisherSdk::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    startedAt_ = Time::RealtimeSinceStartup();
}

void PublisherSdk::Update() {
    if (!initialized_) return;
    if (!ready_) {
        if (Time::RealtimeSinceStartup() - startedAt_ < ReadyDelaySeconds) return;
        ready_ = true;
    }
    if (pending_.empty()) return;
    // Take the batch out first: a listener may add another (called at the next Update) or Reset().
    std::vector<std::function<void()>> batch;
    batch.swap(pending_);
    for (auto& listener : batch) listener();
    batch.clear();
    // A listener added during the batch makes pending_ non-empty; then it stays as it is and the
    // old buffer is freed.
    if (pending_.empty()) pending_.swap(batch);  // keep the capacity
}

void PublisherSdk::Reset() {
    // When a listener calls this, the rest of the batch that Update() took out still runs.
    pending_.clear();
    startedAt_ = 0.0;
    initialized_ = false;
    ready_ = false;
}

void PublisherSdk::Notify(std::string_view event, std::int32_t level) {
    std::string line = "{\"event\":\"";
    line += event;
    line +=
        "\",\"level\":" + std::to_string(level) + ",\"frame\":" + std::to_string(Time::FrameCount()) + "}\n";

    const std::filesystem::path path = DataDir::File("publisher-events.jsonl");
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // One write() on an O_APPEND descriptor: the line lands whole and reaches the file at once.
    int fd = ec ? -1 : ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
        // errno belongs to open(), so it is read only when the folder was made and open() really
        // ran.
        if (!ec) ec = std::error_code(errno, std::generic_category());
        if (!DataDir::KnownUnwritable())
            Log::Error("cannot open publisher event log " + path.string() + ": " + ec.message());
        return;
    }
    ssize_t written;
    do {
        written = ::write(fd, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    if (written != static_cast<ssize_t>(line.size()) && !DataDir::KnownUnwritable())
        Log::Error("cannot write publisher event log " + path.string());
    ::close(fd);
}

}  // namespace Engine
