/*
 * Checks that the sound and vibration switches flip, announce their new value, and exchange it
 * with the player's progress record. A table of two rows wraps each component's calls in one
 * common shape, so most tests loop over the rows and run the same steps on both. The live switch
 * and the record are separate: Save copies the switch into the record and Load copies it back. The
 * last test covers what sound alone does, which is to switch its own object off.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "Services/PlayerProgressManager/IPlayerProgressManager.h"
#include "Services/SoundManager/SoundManager.h"
#include "Services/VibrationController/VibrationController.h"
#include "engine/scene/GameObject.h"

using Vorplex::PlayerProgress;

namespace {

// Hands out a reference to its own record, so what a component writes there is visible to the test
// at once. Load and Save do nothing, which leaves the record to the test and the switches.
class FakeProgressManager : public Vorplex::IPlayerProgressManager {
public:
    PlayerProgress& GetPlayerProgress() override { return progress; }
    void SetPlayerProgress(const PlayerProgress& value) override { progress = value; }
    void Clear() override { progress = {}; }
    void Load() override {}
    void Save() override {}

    PlayerProgress progress;
};

// The two switches of the settings window behave alike; each row says how to reach one.
struct Switch {
    const char* name;
    std::function<bool()> flag;
    std::function<void()> toggle;
    Engine::Event<bool>* toggled;
    Vorplex::ISaveable* saveable;
    // Pointer to the record's field for this switch, so one loop can read and write either field.
    bool PlayerProgress::*stored;
};

class SoundAndVibrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        soundObject = Engine::GameObject::Create("SoundManager");
        sound = soundObject->AddComponent<Vorplex::SoundManager>();
        // Passes the progress manager in directly, so no services locator is needed here.
        sound->Construct(&progress);
        vibroObject = Engine::GameObject::Create("VibrationController");
        vibro = vibroObject->AddComponent<Vorplex::VibrationController>();
        vibro->Construct(&progress);
        // The rows hold pointers into this test's components and lambdas over this fixture, so
        // they are rebuilt for each test.
        switches = {
            {"sound", [this] { return sound->IsSoundEnabled(); }, [this] { sound->ToggleSounds(); },
             &sound->OnSoundToggled(), sound, &PlayerProgress::IsSoundEnabled},
            {"vibration", [this] { return vibro->IsVibroEnabled(); }, [this] { vibro->ToggleVibro(); },
             &vibro->OnVibroToggled(), vibro, &PlayerProgress::IsVibroEnabled},
        };
    }

    // Declared before the objects whose components point to it, so it is destroyed after them.
    FakeProgressManager progress;
    std::unique_ptr<Engine::GameObject> soundObject;
    std::unique_ptr<Engine::GameObject> vibroObject;
    Vorplex::SoundManager* sound = nullptr;
    Vorplex::VibrationController* vibro = nullptr;
    std::vector<Switch> switches;
};

TEST_F(SoundAndVibrationTest, SwitchesStartOnAndEachToggleRaisesTheNewValue) {
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(s.flag());
        std::vector<bool> heard;
        s.toggled->Subscribe([&](bool on) { heard.push_back(on); });
        s.toggle();
        EXPECT_FALSE(s.flag());
        s.toggle();
        EXPECT_TRUE(s.flag());
        EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    }
}

TEST_F(SoundAndVibrationTest, AToggleReachesTheProgressRecordOnlyWhenSaved) {
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.name);
        // Set to match the switch, which starts on, so any change in the field can only come from
        // Save.
        progress.progress.*s.stored = true;
        s.toggle();
        EXPECT_TRUE(progress.progress.*s.stored) << "not before the save";
        s.saveable->Save();
        EXPECT_FALSE(progress.progress.*s.stored);
        s.toggle();
        s.saveable->Save();
        EXPECT_TRUE(progress.progress.*s.stored);
    }
}

TEST_F(SoundAndVibrationTest, LoadTakesTheStoredSwitchAndTogglesGoOnFromThere) {
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.name);
        progress.progress.*s.stored = false;
        s.saveable->Load();
        EXPECT_FALSE(s.flag());
        s.toggle();
        EXPECT_TRUE(s.flag());
        progress.progress.*s.stored = true;
        // Turns the live switch off while the record says on, so the Load that follows has to
        // overwrite it.
        s.toggle();
        s.saveable->Load();
        EXPECT_TRUE(s.flag());
    }
}

TEST_F(SoundAndVibrationTest, SoundOffSilencesTheManagersObjectAndARestoredOffDoesToo) {
    sound->ToggleSounds();
    EXPECT_FALSE(soundObject->activeSelf());
    // The component must still answer while its own object is inactive, or sound could not be
    // turned on again.
    sound->ToggleSounds();
    EXPECT_TRUE(soundObject->activeSelf());

    progress.progress.IsSoundEnabled = false;
    // Loading has to apply the stored value to the object as well, not only to the flag.
    sound->Load();
    EXPECT_FALSE(soundObject->activeSelf()) << "the settings would show off while the audio plays";
    sound->ToggleSounds();
    EXPECT_TRUE(soundObject->activeSelf());
}

}  // namespace
