/*
 * Drives the publisher SDK frame by frame to check when it becomes ready and what it writes to its
 * event log. Control goes through Frames, which advances Time and then calls Update, where ready
 * listeners are called. The SDK and Time are both process-wide, so the fixture resets them around
 * each test.
 */
#include "engine/platform/PublisherSdk.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "PlatformTestSupport.h"
#include "engine/core/Time.h"

using PlatformTest::ReadText;

namespace {

struct PublisherSdkTest : PlatformTest::PlatformTest {
    void SetUp() override {
        PlatformTest::SetUp();
        // Puts the frame count back to zero; the frame numbers expected in the event log depend on
        // it.
        Engine::Time::Reset();
        sdk.Reset();
    }
    void TearDown() override {
        // The SDK is reset while the temp folder still exists, before the base class removes it.
        sdk.Reset();
        Engine::Time::Reset();
        PlatformTest::TearDown();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Engine::Time::BeginFrame(1 / 60.f);
            sdk.Update();
        }
    }
    Engine::PublisherSdk& sdk = Engine::PublisherSdk::Instance();
};

TEST_F(PublisherSdkTest, ReadyAfterRealTimeDelayCallsEachListenerOnceFromUpdate) {
    int early = 0, late = 0, chained = 0;
    sdk.AddOnReadyListener([&] {
        ++early;
        sdk.AddOnReadyListener([&] { ++chained; });  // waits for the next Update
    });
    Frames(60);
    EXPECT_FALSE(sdk.IsReady());  // never started

    Engine::Time::SetTimeScale(0.f);  // readiness runs on real time, not game time
    sdk.Initialize();
    int frames = 0;
    while (!sdk.IsReady() && frames < 120) {
        // If this call restarted the wait, readiness would come near frame 40 and miss the range
        // checked below.
        if (frames == 10) sdk.Initialize();  // a second call does not restart the wait
        Frames(1);
        ++frames;
        if (!sdk.IsReady()) {
            EXPECT_EQ(early, 0);
        }
    }
    // 0.5 s times 60 frames per second is 30; the one frame of slack covers rounding in the summed
    // frame times.
    EXPECT_NEAR(frames, 30, 1);  // half a second of 1/60 s frames
    EXPECT_EQ(early, 1);
    EXPECT_EQ(chained, 0);

    sdk.AddOnReadyListener([&] { ++late; });
    // Even when the SDK is already ready, adding a listener does not call it on the spot.
    EXPECT_EQ(late, 0);
    Frames(1);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(chained, 1);
    // Ten more frames show that listeners are not called again.
    Frames(10);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(chained, 1);
}

TEST_F(PublisherSdkTest, EachNotificationAppendsOneJsonLine) {
    const auto log = dir / "publisher-events.jsonl";
    sdk.Initialize();
    Frames(40);
    EXPECT_FALSE(std::filesystem::exists(log));  // starting up writes nothing

    sdk.NotifyLevelStarted(3);
    // Compared as raw text to pin the key order and the closing newline; frame 40 comes from
    // Frames(40) above.
    EXPECT_EQ(ReadText(log), "{\"event\":\"level_started\",\"level\":3,\"frame\":40}\n");
    Frames(5);
    sdk.NotifyLevelCompleted(3);
    sdk.NotifyLevelStarted(4);
    Frames(1);
    sdk.NotifyLevelFailed(4);

    // Two events share frame 45 because no frame runs between them, so their order rests on the
    // lines alone.
    const nlohmann::json expected[] = {
        {{"event", "level_started"}, {"level", 3}, {"frame", 40}},
        {{"event", "level_completed"}, {"level", 3}, {"frame", 45}},
        {{"event", "level_started"}, {"level", 4}, {"frame", 45}},
        {{"event", "level_failed"}, {"level", 4}, {"frame", 46}},
    };
    std::istringstream lines(ReadText(log));
    std::string line;
    std::size_t count = 0;
    while (std::getline(lines, line)) {
        // Stops before an extra line could index past the end of expected.
        ASSERT_LT(count, std::size(expected));
        EXPECT_EQ(nlohmann::json::parse(line), expected[count]) << line;
        ++count;
    }
    EXPECT_EQ(count, std::size(expected));
}

}  // namespace
