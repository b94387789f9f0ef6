/*
 * Drives a trail component through a whole engine runtime and checks which points it holds after a
 * known number of frames. The fixture builds a new scene with one moving object per test, and the
 * tests step it at 60 frames a second. Counts follow from arithmetic: the 0.5 second lifetime
 * spans 30 frames, and a point needs 0.1 units of movement.
 */
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

class TrailRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.Scenes().RegisterScene("T", [](Scene&) {});
        runtime.Scenes().LoadScene("T");
        mover = runtime.Scenes().GetActiveScene()->CreateObject("Mover");
        trail = mover->AddComponent<TrailRenderer>();
        trail->time = 0.5f;
        trail->minVertexDistance = 0.1f;
    }
    // Frames through the engine loop, moving `step` each frame.
    void Move(const Vector3& step, int frames) {
        // The object moves before the frame runs, so a point recorded in that frame sits at the
        // new position.
        for (int i = 0; i < frames; ++i) {
            mover->transform().Translate(step);
            runtime.Frame(kFrame);
        }
    }

    Runtime runtime;
    GameObject* mover = nullptr;
    TrailRenderer* trail = nullptr;
};

TEST_F(TrailRendererTest, RecordsAPointEachTimeTheObjectMovesFarEnough) {
    Move({0.f, 0.f, 0.f}, 5);
    EXPECT_EQ(trail->positionCount(), 1u) << "standing still records only the first point";
    // From the point at 0, x = 0.06 is too near and 0.12 records, then 0.24, 0.36, 0.48 and 0.6:
    // five more points.
    Move({0.06f, 0.f, 0.f}, 10);  // steps below the minimum distance: every second one records
    EXPECT_EQ(trail->positionCount(), 6u);
    for (std::size_t i = 1; i < trail->positionCount(); ++i) {
        EXPECT_GT(trail->GetPosition(i).x, trail->GetPosition(i - 1).x) << "oldest first";
        EXPECT_LT(trail->GetAge(i), trail->GetAge(i - 1));
    }
    EXPECT_NEAR(trail->GetPosition(trail->positionCount() - 1).x, 0.6f, 1e-4f);
}

TEST_F(TrailRendererTest, PointsOlderThanTheTrailTimeAreDropped) {
    Move({0.2f, 0.f, 0.f}, 60);
    // Half a second of frames, give or take the frame on the boundary.
    EXPECT_NEAR(static_cast<int>(trail->positionCount()), 30, 1);
    for (std::size_t i = 0; i < trail->positionCount(); ++i) EXPECT_LE(trail->GetAge(i), trail->time + 1e-4f);
    // 40 frames last about 0.67 s, longer than the trail time, so every point left by the movement
    // has expired.
    Move({0.f, 0.f, 0.f}, 40);
    // At rest, the trail shrinks away behind the object: at most the object's own place is left.
    EXPECT_LE(trail->positionCount(), 1u);
    for (std::size_t i = 0; i < trail->positionCount(); ++i)
        EXPECT_EQ(trail->GetPosition(i), mover->transform().position());
}

TEST_F(TrailRendererTest, NotEmittingRecordsNothingButOldPointsStillExpire) {
    Move({0.2f, 0.f, 0.f}, 10);
    ASSERT_EQ(trail->positionCount(), 10u);
    trail->emitting = false;
    // The oldest point is now about 20 frames old, 0.33 s, so none has expired yet.
    Move({0.2f, 0.f, 0.f}, 10);
    EXPECT_EQ(trail->positionCount(), 10u);
    // Now even the newest point is some 40 frames old.
    Move({0.2f, 0.f, 0.f}, 30);
    EXPECT_EQ(trail->positionCount(), 0u);
}

TEST_F(TrailRendererTest, ClearForgetsEveryPointAndTheCapKeepsTheNewest) {
    Move({0.2f, 0.f, 0.f}, 10);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0u);
    mover->transform().SetPosition({100.f, 0.f, 0.f});  // a teleport after Clear leaves no streak
    Move({0.f, 0.f, 0.f}, 1);
    ASSERT_EQ(trail->positionCount(), 1u);
    EXPECT_EQ(trail->GetPosition(0).x, 100.f);

    trail->maxPoints = 8;
    // 20 frames stay within the lifetime, so the cap alone drops points. The newest is at 100 + 20
    // * 0.2 = 104, the oldest seven steps behind at 102.6.
    Move({0.2f, 0.f, 0.f}, 20);
    ASSERT_EQ(trail->positionCount(), 8u);
    EXPECT_NEAR(trail->GetPosition(7).x, 104.f, 1e-3f);
    EXPECT_NEAR(trail->GetPosition(0).x, 102.6f, 1e-3f);
}

}  // namespace
