#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "EffectsContent.h"
#include "EffectsFixture.h"
#include "Models/Fireworks.h"
#include "Services/EffectsFactory/IEffectsFactory.h"
#include "Services/NewRecordManager/NewRecordFlag.h"
#include "Services/NewRecordManager/NewRecordManager.h"
#include "Services/PlayerProgressManager/IPlayerProgressManager.h"
#include "Services/SaveLoadManager/ISaveLoadManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/WorldText.h"
#include "engine/tween/Tweens.h"
#include "support/TestSupport.h"

namespace EffectsTest {
namespace {

using Engine::Vector3;
using Vorplex::NewRecordFlag;
using Vorplex::NewRecordManager;

// Keeps the progress in memory. The field is public so that a test can change the distance and the
// best distance separately, in the middle of a run.
class Progress : public Vorplex::IPlayerProgressManager {
public:
    Vorplex::PlayerProgress& GetPlayerProgress() override { return progress; }
    void SetPlayerProgress(const Vorplex::PlayerProgress& value) override { progress = value; }
    void Clear() override { progress = {}; }
    void Load() override {}
    void Save() override {}
    Vorplex::PlayerProgress progress;
};

// Backs the save interface with a real file in the test's temporary folder, so values go through
// the actual writing and parsing.
class Saves : public Vorplex::ISaveLoadManager {
public:
    explicit Saves(const std::filesystem::path& path) : file(path) {}
    void Construct(Vorplex::GameStateMachine*, Vorplex::ServicesLocator*,
                   Vorplex::IPlayerProgressManager*) override {}
    void ClearAllSaves() override { file.DeleteFile(); }
    Engine::SaveFile file;

protected:
    Engine::SaveFile& Store() override { return file; }
};

// Supplies only the fireworks. The other effects are null, so the code under test must not need
// them here.
class Effects : public Vorplex::IEffectsFactory {
public:
    void Construct(Vorplex::IAssetsProvider*, Vorplex::ICameraManager*) override {}
    void Initialize() override {}
    Vorplex::Fireworks* Fireworks() const override { return fireworks; }
    Vorplex::VisualEffect* Smoke() const override { return nullptr; }
    Vorplex::VisualEffect* Explosion() const override { return nullptr; }
    Vorplex::VisualEffect* Hit() const override { return nullptr; }
    Vorplex::VisualEffect* Slam() const override { return nullptr; }
    Vorplex::Fireworks* fireworks = nullptr;
};

class NewRecordFlagTest : public EffectsFixture {
protected:
    static constexpr float kPopup = 2.f * NewRecordFlag::PopupStepSeconds;

    void SetUp() override {
        // Fireworks and the flag template have to be ready before Construct hands everything to
        // the manager. The subscription counts starts of the world fireworks, not single bursts.
        effects.fireworks = WithParticles<Vorplex::Fireworks>("Fireworks");
        effects.fireworks->OnPlay.Subscribe([this] { ++fireworksStarted; });
        Engine::GameObject* m = scene->CreateObject("NewRecordManager");
        manager = m->AddComponent<NewRecordManager>();
        manager->flagGroupPrefab = flagTemplate->GetComponent<NewRecordFlag>();
        manager->Construct(&progress, &effects, &saves);
        // The hillside behind the road: ground from x = 0 to 200 at z = 12, its top at y = -x / 10.
        for (float x = 5.f; x < 200.f; x += 10.f) Ground(x, -x / 10.f);
        // One frame passes with the ground in place before a test casts its first ray.
        Frames(1);
    }
    void Ground(float x, float top, const char* tag = "Ground") {
        Engine::GameObject* g = scene->CreateObject("Hillside");
        g->SetTag(tag);
        // The box is 2 high, so a centre 1 below top puts its upper face exactly at top. It is 10
        // wide, so blocks placed 10 apart touch without gaps: the one at x = 55 covers 50 to 60
        // with its top at -5.5.
        g->transform().SetPosition({x, top - 1.f, 12.f});
        g->AddComponent<Engine::BoxCollider>(Vector3{10.f, 2.f, 6.f});
    }
    // A run that holds the record: its distance is the best so far.
    void Record(float distance) {
        progress.progress.DistanceTraveled = distance;
        progress.progress.MaxDistanceTraveled = distance;
    }
    NewRecordFlag* Flag() const { return manager->CurrentFlag(); }
    std::string Text() const { return Flag()->textField.Get()->text(); }

    TestSupport::TempDir dir;
    Progress progress;
    // Declared after dir, because its initializer builds the path from it and members are
    // initialized in declaration order.
    Saves saves{dir / "save.json"};
    Effects effects;
    // Owned by the fixture and not part of the scene. The manager holds a pointer to its
    // NewRecordFlag as the prefab, so it must stay alive while flags can still be created.
    std::unique_ptr<Engine::GameObject> flagTemplate = Content::BuildRecordFlagTemplate({});
    NewRecordManager* manager = nullptr;
    int fireworksStarted = 0;
};

TEST_F(NewRecordFlagTest, ARecordHitPlacesTheFlagOnTheGroundBelowTheRayWithTheBestDistance) {
    Record(123.9f);
    // x = 52 falls in the block centred at 55, whose top is at -5.5. The height comes from the
    // block, not from the slope at 52 itself, which would give -5.2.
    manager->TryToShowFlagAt(52.f);
    ASSERT_NE(Flag(), nullptr);
    EXPECT_EQ(Flag()->transform()->parent(), manager->transform()) << "kept under the manager";
    const Vector3 at = Flag()->transform()->position();
    EXPECT_NEAR(at.x, 52.f, 1e-3f);
    EXPECT_NEAR(at.y, -5.5f, 1e-3f) << "the top of the hillside block under x = 52";
    // The flag's own object stays at z = 0, although the ground that gave its height spans z = 9
    // to 15.
    EXPECT_EQ(at.z, 0.f);
    // The fraction is cut off, not rounded: 123.9 gives 123.
    EXPECT_EQ(Text(), "123M");
    EXPECT_EQ(manager->CurrentFlagPositionX(), 52.f);
}

TEST_F(NewRecordFlagTest, TheFlagOnlyMovesForwardWhileTheRunHoldsTheRecord) {
    Record(20.f);
    manager->TryToShowFlagAt(50.f);
    // 40 lies behind the flag at 50, so the call changes neither the flag nor the kept position.
    manager->TryToShowFlagAt(40.f);
    EXPECT_NEAR(Flag()->transform()->position().x, 50.f, 1e-3f);
    EXPECT_EQ(manager->CurrentFlagPositionX(), 50.f);
    // Not the record any more: farther hits leave it.
    progress.progress.DistanceTraveled = 10.f;
    // 10 is now below the best of 20, so even a position farther ahead is ignored.
    manager->TryToShowFlagAt(90.f);
    EXPECT_NEAR(Flag()->transform()->position().x, 50.f, 1e-3f);
    // Equal to the best counts as holding it.
    progress.progress.DistanceTraveled = 20.f;
    manager->TryToShowFlagAt(90.f);
    EXPECT_NEAR(Flag()->transform()->position().x, 90.f, 1e-3f);
}

TEST_F(NewRecordFlagTest, ShowFlagWithoutAPositionDoesNothingAlsoWhenAFlagExists) {
    manager->ShowFlag();
    EXPECT_EQ(Flag(), nullptr);
    Record(10.f);
    manager->TryToShowFlagAt(30.f);
    Seconds(1.f);
    ASSERT_NE(Flag(), nullptr);
    // Taken after a full second, when the first pop-up has ended and its fireworks have been
    // counted. Any later increase would come from the second ShowFlag.
    const int started = fireworksStarted;
    // Clear forgets the position but leaves the flag object, so this covers ShowFlag with a flag
    // and no position.
    manager->Clear();
    manager->ShowFlag();
    Seconds(1.f);
    EXPECT_EQ(Flag()->transform()->localScale(), Vector3::One()) << "no new pop-up";
    EXPECT_EQ(fireworksStarted, started);
}

TEST_F(NewRecordFlagTest, TheFlagPopsUpAndTheFireworksStartAboveItWhenThePopupEnds) {
    Record(10.f);
    manager->TryToShowFlagAt(30.f);
    // The scale drops to zero within the call itself, before any frame runs.
    EXPECT_EQ(Flag()->transform()->localScale(), Vector3::Zero());
    // The first step grows the flag to PopupScale and the second settles it at normal size. The
    // fireworks wait for the end of both.
    Seconds(NewRecordFlag::PopupStepSeconds);
    EXPECT_NEAR(Flag()->transform()->localScale().x, NewRecordFlag::PopupScale, 0.02f);
    EXPECT_EQ(fireworksStarted, 0);
    // The extra 0.05 s is three frames, enough to absorb the rounding of seconds to whole frames.
    Seconds(NewRecordFlag::PopupStepSeconds + 0.05f);
    EXPECT_EQ(Flag()->transform()->localScale(), Vector3::One());
    EXPECT_EQ(fireworksStarted, 1);
    // Above the visible flag: behind the road, 20 m up (the first burst moves it within its radius).
    const Vector3 centre = Flag()->FlagPosition() + Vector3{0.f, NewRecordManager::FireworksHeight, 0.f};
    EXPECT_LE((effects.fireworks->transform()->position() - centre).Magnitude(),
              effects.fireworks->worldRadius + 1e-3f);
}

TEST_F(NewRecordFlagTest, TwoQuickRecordHitsRestartThePopupAndTheFireworksFollowTheLast) {
    Record(10.f);
    manager->TryToShowFlagAt(30.f);
    // Short enough to fall inside the first pop-up, so the second hit interrupts it.
    Seconds(0.2f);
    Record(12.f);
    manager->TryToShowFlagAt(35.f);
    EXPECT_EQ(Flag()->transform()->localScale(), Vector3::Zero()) << "the second hit starts it again";
    EXPECT_EQ(Text(), "12M");
    // 0.4 s after the first hit but only 0.2 s after the second. Had the first pop-up gone on, its
    // fireworks would have started by now.
    Seconds(0.2f);
    EXPECT_EQ(fireworksStarted, 0) << "the first pop-up never completed";
    Seconds(0.15f);
    EXPECT_EQ(fireworksStarted, 1);
    EXPECT_EQ(manager->gameObject()->transform().childCount(), 1u) << "one flag, reused";
}

TEST_F(NewRecordFlagTest, NoFlagWhereTheRayFindsNoGroundOrSomethingElseFirst) {
    Record(10.f);
    // The last block is centred at 195 and ends at x = 200, so the ray at 250 meets nothing.
    manager->TryToShowFlagAt(250.f);  // past the hillside's end
    EXPECT_EQ(Flag(), nullptr);
    EXPECT_EQ(manager->CurrentFlagPositionX(), 250.f) << "the position is kept and stored";
    // A crate on the hillside, not tagged as ground, where the ray comes down first.
    Engine::GameObject* crate = scene->CreateObject("Crate");
    // The crate spans y = 18 to 22, well above the ground put under it at y = 0. The ray from
    // above meets the crate first, and an untagged hit must not be passed through to the ground
    // below.
    crate->transform().SetPosition({260.f, 20.f, 12.f});
    crate->AddComponent<Engine::BoxCollider>(Vector3{4.f, 4.f, 4.f});
    Ground(260.f, 0.f);
    Frames(1);
    manager->TryToShowFlagAt(260.f);
    EXPECT_EQ(Flag(), nullptr);
}

TEST_F(NewRecordFlagTest, ThePositionIsStoredAndABrokenStoredValueShowsNoFlag) {
    Record(10.f);
    manager->TryToShowFlagAt(42.f);
    manager->Save();
    // Clearing between Save and Load makes sure that the 42 comes from the file and not from
    // memory.
    manager->Clear();
    manager->Load();
    EXPECT_EQ(manager->CurrentFlagPositionX(), 42.f);

    // A position that is not a number is never written: the file holds 0, said once with the key.
    {
        // The inner scope ends this capture before the loop below opens its own.
        TestSupport::LogCapture log;
        saves.file.Save<float>(NewRecordManager::FlagPositionKey, std::numeric_limits<float>::quiet_NaN());
        EXPECT_TRUE(log.Contains(NewRecordManager::FlagPositionKey));
    }
    manager->Load();
    EXPECT_EQ(manager->CurrentFlagPositionX(), 0.f);

    // Nor is one read back from an edited file: no flag, and the log names the key.
    for (const char* stored : {"\"NaN\"", "null", "1e39", "\"far\""}) {
        SCOPED_TRACE(stored);
        // The file is written by hand to get values that Save would not produce: text instead of a
        // number, null, and 1e39, which is a valid number but beyond the largest float, about
        // 3.4e38.
        TestSupport::WriteFile(dir / "save.json", std::string("{\"") + NewRecordManager::FlagPositionKey +
                                                      "\": {\"type\": \"float\", \"value\": " + stored +
                                                      "}}");
        // A new SaveFile on the same path takes in the edited text in place of what the old object
        // held.
        saves.file = Engine::SaveFile(dir / "save.json");
        TestSupport::LogCapture log;
        manager->Load();
        EXPECT_EQ(manager->CurrentFlagPositionX(), 0.f);
        EXPECT_TRUE(log.Contains(NewRecordManager::FlagPositionKey));
    }
}

TEST(NewRecordFlagText, WholeMetresAndM) {
    NewRecordManager manager;
    EXPECT_EQ(manager.FlagText(123.9f), "123M");
    EXPECT_EQ(manager.FlagText(0.4f), "0M");
    EXPECT_EQ(manager.FlagText(-0.5f), "0M");
    EXPECT_EQ(manager.FlagText(1e7f), "10000000M");
}

}  // namespace
}  // namespace EffectsTest
