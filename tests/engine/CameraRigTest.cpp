/*
 * Runs the camera rig through whole runtime frames and checks where the real camera ends up.
 * RigCamera objects carry a priority and optional follow and look-at targets, while the driver,
 * which sits on the same object as the lens, picks one of them and brings that object's pose and
 * field of view to it, by a cut or a blend. A test changes a rig camera or its target first and
 * then runs frames, since the rig reacts during a frame and the results are read after it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/CameraRig/CameraRigDriver.h"
#include "engine/platform/CameraRig/RigCamera.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace Engine;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

class CameraRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.Scenes().RegisterScene("Rig", [](Scene&) {});
        scene = runtime.Scenes().LoadScene("Rig");
        GameObject* real = scene->CreateObject("Main Camera");
        lens = real->AddComponent<Camera>();
        driver = real->AddComponent<CameraRigDriver>();
    }
    // The time scale is static, so a blend test that set it to 0 would otherwise leave later tests
    // in the same process paused.
    void TearDown() override { Time::SetTimeScale(1.f); }

    RigCamera* AddRigCamera(const char* name, Vector3 position, int priority) {
        GameObject* o = scene->CreateObject(name);
        o->transform().SetPosition(position);
        auto* c = o->AddComponent<RigCamera>();
        c->priority = priority;
        return c;
    }
    Transform* AddTarget(Vector3 position) {
        GameObject* o = scene->CreateObject("Target");
        o->transform().SetPosition(position);
        return &o->transform();
    }
    void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) runtime.Frame(dt);
    }
    Vector3 RealPosition() const { return driver->transform()->position(); }

    Runtime runtime;
    Scene* scene = nullptr;
    Camera* lens = nullptr;
    CameraRigDriver* driver = nullptr;
};

TEST_F(CameraRigTest, ShowsTheHighestEnabledPriorityAndTheLastEnabledOfEquals) {
    RigCamera* a = AddRigCamera("A", {1.f, 0.f, 0.f}, 5);
    RigCamera* b = AddRigCamera("B", {2.f, 0.f, 0.f}, 5);
    RigCamera* c = AddRigCamera("C", {3.f, 0.f, 0.f}, 1);
    Frames(1);
    // A and B share priority 5 and B was enabled later, so B wins; C waits with priority 1 until
    // both are off.
    EXPECT_EQ(driver->LiveCamera(), b);
    ExpectNear(RealPosition(), {2.f, 0.f, 0.f});  // the first camera shown is a cut
    EXPECT_FALSE(driver->IsBlending());

    b->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(driver->LiveCamera(), a);
    a->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(driver->LiveCamera(), c);
    c->SetEnabled(false);
    Vector3 before = RealPosition();
    Frames(1);
    // With no rig camera left, the real camera stays where the last one put it.
    EXPECT_EQ(driver->LiveCamera(), nullptr);
    ExpectNear(RealPosition(), before);
}

// The blend runs on real time: a paused game (time scale 0) still finishes it.
class CameraRigBlendTest : public CameraRigTest, public ::testing::WithParamInterface<float> {};

TEST_P(CameraRigBlendTest, BlendsOverItsTimeAndEndsOnTheNewCamera) {
    RigCamera* from = AddRigCamera("From", {0.f, 0.f, 0.f}, 10);
    RigCamera* to = AddRigCamera("To", {12.f, 6.f, 0.f}, 1);
    from->fieldOfView = 40.f;
    to->fieldOfView = 80.f;
    to->transform()->SetRotation(Quaternion::Euler(0.f, 90.f, 0.f));
    driver->blendSeconds = 1.f;
    Frames(1);
    ExpectNear(RealPosition(), {0.f, 0.f, 0.f});

    Time::SetTimeScale(GetParam());
    // Priority 20 now beats 10 and starts the blend. 30 frames of 1/60 s are half of its 1 s, so
    // the field of view should be midway between 40 and 80.
    to->priority = 20;
    Frames(30);
    EXPECT_TRUE(driver->IsBlending());
    // An ease-in-out is halfway at half time.
    ExpectNear(RealPosition(), {6.f, 3.f, 0.f}, 0.05f);
    EXPECT_NEAR(lens->fieldOfView, 60.f, 0.5f);
    // 61 frames have then run since the switch, one more than the blend needs, so rounding in the
    // summed steps does not leave it unfinished.
    Frames(31);
    EXPECT_FALSE(driver->IsBlending());
    ExpectNear(RealPosition(), {12.f, 6.f, 0.f});
    // A yaw of 90 degrees turns forward from +z to +x.
    ExpectNear(driver->transform()->forward(), {1.f, 0.f, 0.f});
    EXPECT_FLOAT_EQ(lens->fieldOfView, 80.f);
}

// At scale 0 a blend fed with scaled time would stay at its start and fail the halfway check.
INSTANTIATE_TEST_SUITE_P(CameraRigTimeScales, CameraRigBlendTest, ::testing::Values(1.f, 0.f));

TEST_F(CameraRigTest, FollowDampingConvergesTheSameAtAnyFrameRate) {
    // Rigid on x, damped on y and z.
    const Vector3 damping{0.f, 0.5f, 0.25f};
    const Vector3 offset{0.f, 2.f, 0.f};
    Vector3 at30;
    // 1/30 has to come first: its pass stores at30, which the 1/60 pass is compared with.
    for (float dt : {1.f / 30.f, 1.f / 60.f}) {
        SCOPED_TRACE(dt);
        RigCamera* c = AddRigCamera("Follower", {0.f, 0.f, 0.f}, 1);
        c->damping = damping;
        c->followOffset = offset;
        c->followDistance = 5.f;  // backs off along its view, +z
        // A frame without a target comes first, so that the target set next is approached with
        // damping instead of being jumped to.
        Frames(1, dt);
        c->SetFollow(AddTarget({10.f, 10.f, 10.f}));
        // Target plus offset gives y = 10 + 2 = 12, and backing off 5 along +z gives z = 10 - 5 =
        // 5.
        const Vector3 desired{10.f, 12.f, 5.f};

        Frames(1, dt);
        Vector3 p = c->transform()->position();
        EXPECT_FLOAT_EQ(p.x, desired.x);
        EXPECT_GT(p.y, 0.f);
        EXPECT_LT(p.y, desired.y);

        // One frame has already run, so the total is 15 frames at 1/30 or 30 at 1/60, half a
        // second after the target was set in both cases.
        Frames(static_cast<int>(std::lround(0.5f / dt)) - 1, dt);
        if (dt == 1.f / 30.f)
            at30 = c->transform()->position();
        else
            ExpectNear(c->transform()->position(), at30);

        Frames(static_cast<int>(std::lround(8.f / dt)), dt);
        ExpectNear(c->transform()->position(), desired);
        c->gameObject()->SetActive(false);
    }
}

TEST_F(CameraRigTest, SwitchingOffAndOnPlacesItOnItsTargetAtOnce) {
    RigCamera* c = AddRigCamera("Follower", {0.f, 0.f, 0.f}, 1);
    c->damping = {1.f, 1.f, 1.f};
    Frames(1);
    c->SetFollow(AddTarget({20.f, 0.f, 0.f}));
    Frames(1);
    EXPECT_LT(c->transform()->position().x, 1.f);

    // Enabling it again drops the damped approach: the next frame lands on x = 20 although the
    // damping is still 1.
    c->SetEnabled(false);
    c->SetEnabled(true);
    Frames(1);
    ExpectNear(c->transform()->position(), {20.f, 0.f, 0.f});
}

TEST_F(CameraRigTest, LookAtTurnsTheCameraToItsTargetAndALostTargetLeavesItInPlace) {
    RigCamera* c = AddRigCamera("Watcher", {0.f, 0.f, 0.f}, 1);
    GameObject* target = scene->CreateObject("Target");
    target->transform().SetPosition({0.f, 5.f, 5.f});
    c->SetFollow(&target->transform());
    c->SetLookAt(&target->transform());
    // The offset cancels the target's z, 5 - 5 = 0, which leaves the camera level with the target
    // and looking along +z.
    c->followOffset = {0.f, 0.f, -5.f};
    Frames(1);
    ExpectNear(c->transform()->position(), {0.f, 5.f, 0.f});
    ExpectNear(c->transform()->forward(), {0.f, 0.f, 1.f});

    target->transform().SetPosition({5.f, 5.f, 0.f});
    Frames(1);
    ExpectNear(c->transform()->position(), {5.f, 5.f, -5.f});
    ExpectNear(c->transform()->forward(), {0.f, 0.f, 1.f});

    Destroy(target);
    Frames(2);
    EXPECT_EQ(c->Follow(), nullptr);
    ExpectNear(c->transform()->position(), {5.f, 5.f, -5.f});
}

}  // namespace
