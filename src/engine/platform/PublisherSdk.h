#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace Engine {

// Our stand-in for the publisher's analytics SDK. It becomes ready a short real-time delay after
// Initialize() and then calls each on-ready listener once, on the main thread, from Update(). Level
// notifications are appended as JSON lines to DataDir::File("publisher-events.jsonl"), e.g.
//   {"event":"level_started","level":3,"frame":123}
class PublisherSdk {
public:
    static constexpr double ReadyDelaySeconds = 0.5;

    static PublisherSdk& Instance();

    // A listener added after the SDK is ready is called at the next Update().
    void AddOnReadyListener(std::function<void()> listener);
    // Starts the SDK; later calls do nothing.
    void Initialize();
    bool IsReady() const { return ready_; }
    // Called by the frame loop once a frame.
    void Update();

    void NotifyLevelStarted(std::int32_t level) { Notify("level_started", level); }
    void NotifyLevelCompleted(std::int32_t level) { Notify("level_completed", level); }
    void NotifyLevelFailed(std::int32_t level) { Notify("level_failed", level); }

    // Back to the state before Initialize(), with no listeners.
    void Reset();

private:
    void Notify(std::string_view event, std::int32_t level);

    std::vector<std::function<void()>> pending_;
    double startedAt_ = 0.0;
    bool initialized_ = false;
    bool ready_ = false;
};

}  // namespace Engine
