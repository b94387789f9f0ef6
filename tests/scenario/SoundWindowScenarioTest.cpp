// What a player hears, through SDL's disk driver, which writes the mixed sound to a file as a sound card
// would play it: the game in a real window on a virtual display, played by a script that switches the
// sound in the settings, builds the first robot and launches it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/LayoutQuery.h"
#include "support/ScenarioScript.h"
#include "support/TestSupport.h"

using namespace TestSupport;
namespace fs = std::filesystem;

namespace {

constexpr int kRate = 48000;
constexpr int kFirstFrame = 110;

// The mixed output as the game asks for it: mono 32-bit floats at 48 kHz.
std::vector<float> ReadSound(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// Stretches of sound, in seconds from the file's start; silence shorter than 20 ms does not split one.
struct Burst {
    double from = 0.0, to = 0.0;
    double Length() const { return to - from; }
};

std::vector<Burst> Bursts(const std::vector<float>& samples) {
    std::vector<Burst> bursts;
    const std::size_t gap = kRate / 50;
    std::size_t last = 0;
    bool open = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) < 1e-5f) continue;
        if (!open || i - last > gap) bursts.push_back({double(i) / kRate, double(i) / kRate});
        open = true;
        last = i;
        bursts.back().to = double(i + 1) / kRate;
    }
    return bursts;
}

std::string Describe(const std::vector<Burst>& bursts) {
    std::ostringstream out;
    for (const Burst& b : bursts) out << "[" << b.from << ", " << b.to << "] ";
    return out.str();
}

double SoundingAfter(const std::vector<Burst>& bursts, double from) {
    double total = 0.0;
    for (const Burst& b : bursts)
        if (b.to > from) total += b.to - std::max(b.from, from);
    return total;
}

// The frames the script does things at.
struct Played {
    std::string script;
    int firstClick = 0;  // the first tap heard: the settings closed with sound just switched on
    int switchedOff = -1;
    int start = 0;
};

// Sound switched on in the settings (and, with `thenOff`, switched off again after a look at the menu), the
// first robot built and launched, and its run watched for six seconds.
// The first level's spin hint, which pauses the run, is closed by its button as soon as it is up.
Played Play(const LayoutQuery& menu, const LayoutQuery& settings, bool thenOff, Point closeHint) {
    Played p;
    Script s(kFirstFrame);
    s.Tap(Centre(menu, kSettingsButton));
    s.Wait(30);
    s.Tap(Centre(settings, kSettingsPanel + "soundsButton"));
    s.Wait(20);
    p.firstClick = s.Frame();
    s.Tap(Centre(settings, kSettingsPanel + "closeButton"));
    s.Wait(30);
    if (thenOff) {
        s.Tap(Centre(menu, kSettingsButton));
        s.Wait(30);
        p.switchedOff = s.Frame();
        s.Tap(Centre(settings, kSettingsPanel + "soundsButton"));
        s.Wait(20);
        s.Tap(Centre(settings, kSettingsPanel + "closeButton"));
        s.Wait(30);
    }
    BuildTheFirstRobot(menu, s);
    s.Wait(30);
    p.start = s.Frame();
    s.Tap(StartPoint(menu));
    s.Wait(kSpinHintUp);
    s.Tap(closeHint);
    s.Wait(60 * 6);
    s.Quit();
    p.script = s.Text();
    return p;
}

class SoundWindowScenario : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveProgram("xvfb-run")) GTEST_SKIP() << "no xvfb-run to make a display";
        // Where everything is: the menu and the shop, and the settings window open.
        DumpMenuAndSettings(dir.Path());
    }

    // The program in a window, its sound going to `name`.raw.
    std::vector<float> Run(const std::string& name, const Played& played) {
        WriteFile(dir / (name + ".txt"), played.script);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (dir / (name + ".raw")).c_str(), 1);
        auto r = RunInVirtualWindow({"--seed", "1", "--data-dir", (dir / name).string(), "--input-script",
                                     (dir / (name + ".txt")).string()});
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("Audio: playing through SDL's disk driver"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("GameStateMachine.Enter<RobotFallingState>"), std::string::npos)
            << "the robot was launched\n"
            << r.output;
        return ReadSound(dir / (name + ".raw"));
    }

    TempDir dir;
};

TEST_F(SoundWindowScenario, TheLaunchAndTheHitsAreHeardWithSoundOnAndNothingOnceItIsSwitchedOff) {
    const LayoutQuery menu(dir / "menu.json");
    const LayoutQuery settings(dir / "settings.json");

    // Sound on: a click when the settings close, then the launch's whoosh where START was tapped and the
    // hits and slams after it.
    const Point closeHint = SpinHintClosePoint(dir, menu);
    const Played on = Play(menu, settings, false, closeHint);
    const std::vector<Burst> heard = Bursts(Run("on", on));
    ASSERT_FALSE(heard.empty()) << "the file holds sound";
    const Burst click = heard.front();
    EXPECT_LT(click.Length(), 0.1) << Describe(heard);
    // File time of a script frame, counted from the click (the frames are paced to 60 a second).
    auto timeOf = [&](int frame) { return click.from + double(frame - on.firstClick) / 60.0; };
    const Burst* launch = nullptr;
    for (const Burst& b : heard)
        if (b.Length() >= 0.5) {
            launch = &b;
            break;
        }
    ASSERT_NE(launch, nullptr) << "a sound as long as the launch's whoosh: " << Describe(heard);
    EXPECT_GT(launch->from, timeOf(on.start) - 0.25) << "not before START: " << Describe(heard);
    EXPECT_GT(SoundingAfter(heard, launch->from + 1.0), 0.5)
        << "the hits go on sounding after the whoosh: " << Describe(heard);

    // Switched off again: the clicks while it was on, then silence through the launch and the run.
    const Played off = Play(menu, settings, true, closeHint);
    const std::vector<float> offSound = Run("off", off);
    const std::vector<Burst> quiet = Bursts(offSound);
    ASSERT_FALSE(quiet.empty()) << "the clicks while sound was on";
    const double offClick = quiet.front().from;
    auto offTimeOf = [&](int frame) { return offClick + double(frame - off.firstClick) / 60.0; };
    // The settings closing, opening again and the tap that switches the sound off (cut short by it); a
    // loaded machine runs the frames slower than the sound card, so bursts are counted, not timed.
    EXPECT_LE(quiet.size(), 3u) << Describe(quiet);
    EXPECT_LT(SoundingAfter(quiet, 0.0), 0.3) << "only clicks: " << Describe(quiet);
    EXPECT_GT(double(offSound.size()) / kRate, offTimeOf(off.start) + 3.0) << "the file covers the run";
}

}  // namespace
