// Sound effects and the sound manager's cues, heard through the engine's mixer on the silent device.
#include "Models/SoundEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "AudioContent.h"
#include "Infrastructure/ServicesLocator.h"
#include "Services/SoundManager/SoundManager.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "support/TestSupport.h"

namespace {

using Engine::AudioClip;
using Engine::AudioSource;
using Vorplex::SoundCue;
using Vorplex::SoundEffect;

// The number of samples is the length times the rate, so 0.5 s gives 24000 values. They are all
// 0.1f rather than zero, and the name is what the tests compare to tell which clip was played.
std::shared_ptr<const AudioClip> Clip(const std::string& name, float seconds) {
    return AudioClip::FromSamples(name, 48000,
                                  std::vector<float>(static_cast<std::size_t>(seconds * 48000), 0.1f));
}

class SoundEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the random draws repeat from run to run, so the tests that count
        // distinct starts or wait for every clip get the same outcome each time.
        Engine::Random::Seed(3);
        runtime.Scenes().RegisterScene("Sound", [](Engine::Scene&) {});
        scene = runtime.Scenes().LoadScene("Sound");
        clips = {Clip("zero", 0.5f), Clip("one", 0.6f), Clip("two", 0.7f)};
        effect = Make(scene->CreateObject("Effect"), true);
        // The effect has its source and initial values after this frame, so the source is fetched
        // below it and not straight after Make.
        Frame();
        source = effect->audioSource.Get();
        ASSERT_NE(source, nullptr);
    }
    // The source is added and set before the first frame, because the effect copies volume and
    // pitch from it when it starts. 0.8 and 1.2 differ from 1, which lets a test tell an initial
    // value from a plain default. With ownSource false the effect has to find a source elsewhere.
    SoundEffect* Make(Engine::GameObject* object, bool ownSource) {
        if (ownSource) {
            auto* s = object->AddComponent<AudioSource>();
            s->SetVolume(0.8f);
            s->SetPitch(1.2f);
        }
        auto* e = object->AddComponent<SoundEffect>();
        e->sounds = clips;
        return e;
    }
    void Frame() { runtime.Frame(1.f / 60.f); }
    // Each call takes a fresh list of what sounds at that moment. The tests read it in the order
    // the sounds were started, so back() is the latest one.
    std::vector<Engine::VoiceInfo> Voices() {
        std::vector<Engine::VoiceInfo> v;
        audio.Mixer().PlayingVoices(v);
        return v;
    }
    std::string Name(const Engine::VoiceInfo& v) const { return v.clip ? v.clip->name() : "none"; }

    // Members are destroyed in reverse order, so the audio system goes before the runtime. The raw
    // pointers below are borrowed from the scene and are not deleted here.
    Engine::Runtime runtime;
    Engine::AudioSystem audio;
    Engine::Scene* scene = nullptr;
    std::vector<std::shared_ptr<const AudioClip>> clips;
    SoundEffect* effect = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(SoundEffectTest, ItTakesItsSourcesVolumeAndPitchWhenItStarts) {
    EXPECT_EQ(effect->Count(), 3);
    EXPECT_FLOAT_EQ(effect->initialVolume, 0.8f);
    EXPECT_FLOAT_EQ(effect->initialPitch, 1.2f);
}

TEST_F(SoundEffectTest, PlayGoesThroughTheClipsInTurnOverWhatPlays) {
    // Play does not stop what sounds already, so the four calls leave four voices side by side.
    for (int i = 0; i < 4; ++i) effect->Play(1.f, false);
    std::vector<std::string> heard;
    for (const auto& v : Voices()) heard.push_back(Name(v));
    EXPECT_EQ(heard, (std::vector<std::string>{"zero", "one", "two", "zero"}));
    // The index names the clip that comes next: from 0, four plays over three clips go 1, 2, 0, 1.
    EXPECT_EQ(effect->currentSoundIndex, 1);
}

// Each restart leaves one sound on the source, at the volume the call asks for.
struct RestartCase {
    const char* name;
    std::function<void(SoundEffect&)> play;
    float volume;
};

TEST_F(SoundEffectTest, RestartsPlayOneSoundAtTheVolumeTheyAreGiven) {
    // A volume of -1 means "the initial one" to StopAndPlay alone, giving 0.8. StopAndPlayRandom
    // hands it on and ends at 0, yet that silent sound still counts as a playing voice.
    const std::vector<RestartCase> cases = {
        {"StopAndPlay(-1) plays at the initial volume",
         [](SoundEffect& e) { e.StopAndPlay(-1.f, false, false); }, 0.8f},
        {"StopAndPlay(0.3) plays at 0.3", [](SoundEffect& e) { e.StopAndPlay(0.3f, false, false); }, 0.3f},
        {"StopAndPlayRandom(0.3) plays at 0.3",
         [](SoundEffect& e) { e.StopAndPlayRandom(0.3f, false, false); }, 0.3f},
        {"StopAndPlayRandom(-1) takes -1 as given, silence",
         [](SoundEffect& e) { e.StopAndPlayRandom(-1.f, false, false); }, 0.f},
    };
    for (const RestartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // This sound is there to be cut by the first restart, and the second restart cuts the
        // first one's. Three sounds are started and one must be left.
        effect->Play(1.f, false);
        c.play(*effect);
        c.play(*effect);
        EXPECT_EQ(Voices().size(), 1u);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_FLOAT_EQ(source->volume(), c.volume);
        // The size is asserted this time because the next line indexes the list; the EXPECT above
        // would let the test run on into an empty one.
        ASSERT_EQ(Voices().size(), 1u);
        EXPECT_FLOAT_EQ(Voices()[0].volume, c.volume);
        // The cases share one effect, so each has to leave the mixer empty for the next one's
        // count.
        effect->Stop();
        EXPECT_TRUE(Voices().empty());
    }
}

TEST_F(SoundEffectTest, StopAndPlayTakesTheNextClipInTurn) {
    std::vector<std::string> heard;
    for (int i = 0; i < 4; ++i) {
        effect->StopAndPlay(-1.f, false, false);
        // A restart puts its clip on the source itself, so the source's clip tells which was
        // chosen; the fourth call wraps round to the first.
        heard.push_back(source->clip()->name());
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"zero", "one", "two", "zero"}));
}

TEST_F(SoundEffectTest, APlayAfterARestartIsBackAtTheInitialVolumeTimesItsScale) {
    effect->StopAndPlay(0.3f, false, false);
    effect->Play(0.5f, false);
    const auto voices = Voices();
    ASSERT_EQ(voices.size(), 2u);
    // The restart left the source at 0.3. The new sound must come out at 0.8 * 0.5 = 0.4, not at
    // 0.3 * 0.5 = 0.15.
    EXPECT_FLOAT_EQ(voices[1].volume, 0.8f * 0.5f);
    effect->PlayRandom(false);
    // Nothing was stopped in between, so the third sound is at index 2.
    EXPECT_FLOAT_EQ(Voices()[2].volume, 0.8f);
}

TEST_F(SoundEffectTest, ARandomPitchStaysInItsRangeAroundTheInitialPitchAndNoneIsOne) {
    // The first number reaches below the initial pitch and the second above it, giving 1.1 to
    // 1.45. Unequal numbers show up a swap, which would reach down to 0.95.
    effect->pitchOffset = {0.1f, 0.25f};
    // Both start outside the range, so the first draw replaces them.
    float low = 10.f, high = 0.f;
    for (int i = 0; i < 300; ++i) {
        effect->PlayRandom(true);
        low = std::min(low, source->pitch());
        high = std::max(high, source->pitch());
    }
    EXPECT_GE(low, 1.2f - 0.1f);
    EXPECT_LE(high, 1.2f + 0.25f);
    EXPECT_LT(low, 1.2f - 0.05f) << "the range is used, not one value";
    EXPECT_GT(high, 1.2f + 0.15f);
    effect->Play(1.f, false);
    EXPECT_FLOAT_EQ(source->pitch(), 1.f) << "without randomising, the pitch is 1 (not the initial 1.2)";
}

TEST_F(SoundEffectTest, ARandomStartFallsWithinTheClipAndNoneStartsAtItsBeginning) {
    std::set<int> starts;
    for (int i = 0; i < 60; ++i) {
        // The clip is random too, so the upper bound below is read from the clip chosen in this
        // round.
        effect->StopAndPlayRandom(0.5f, false, true);
        const float t = source->time();
        EXPECT_GE(t, 0.f);
        EXPECT_LE(t, source->clip()->length());
        // Starts are grouped by hundredths of a second: 0.237 s counts as 23. More than ten groups
        // in 60 draws shows that the position really varies.
        starts.insert(static_cast<int>(t * 100.f));
    }
    EXPECT_GT(starts.size(), 10u);
    // The source still holds the last random position, so this call has to set it back to 0.
    effect->StopAndPlay(-1.f, false, false);
    EXPECT_EQ(source->time(), 0.f);
}

TEST_F(SoundEffectTest, RandomPlayReachesEveryClip) {
    std::set<std::string> heard;
    for (int i = 0; i < 100; ++i) {
        effect->PlayRandom(false);
        heard.insert(Name(Voices().back()));
        effect->Stop();
    }
    EXPECT_EQ(heard, (std::set<std::string>{"zero", "one", "two"}));
}

TEST_F(SoundEffectTest, WithoutClipsEveryPlayDoesNothing) {
    // The clips go after the effect has started, so each call meets an empty list, where there is
    // no index to pick. The random flags are on to take those paths as well.
    effect->sounds.clear();
    effect->Play(1.f, true);
    effect->PlayRandom(true);
    effect->StopAndPlay(-1.f, true, true);
    effect->StopAndPlayRandom(1.f, true, true);
    EXPECT_TRUE(Voices().empty());
    EXPECT_EQ(effect->Count(), 0);
}

TEST_F(SoundEffectTest, WithoutASourceOfItsOwnItPlaysOnTheSoundManagersSharedOne) {
    Engine::GameObject* bootstrap = scene->CreateObject("Bootstrap");
    auto* locator = bootstrap->AddComponent<Vorplex::ServicesLocator>();
    locator->Initialize();
    Engine::GameObject* managerObject = bootstrap->CreateChild("SoundManager");
    auto* manager = managerObject->AddComponent<Vorplex::SoundManager>();
    auto* shared = managerObject->AddComponent<AudioSource>();
    shared->SetVolume(0.6f);
    manager->sfxAudioSource = shared;
    // The manager, its source and that source's volume must be in place before the frame below, in
    // which the bare effect looks for a source and copies 0.6 from it.
    locator->RegisterService<Vorplex::ISoundManager>(manager);
    SoundEffect* bare = Make(scene->CreateObject("Bare"), false);
    Frame();
    EXPECT_EQ(bare->audioSource.Get(), shared);
    EXPECT_FLOAT_EQ(bare->initialVolume, 0.6f);
    bare->StopAndPlay(-1.f, false, false);
    EXPECT_TRUE(shared->isPlaying());
}

// The sound manager as the game builds it: the shipped clips and settings, one child per cue.
class SoundManagerCues : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.Scenes().RegisterScene("Sound", [](Engine::Scene&) {});
        scene = runtime.Scenes().LoadScene("Sound");
        object = scene->CreateObject("SoundManager");
        Content::BuildSoundManager(*object, Content::ShippedSounds(), TestSupport::ShippedContent().sounds);
        manager = object->GetComponent<Vorplex::SoundManager>();
        runtime.Frame(1.f / 60.f);
    }
    int Playing() { return audio.Mixer().PlayingCount(); }

    Engine::Runtime runtime;
    Engine::AudioSystem audio;
    Engine::Scene* scene = nullptr;
    Engine::GameObject* object = nullptr;
    Vorplex::SoundManager* manager = nullptr;
};

TEST_F(SoundManagerCues, EveryCueIsHeardAndIsAnEffectUnderTheManager) {
    for (int i = 0; i < Vorplex::kSoundCueCount; ++i) {
        const auto cue = static_cast<SoundCue>(i);
        SCOPED_TRACE(Vorplex::SoundCueName(cue));
        SoundEffect* effect = manager->cues[static_cast<std::size_t>(i)].effect.Get();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->gameObject()->parent(), object);
        EXPECT_GT(effect->Count(), 0);
        manager->PlayCue(cue);
        EXPECT_EQ(Playing(), 1);
        // Emptying the mixer lets each cue be counted alone; otherwise the second would give 2.
        audio.Mixer().StopAll();
        runtime.Frame(1.f / 60.f);
    }
    // The coins field and the table's entry must lead to the same effect object, not to two alike.
    EXPECT_EQ(manager->coins.Get(), manager->cues[static_cast<std::size_t>(SoundCue::Coins)].effect.Get());
    EXPECT_NE(manager->SfxAudioSource(), nullptr);
}

TEST_F(SoundManagerCues, SoundOffStopsWhatPlaysAndSilencesEveryCueWithoutARandomDraw) {
    manager->PlayCue(SoundCue::Launch);
    manager->PlayCue(SoundCue::Coins);
    ASSERT_EQ(Playing(), 2);
    std::vector<bool> heard;
    manager->OnSoundToggled().Subscribe([&](bool on) { heard.push_back(on); });
    manager->ToggleSounds();
    EXPECT_EQ(Playing(), 0);
    // This is a copy of the generator's state, compared after all cues were asked for. A single
    // draw in between would make the two differ.
    const auto before = Engine::Random::engine();
    for (int i = 0; i < Vorplex::kSoundCueCount; ++i) manager->PlayCue(static_cast<SoundCue>(i));
    EXPECT_EQ(Playing(), 0);
    EXPECT_TRUE(before == Engine::Random::engine()) << "a silent cue leaves the run's random draws alone";
    manager->ToggleSounds();
    EXPECT_TRUE(object->activeSelf());
    // Subscribers get the new state of the switch; false comes first because the sound was on to
    // begin with.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    runtime.Frame(1.f / 60.f);
    manager->PlayCue(SoundCue::GroundHit);
    EXPECT_EQ(Playing(), 1);
}

}  // namespace
