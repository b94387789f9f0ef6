// The mixer on a buffer: what comes out for what plays, and how voices start, stop, end and are reused.
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace {

using Engine::AudioClip;
using Engine::AudioMixer;
using Engine::VoiceParams;

// Feeds small generated clips to a mixer without a device and reads the samples it writes. Clips
// of constant value show gain and length; ramps show which clip position was read. Play hands out
// a voice id, Mix or Skip moves the voices on, and the id is then used to ask for or change their
// state. Expected times are counted in samples at kRate, so a clip at this rate and pitch 1
// advances one sample per output frame.
constexpr int kRate = 48000;

std::shared_ptr<const AudioClip> Flat(float value, int samples, int rate = kRate) {
    return AudioClip::FromSamples("flat", rate, std::vector<float>(static_cast<std::size_t>(samples), value));
}

// i / samples at sample i: every position says where in the clip it was read.
std::shared_ptr<const AudioClip> Ramp(int samples, int rate = kRate) {
    std::vector<float> data(static_cast<std::size_t>(samples));
    // The cast makes this a float division; with two ints every value would be 0.
    for (int i = 0; i < samples; ++i) data[static_cast<std::size_t>(i)] = static_cast<float>(i) / samples;
    return AudioClip::FromSamples("ramp", rate, std::move(data));
}

// The defaults play a clip once, from its start, unchanged, so a test names only what it varies.
VoiceParams Params(float volume = 1.f, float pitch = 1.f, double start = 0.0, bool loop = false) {
    VoiceParams p;
    p.volume = volume;
    p.pitch = pitch;
    p.startSeconds = start;
    p.loop = loop;
    return p;
}

struct Sound {
    std::shared_ptr<const AudioClip> clip;
    VoiceParams params;
};

// One mix: the sounds started together, the master volume, the output length, and the samples to
// look at.
struct MixCase {
    std::string name;
    std::vector<Sound> sounds;
    float master = 1.f;
    int frames = 400;
    // Sample index -> the value expected there.
    std::vector<std::pair<int, float>> expect;
};

void PrintTo(const MixCase& c, std::ostream* os) {
    *os << c.name;
}

class MixerOutput : public ::testing::TestWithParam<MixCase> {};

// At pitch 2, output sample 10 reads clip sample 20, and a clip of 100 is used up after 50. At
// half the rate, output sample 21 reads position 10.5, halfway between 0.10 and 0.11. Sample 199
// reads 99.5, halfway between the last value 0.99 and the silence after it, hence 0.495.
TEST_P(MixerOutput, MixesWhatPlaysIntoTheBuffer) {
    const MixCase& c = GetParam();
    AudioMixer mixer(kRate);
    mixer.SetMasterVolume(c.master);
    // Without a voice the comparisons below would mean nothing, so an id of 0 ends the test here.
    for (const Sound& s : c.sounds) ASSERT_NE(mixer.Play(s.clip, s.params), 0u);
    // 99 is no possible result: it shows up wherever Mix leaves a sample unwritten or adds to what
    // was there, also in the silence after a clip's end.
    std::vector<float> out(static_cast<std::size_t>(c.frames), 99.f);
    mixer.Mix(out.data(), c.frames);
    // The start in the middle begins at clip sample 500: output 0 is still silent from the fade
    // in, while output 300 has full gain and reads sample 800, which is 0.8.
    for (const auto& [index, value] : c.expect)
        EXPECT_NEAR(out[static_cast<std::size_t>(index)], value, 1e-4f) << "sample " << index;
}

// Every value stays below the limiter's knee (0.8), where the sum passes unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, MixerOutput,
    ::testing::Values(
        MixCase{"OneClipAtItsVolumeThenSilence",
                {{Flat(0.4f, 100), Params(0.5f)}},
                1.f,
                400,
                {{0, 0.2f}, {99, 0.2f}, {100, 0.f}, {399, 0.f}}},
        MixCase{"TwoClipsAddUp",
                {{Flat(0.2f, 100), Params()}, {Flat(0.3f, 50), Params()}},
                1.f,
                400,
                {{10, 0.5f}, {60, 0.2f}, {120, 0.f}}},
        MixCase{"PitchTwoReadsTwiceAsFastAndEndsInHalfTheTime",
                {{Ramp(100), Params(1.f, 2.f)}},
                1.f,
                400,
                {{10, 0.2f}, {39, 0.78f}, {50, 0.f}}},
        MixCase{"AClipAtHalfTheRateIsStretchedBetweenItsSamples",
                {{Ramp(100, kRate / 2), Params()}},
                1.f,
                400,
                {{20, 0.1f}, {21, 0.105f}, {199, 0.495f}, {200, 0.f}}},
        MixCase{"ALoopingClipWrapsToItsStart",
                {{Ramp(100), Params(1.f, 1.f, 0.0, true)}},
                1.f,
                400,
                {{150, 0.5f}, {379, 0.79f}}},
        MixCase{"AStartInTheMiddleFadesInFromThere",
                {{Ramp(1000), Params(1.f, 1.f, 500.0 / kRate)}},
                1.f,
                400,
                {{0, 0.f}, {300, 0.8f}}},
        MixCase{"TheMasterVolumeScalesTheSum", {{Flat(0.4f, 100), Params()}}, 0.5f, 400, {{50, 0.2f}}}),
    [](const auto& info) { return info.param.name; });

TEST(AudioMixer, LoudSumsAreBentBelowOneAndKeepTheirOrder) {
    // Each call builds its own mixer, so the layers all start at sample 0 and nothing carries over
    // between counts.
    auto mixed = [](int layers) {
        AudioMixer mixer(kRate);
        for (int i = 0; i < layers; ++i) mixer.Play(Flat(0.5f, 100), Params());
        float out[10];
        mixer.Mix(out, 10);
        return out[0];
    };
    EXPECT_FLOAT_EQ(mixed(1), 0.5f) << "a quiet sum passes unchanged";
    float last = mixed(1);
    // The plain sums are 1.0, 1.5 and 2.0, all above the knee. The results must stay apart as well
    // as below 1, which hard clipping would not manage.
    for (int layers : {2, 3, 4}) {
        SCOPED_TRACE(layers);
        EXPECT_LT(mixed(layers), 1.f);
        EXPECT_GT(mixed(layers), last) << "more sound is still louder";
        last = mixed(layers);
    }
    // With this many layers the result may round to 1 itself, so equality is allowed here.
    EXPECT_LE(mixed(AudioMixer::kMaxVoices), 1.f);
}

// The id counts as stopped from the call on, while its samples still run out in the next Mix.
TEST(AudioMixer, AStopFadesOutInAFewMillisecondsAndIsNotPlayingAtOnce) {
    AudioMixer mixer(kRate);
    const Engine::VoiceId voice = mixer.Play(Flat(0.5f, kRate), Params());
    std::vector<float> out(1000);
    // The voice has to be sounding before the stop, or there would be no level to fade from.
    mixer.Mix(out.data(), 100);
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.PlayingCount(), 0);
    mixer.Mix(out.data(), 1000);
    EXPECT_GT(out[0], 0.4f) << "no step down to silence";
    EXPECT_LT(out[120], out[0]);
    // 48000 / 200 is 240 samples, or 5 ms. Halfway, at sample 120, something must still be heard;
    // from sample 240 on the output is exactly zero.
    const int fade = kRate / 200;
    EXPECT_GT(out[static_cast<std::size_t>(fade / 2)], 0.f);
    for (std::size_t i = static_cast<std::size_t>(fade); i < out.size(); ++i) ASSERT_EQ(out[i], 0.f) << i;
}

TEST(AudioMixer, WithEveryVoiceBusyANewSoundTakesTheOldestVoice) {
    AudioMixer mixer(kRate);
    std::vector<Engine::VoiceId> voices;
    // Nothing is mixed in this test, so no clip can run out and free a voice before the extra
    // sound asks for one.
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i)
        voices.push_back(mixer.Play(Flat(0.01f, kRate), Params()));
    const Engine::VoiceId newest = mixer.Play(Flat(0.01f, kRate), Params());
    EXPECT_EQ(mixer.PlayingCount(), AudioMixer::kMaxVoices);
    EXPECT_TRUE(mixer.IsPlaying(newest));
    EXPECT_FALSE(mixer.IsPlaying(voices.front()));
    for (std::size_t i = 1; i < voices.size(); ++i) EXPECT_TRUE(mixer.IsPlaying(voices[i])) << i;
}

TEST(AudioMixer, AnEndedSoundsIdNoLongerReachesTheVoiceThatReusedItsSlot) {
    AudioMixer mixer(kRate);
    const Engine::VoiceId first = mixer.Play(Flat(0.5f, 10), Params());
    float out[64];
    // 64 frames run past the clip's 10 samples, so its voice is free for the next sound.
    mixer.Mix(out, 64);
    EXPECT_FALSE(mixer.IsPlaying(first));
    const Engine::VoiceId second = mixer.Play(Flat(0.5f, 100), Params());
    ASSERT_NE(second, first);
    // Both calls use the ended id and must do nothing. If they reached the second sound, it would
    // be muted or fading in the mix below.
    mixer.SetVolume(first, 0.f);
    mixer.Stop(first);
    EXPECT_TRUE(mixer.IsPlaying(second));
    mixer.Mix(out, 64);
    EXPECT_NEAR(out[10], 0.5f, 1e-5f);
}

TEST(AudioMixer, SkippingMovesSoundsOnAsPlayingWouldAndEndsThemOnTime) {
    AudioMixer mixer(kRate);
    const Engine::VoiceId voice = mixer.Play(Flat(0.5f, kRate), Params(1.f, 2.f));
    // 6000 frames at pitch 2 pass 12000 clip samples, which is 0.25 s of the clip. The next skip
    // would pass 48000 more, but only 36000 are left, so the sound ends.
    mixer.Skip(kRate / 8);
    EXPECT_NEAR(mixer.Position(voice), 0.25, 1e-6);
    mixer.Skip(kRate / 2);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.MixedFrames(), 0u) << "nothing was produced";
}

TEST(AudioMixer, StoppingAnOwnerStopsOnlyItsOwnSounds) {
    AudioMixer mixer(kRate);
    VoiceParams mine = Params(), theirs = Params();
    mine.owner = 7;
    theirs.owner = 8;
    const Engine::VoiceId a = mixer.Play(Flat(0.1f, kRate), mine);
    const Engine::VoiceId b = mixer.Play(Flat(0.1f, kRate), mine);
    const Engine::VoiceId c = mixer.Play(Flat(0.1f, kRate), theirs);
    // Two voices share owner 7, so stopping only the first match would fail here.
    mixer.StopOwner(7);
    EXPECT_FALSE(mixer.IsPlaying(a));
    EXPECT_FALSE(mixer.IsPlaying(b));
    EXPECT_TRUE(mixer.IsPlaying(c));
}

TEST(AudioMixer, AClipIsHeldWhileItPlaysAndLetGoOnceItHasEnded) {
    AudioMixer mixer(kRate);
    auto clip = Flat(0.5f, 100);
    // A weak pointer sees whether the clip lives without keeping it alive; after the reset below,
    // the mixer holds the last reference.
    std::weak_ptr<const AudioClip> watch = clip;
    mixer.Play(clip, Params());
    clip.reset();
    mixer.ReleaseFinished();
    EXPECT_FALSE(watch.expired()) << "still playing";
    float out[200];
    // Mix plays past the clip's 100 samples but keeps the reference. Only ReleaseFinished drops
    // it, which keeps freeing memory out of the mixing.
    mixer.Mix(out, 200);
    EXPECT_FALSE(watch.expired()) << "only the game's thread lets go";
    mixer.ReleaseFinished();
    EXPECT_TRUE(watch.expired());
}

TEST(AudioMixer, PlayingVoicesAreListedInTheOrderTheyStarted) {
    AudioMixer mixer(kRate);
    auto a = Flat(0.1f, kRate), b = Flat(0.1f, kRate), c = Flat(0.1f, kRate);
    const Engine::VoiceId first = mixer.Play(b, Params());
    mixer.Play(a, Params());
    // A stopped sound drops out of the list at once. The order follows the starts, so a later
    // sound that takes over its slot must not move ahead.
    mixer.Stop(first);
    mixer.Play(c, Params(0.5f, 1.5f));
    mixer.Play(b, Params());
    std::vector<Engine::VoiceInfo> voices;
    mixer.PlayingVoices(voices);
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_EQ(voices[0].clip, a.get());
    EXPECT_EQ(voices[1].clip, c.get());
    EXPECT_FLOAT_EQ(voices[1].volume, 0.5f);
    EXPECT_FLOAT_EQ(voices[1].pitch, 1.5f);
    EXPECT_EQ(voices[2].clip, b.get());
}

TEST(AudioClip, SixteenBitPcmBecomesFloatsInMinusOneToOne) {
    const std::int16_t pcm[] = {0, 16384, -32768, 32767};
    // Values are divided by 32768: 16384 gives 0.5, -32768 gives exactly -1, and 32767 ends just
    // short of 1, hence the tolerance.
    auto clip = AudioClip::FromPcm16("pcm", 22050, pcm);
    ASSERT_EQ(clip->samples(), 4);
    EXPECT_FLOAT_EQ(clip->Data()[1], 0.5f);
    EXPECT_FLOAT_EQ(clip->Data()[2], -1.f);
    EXPECT_NEAR(clip->Data()[3], 1.f, 1e-4f);
    EXPECT_FLOAT_EQ(clip->length(), 4.f / 22050.f);
    // A rate of 0 would leave the length, samples divided by rate, without a meaning, so creation
    // throws.
    EXPECT_THROW(AudioClip::FromSamples("none", 0, {0.f}), std::invalid_argument);
}

}  // namespace
