// Audio sources in a scene, played through the silent device on the frame clock, and the device itself.
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace {

using Engine::AudioClip;
using Engine::AudioSource;

// Drives sources on a scene object by whole frames and watches the voices they start in the mixer.
// The fixture builds a runtime, an audio system with default settings and a speaker under a holder
// object, then gives the source a half-second clip. Play and PlayOneShot start voices, Frames lets
// time pass, and the results are read from the source or from the mixer's count. The last test
// builds its own audio systems to open a device by driver name.
std::shared_ptr<const AudioClip> Tone(float seconds) {
    return AudioClip::FromSamples("tone", 48000,
                                  std::vector<float>(static_cast<std::size_t>(seconds * 48000), 0.25f));
}

class AudioSourceTest : public ::testing::Test {
protected:
    // The speaker sits under a holder so that a test can switch off an object above it. The scene
    // must be registered before it can be loaded by name.
    void SetUp() override {
        runtime.Scenes().RegisterScene("Audio", [](Engine::Scene&) {});
        scene = runtime.Scenes().LoadScene("Audio");
        holder = scene->CreateObject("Holder");
        object = holder->CreateChild("Speaker");
        source = object->AddComponent<AudioSource>();
        source->SetClip(Tone(0.5f));
    }
    // Sixty frames make one second, so the fixture's clip lasts thirty.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(1.f / 60.f);
    }
    // Counts the voices of the whole mixer, one-shots and other sources included.
    int Playing() { return audio.Mixer().PlayingCount(); }

    Engine::Runtime runtime;
    // Declared after the runtime, so it is destroyed first, while the scene and its sources still
    // exist.
    Engine::AudioSystem audio;
    Engine::Scene* scene = nullptr;
    Engine::GameObject* holder = nullptr;
    Engine::GameObject* object = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, ItsClipPlaysForItsLengthInFrameTimeWithTheTimeFollowing) {
    EXPECT_FALSE(audio.HasDevice());
    source->Play();
    Frames(15);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 1.f / 60.f);
    // 29 frames are 0.483 s, just inside the clip, and two more make 0.517 s, just past it. Frame
    // 30 falls on the end itself, where rounding could decide, so it is not checked.
    Frames(14);
    EXPECT_TRUE(source->isPlaying());
    Frames(2);
    EXPECT_FALSE(source->isPlaying());
    // A clip that has run out leaves the time at 0, not at its length.
    EXPECT_EQ(source->time(), 0.f);
}

TEST_F(AudioSourceTest, OneShotsPlayOverItsClipAndAStopEndsThemAll) {
    source->Play();
    source->PlayOneShot(Tone(1.f));
    source->PlayOneShot(Tone(1.f), 0.5f);
    EXPECT_EQ(Playing(), 3);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Playing(), 0);
}

TEST_F(AudioSourceTest, AnotherPlayRestartsItsClipInsteadOfLayeringIt) {
    source->Play();
    Frames(10);
    source->Play();
    EXPECT_EQ(Playing(), 1);
    // Had the old voice gone on, the time would be about 0.167 s after ten frames.
    EXPECT_LT(source->time(), 0.01f);
}

TEST_F(AudioSourceTest, SwitchedOffItStopsEverythingAndPlaysNothingUntilPlayedAgain) {
    struct Way {
        const char* name;
        std::function<void(bool)> set;
    };
    // Each entry switches the same source by another route; the lambdas refer to the fixture's
    // members, so they act on the live objects.
    const std::vector<Way> ways = {
        {"the source disabled", [&](bool on) { source->SetEnabled(on); }},
        {"its object deactivated", [&](bool on) { object->SetActive(on); }},
        {"an object above it deactivated", [&](bool on) { holder->SetActive(on); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        source->Play();
        source->PlayOneShot(Tone(1.f));
        // Both the clip and the one-shot must end here, whichever route switched the source off.
        way.set(false);
        EXPECT_EQ(Playing(), 0);
        source->Play();
        source->PlayOneShot(Tone(1.f));
        EXPECT_EQ(Playing(), 0) << "a play while off is dropped";
        way.set(true);
        EXPECT_EQ(Playing(), 0) << "switching on again does not resume";
        source->Play();
        EXPECT_EQ(Playing(), 1);
        // Leaves no voice behind, so the next way starts counting from zero.
        source->Stop();
    }
}

TEST_F(AudioSourceTest, ATimeSetBeforePlayIsWhereItStartsAndAStopRewinds) {
    // With nothing playing, the time is kept for the next Play.
    source->SetTime(0.3f);
    EXPECT_FLOAT_EQ(source->time(), 0.3f);
    source->Play();
    EXPECT_NEAR(source->time(), 0.3f, 1e-4f);
    // Six frames add 0.1 s to the start at 0.3 s.
    Frames(6);
    EXPECT_NEAR(source->time(), 0.4f, 1e-3f);
    source->SetTime(0.1f);
    EXPECT_NEAR(source->time(), 0.1f, 1e-4f) << "a set while playing seeks";
    source->Stop();
    EXPECT_EQ(source->time(), 0.f);
    // The clip is 0.5 s long, so 5 s is cut back to that.
    source->SetTime(5.f);
    EXPECT_FLOAT_EQ(source->time(), 0.5f) << "no further than the clip's end";
}

TEST_F(AudioSourceTest, AOneShotKeepsItsVolumeAndPitchWhileItsClipFollowsChanges) {
    auto shot = Tone(1.f);
    source->SetVolume(0.8f);
    source->Play();
    // The one-shot takes 0.8 times 0.5, which is 0.4, and pitch 1 at this moment. The later
    // changes reach only the voice of the source's own clip.
    source->PlayOneShot(shot, 0.5f);
    source->SetPitch(1.5f);
    source->SetVolume(0.2f);
    std::vector<Engine::VoiceInfo> voices;
    // Voices are listed in starting order: the clip first, then the one-shot.
    audio.Mixer().PlayingVoices(voices);
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0].clip, source->clip().get());
    EXPECT_FLOAT_EQ(voices[0].pitch, 1.5f);
    EXPECT_FLOAT_EQ(voices[0].volume, 0.2f);
    EXPECT_EQ(voices[1].clip, shot.get());
    EXPECT_FLOAT_EQ(voices[1].pitch, 1.f);
    EXPECT_FLOAT_EQ(voices[1].volume, 0.4f);
}

TEST_F(AudioSourceTest, ACopyPlaysAndStopsOnItsOwn) {
    // The copy shares the clip but not the voices: stopping it must leave the first source
    // playing.
    Engine::GameObject* copy = Engine::Instantiate(*object);
    AudioSource* other = copy->GetComponent<AudioSource>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->clip(), source->clip());
    source->Play();
    other->Play();
    EXPECT_EQ(Playing(), 2);
    other->Stop();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(other->isPlaying());
}

TEST_F(AudioSourceTest, ADestroyedSourceFallsSilent) {
    source->Play();
    source->PlayOneShot(Tone(1.f));
    Engine::Destroy(object);
    // The destroy is given a frame to take effect. After it, source and object point at destroyed
    // things, so only the mixer is asked.
    Frames(1);
    EXPECT_EQ(Playing(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenSwitchedOn) {
    // The speaker was already active when the source was added, so it is switched off and on again
    // for the flag to be seen.
    object->SetActive(false);
    source->playOnAwake = true;
    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
}

// The system's device through SDL: the driver SDL_AUDIODRIVER names, or none without failing.
TEST(AudioDevice, TheDummyDriverOpensAndAnUnknownOneLeavesTheSilentDevice) {
    struct Case {
        const char* driver;
        bool opens;
    };
    for (const Case& c : {Case{"dummy", true}, Case{"no-such-driver", false}}) {
        SCOPED_TRACE(c.driver);
        // Set before the audio system is built, because SDL picks its driver when audio is opened.
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        Engine::AudioSettings settings;
        settings.openDevice = true;
        Engine::AudioSystem audio(settings);
        EXPECT_EQ(audio.HasDevice(), c.opens);
        EXPECT_EQ(audio.DeviceName(), c.opens ? std::string(c.driver) : "none");
        // Sounds still start and end either way.
        Engine::VoiceParams params;
        EXPECT_NE(audio.Mixer().Play(Tone(0.01f), params), 0u);
    }
    // Keeps the choice of driver from reaching later tests in the same process. The checks above
    // do not return on failure, so this line is still reached.
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
