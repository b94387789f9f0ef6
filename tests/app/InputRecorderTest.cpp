// The input recorder hears every change fed into the input state, whoever feeds it, and writes it as a
// script the parser reads back to the same events: window pixels from the top left, the frame each came in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "InputRecorder.h"
#include "InputScript.h"
#include "engine/input/Input.h"
#include "support/TestSupport.h"

using App::ScriptEvent;
using Kind = ScriptEvent::Kind;

namespace {

std::vector<ScriptEvent> Recorded(const std::function<void(App::InputRecorder&, Engine::Input&)>& feed) {
    TestSupport::TempDir dir;
    const std::string path = (dir / "rec.txt").string();
    Engine::Input& input = Engine::Input::State();
    input.Reset();
    {
        App::InputRecorder recorder(42);
        std::string error;
        EXPECT_TRUE(recorder.Open(path, &error)) << error;
        feed(recorder, input);
        recorder.Quit();
    }
    input.Reset();
    const std::string text = TestSupport::ReadFile(path);
    EXPECT_NE(text.find("--seed 42"), std::string::npos) << "the seed to replay with";
    App::InputScriptResult parsed = App::ParseInputScript(text, "rec.txt");
    EXPECT_TRUE(parsed.Ok()) << parsed.error << "\n" << text;
    return parsed.events;
}

}  // namespace

TEST(InputRecorder, WritesWhatWasFedAsAScriptThatReadsBack) {
    const auto events = Recorded([](App::InputRecorder& recorder, Engine::Input& input) {
        recorder.SetFrame(3);
        input.SetMousePosition({10.f, 950.f});  // bottom-left origin: 10 from the top
        input.SetMouseButton(true);
        recorder.SetFrame(5);
        input.SetMousePosition({12.25f, 940.5f});
        input.SetMouseButton(false);
        input.SetTouch(2, Engine::TouchPhase::Began, {100.5f, 760.f});
        input.SetTouch(2, Engine::TouchPhase::Ended, {101.f, 760.f});
        recorder.SetFrame(7);
        input.SetKey("escape", true);
        input.SetKey("no-such-key", true);  // nothing the game can be told by a script
        recorder.Focus(false);
        recorder.SetFrame(9);
    });
    struct Expected {
        std::uint64_t frame;
        Kind kind;
        float x, y;
    };
    const Expected expected[] = {
        {3, Kind::PointerMove, 10.f, 10.f},
        {3, Kind::PointerDown, 10.f, 10.f},
        {5, Kind::PointerMove, 12.25f, 19.5f},
        {5, Kind::PointerUp, 12.25f, 19.5f},
        {5, Kind::Touch, 100.5f, 200.f},
        {5, Kind::Touch, 101.f, 200.f},
        {7, Kind::Key, 0.f, 0.f},
        {7, Kind::FocusLost, 0.f, 0.f},
        {9, Kind::Quit, 0.f, 0.f},
    };
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(events[i].frame, expected[i].frame);
        EXPECT_EQ(events[i].kind, expected[i].kind);
        EXPECT_FLOAT_EQ(events[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(events[i].y, expected[i].y);
    }
    EXPECT_EQ(events[4].touchId, 2);
    EXPECT_EQ(events[4].phase, ScriptEvent::Phase::Down);
    EXPECT_EQ(events[5].phase, ScriptEvent::Phase::Up);
    EXPECT_EQ(events[6].key, "escape");
    EXPECT_TRUE(events[6].keyDown);
}

TEST(InputRecorder, PositionsFollowTheScreenAsItIsNotAsItWasAskedFor) {
    // A full-screen window 1080 high: the press 100 px from its top is written as y 100, so a replay
    // on the same screen presses the same place.
    const auto events = Recorded([](App::InputRecorder& recorder, Engine::Input& input) {
        input.SetScreenSize(1920, 1080);
        recorder.SetFrame(2);
        input.SetMousePosition({40.f, 980.f});
        input.SetTouch(1, Engine::TouchPhase::Began, {50.f, 1080.f});
    });
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].y, 100.f);
    EXPECT_EQ(events[1].y, 0.f);
}

TEST(InputRecorder, HearsNothingOnceGone) {
    const auto events = Recorded([](App::InputRecorder& recorder, Engine::Input& input) {
        recorder.SetFrame(1);
        input.SetMouseButton(true);
        input.Reset();  // a new session keeps its listeners
        input.SetMouseButton(false);
    });
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].kind, Kind::PointerUp);
    // The recorder above is gone: the state has no listener left.
    EXPECT_FALSE(Engine::Input::State().OnChanged.HasSubscribers());
}

TEST(InputRecorder, AnUnwritablePathIsRefused) {
    App::InputRecorder recorder(1);
    std::string error;
    EXPECT_FALSE(recorder.Open("/nonexistent-dir/rec.txt", &error));
    EXPECT_NE(error.find("/nonexistent-dir/rec.txt"), std::string::npos);
}
