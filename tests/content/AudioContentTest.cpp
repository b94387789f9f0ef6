// The game's sounds: the clips our synthesiser makes at start-up, and the cue settings read from assets/.
#include "AudioContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "support/TestSupport.h"

namespace {

using Vorplex::SoundCue;

// Measures the synthesised clips and checks the cue settings file. ShapeOf boils a clip down to a
// few numbers, which the tests hold against limits, compare between cues, and compare between
// variants of one cue. A further test synthesises the whole bank twice and compares the samples
// themselves. The remaining tests load the shipped settings, then write damaged ones to a
// temporary folder, mostly built by File, and expect an error that names the file and the problem.
struct Shape {
    float length = 0.f;
    float peak = 0.f;
    float rms = 0.f;
    // Sign changes per second: how bright it is.
    float crossings = 0.f;
};

// Takes one pass over the samples. The clip must not be empty, as the rms divides by the sample
// count and the crossings by the length.
Shape ShapeOf(const Engine::AudioClip& clip) {
    Shape s;
    s.length = clip.length();
    // A double, because a second of sound at 48000 Hz adds up tens of thousands of small squares.
    double sum = 0.0;
    int crossings = 0;
    const auto data = clip.Data();
    for (std::size_t i = 0; i < data.size(); ++i) {
        s.peak = std::max(s.peak, std::abs(data[i]));
        sum += static_cast<double>(data[i]) * data[i];
        // Zero counts as not negative, so -0.1, 0, 0.1 is one crossing and 0.1, 0, 0.2 is none. A
        // steady 440 Hz tone gives about 880 a second.
        if (i > 0 && (data[i - 1] < 0.f) != (data[i] < 0.f)) ++crossings;
    }
    s.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(data.size())));
    s.crossings = static_cast<float>(crossings) / s.length;
    return s;
}

class ShippedCue : public ::testing::TestWithParam<int> {};

// The parameter is both the cue's enum value and its index in the bank, so the two orders must
// agree.
TEST_P(ShippedCue, HasShortCleanClipsThatAreHeard) {
    const auto cue = static_cast<SoundCue>(GetParam());
    const auto& clips = Content::ShippedSounds()[static_cast<std::size_t>(GetParam())];
    ASSERT_FALSE(clips.empty());
    if (cue == SoundCue::Coins) {
        EXPECT_GE(clips.size(), 3u) << "several coin variants";
    }
    for (const auto& clip : clips) {
        SCOPED_TRACE(clip->name());
        const Shape s = ShapeOf(*clip);
        EXPECT_EQ(clip->frequency(), 48000);
        EXPECT_GT(s.length, 0.03f);
        EXPECT_LE(s.length, 1.5f) << "short";
        EXPECT_LE(s.peak, 1.f) << "no clipping";
        EXPECT_GT(s.rms, 0.02f) << "heard";
        // No click where a clip begins or ends.
        EXPECT_LT(std::abs(clip->Data().front()), 0.05f);
        // The end is held to a tighter limit than the start: 0.001 against 0.05.
        EXPECT_LT(std::abs(clip->Data().back()), 0.001f);
    }
}

// Range leaves out its upper end, so the last cue tested is kSoundCueCount - 1.
INSTANTIATE_TEST_SUITE_P(Sounds, ShippedCue, ::testing::Range(0, Vorplex::kSoundCueCount),
                         [](const auto& info) {
                             return std::string(Vorplex::SoundCueName(static_cast<SoundCue>(info.param)));
                         });

TEST(ShippedSounds, NoTwoCuesSoundAlike) {
    const Content::SoundBank& bank = Content::ShippedSounds();
    for (int a = 0; a < Vorplex::kSoundCueCount; ++a)
        for (int b = a + 1; b < Vorplex::kSoundCueCount; ++b) {
            // Only the first clip stands for its cue here; front() needs every cue to have one,
            // which ShippedCue asserts separately.
            const Shape x = ShapeOf(*bank[static_cast<std::size_t>(a)].front());
            const Shape y = ShapeOf(*bank[static_cast<std::size_t>(b)].front());
            // The margin is 5% of the longer clip: 0.50 s and 0.52 s count as equal, since 0.02 is
            // under 0.026.
            const bool sameLength = std::abs(x.length - y.length) < 0.05f * std::max(x.length, y.length);
            const bool sameBrightness =
                std::abs(x.crossings - y.crossings) < 0.1f * std::max(x.crossings, y.crossings);
            // Cues may share a length or a brightness, but not both.
            EXPECT_FALSE(sameLength && sameBrightness)
                << Vorplex::SoundCueName(static_cast<SoundCue>(a)) << " and "
                << Vorplex::SoundCueName(static_cast<SoundCue>(b));
        }
    // Variants of one cue differ too.
    for (const auto& clips : bank)
        for (std::size_t i = 1; i < clips.size(); ++i)
            EXPECT_NE(ShapeOf(*clips[i]).crossings, ShapeOf(*clips[0]).crossings) << clips[i]->name();
}

TEST(ShippedSounds, AreTheSameEveryStartUpAndTakeNoDrawFromTheRunsRandomSource) {
    Engine::Random::Seed(9);
    // This must be a copy. A reference would compare the engine with itself and pass whatever was
    // drawn.
    const auto before = Engine::Random::engine();
    const Content::SoundBank a = Content::SynthesizeSounds();
    EXPECT_TRUE(before == Engine::Random::engine())
        << "a seeded run draws the same numbers with or without sound";
    const Content::SoundBank b = Content::SynthesizeSounds();
    for (std::size_t cue = 0; cue < a.size(); ++cue)
        for (std::size_t i = 0; i < a[cue].size(); ++i) {
            // The four-iterator std::equal also fails when the lengths differ, not only when a
            // sample does.
            const auto x = a[cue][i]->Data(), y = b[cue][i]->Data();
            EXPECT_TRUE(std::equal(x.begin(), x.end(), y.begin(), y.end())) << a[cue][i]->name();
        }
}

TEST(SoundData, TheShippedFileSetsEveryCue) {
    const Content::SoundData data = TestSupport::ShippedContent().sounds;
    for (int i = 0; i < Vorplex::kSoundCueCount; ++i) {
        SCOPED_TRACE(Vorplex::SoundCueName(static_cast<SoundCue>(i)));
        EXPECT_GT(data.cues[static_cast<std::size_t>(i)].volume, 0.f);
    }
    // Hits and slams vary in pitch, as they come often.
    EXPECT_TRUE(data.cues[static_cast<std::size_t>(SoundCue::GroundHit)].randomizePitch);
    EXPECT_TRUE(data.cues[static_cast<std::size_t>(SoundCue::LegSlam)].randomizePitch);
}

// `text` is the whole settings file, and `message` a fragment the error must contain.
struct BadFile {
    const char* name;
    std::string text;
    std::string message;
};

void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

class BadSoundFile : public ::testing::TestWithParam<BadFile> {};

// Every cue, at a plain setting, with one of them replaced.
std::string File(const std::string& name, const std::string& entry) {
    // An empty entry leaves the named cue out, and any other entry replaces its plain setting. The
    // name must be a real cue's, or the file comes out with nothing changed; that is why the
    // "Whistle" case writes its own text.
    std::string cues;
    for (int i = 0; i < Vorplex::kSoundCueCount; ++i) {
        const std::string cue = Vorplex::SoundCueName(static_cast<SoundCue>(i));
        if (cue == name && entry.empty()) continue;
        // The comma goes in front of every cue but the first one written, so the JSON stays valid
        // whichever cue is left out.
        if (!cues.empty()) cues += ",";
        cues += "\"" + cue + "\": " + (cue == name ? entry : R"({"volume": 0.5, "play": "InOrder"})");
    }
    return R"({"sfxVolume": 1, "cues": {)" + cues + "}}";
}

TEST_P(BadSoundFile, IsRefusedWithAMessageNamingTheProblem) {
    TestSupport::TempDir dir;
    TestSupport::WriteFile(dir / "sounds.json", GetParam().text);
    std::string error;
    // The loader is given the folder, not the file, and looks for sounds.json inside it.
    EXPECT_FALSE(Content::LoadSoundData(dir.Path().string(), &error));
    EXPECT_NE(error.find("sounds.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The "Whistle" file also lacks every real cue, yet its error must still name the unknown one.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSoundFile,
    ::testing::Values(
        BadFile{"AMissingCue", File("Coins", ""), "Coins is missing"},
        BadFile{"AnUnknownCue",
                R"({"sfxVolume": 1, "cues": {"Whistle": {"volume": 0.5, "play": "InOrder"}}})",
                "no cue is called \"Whistle\""},
        BadFile{"AnUnknownWayToPlay", File("Jump", R"({"volume": 0.5, "play": "Backwards"})"), "Jump: play"},
        BadFile{"ALoudVolume", File("Jump", R"({"volume": 1.5, "play": "InOrder"})"), "volume"},
        BadFile{"APitchOffsetBelowZero",
                File("Jump", R"({"volume": 0.5, "play": "InOrder", "pitchOffset": [-0.1, 0.1]})"),
                "pitchOffset"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
