/*
 * Tests the camera manager, the real camera and the small components that depend on them, using
 * the shipped rig data in an otherwise empty scene. The manager works on virtual cameras by index:
 * it sets priorities, targets and follow distances, and a driver on the real camera then follows
 * the camera with the highest priority. Those changes reach the real camera only when a frame
 * runs, so tests step the runtime between a call and its check. The remaining tests cover
 * screen-to-plane picking, components that face the camera, and a gravity substitute.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CameraContent.h"
#include "Components/FakeGravity.h"
#include "Components/LookAsCamera.h"
#include "Components/LookAtCamera.h"
#include "Components/RotationFreezer.h"
#include "ContentData.h"
#include "Infrastructure/ServicesLocator.h"
#include "Models/CameraAgent.h"
#include "Models/VirtualCamera.h"
#include "Services/CameraManager/CameraManager.h"
#include "engine/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/CameraRig/CameraRigDriver.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace Vorplex;
using Engine::Vector3;

namespace {

// Compares each axis on its own with an absolute tolerance, so a failure names the axis that is
// off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// The main scene's camera rig as shipped, with a camera manager registered the way the bootstrap does.
class CamerasTest : public ::testing::Test {
protected:
    // The order matters: the locator and manager must exist and know the real camera before the
    // rig is added, because the rig's cameras register with the manager when they start.
    void SetUp() override {
        runtime.Scenes().RegisterScene("Main", [](Engine::Scene&) {});
        scene = runtime.Scenes().LoadScene("Main");
        auto* locator = scene->CreateObject("Bootstrap")->AddComponent<ServicesLocator>();
        locator->Initialize();
        manager = locator->RegisterService<ICameraManager>(std::make_unique<CameraManager>());

        Engine::GameObject* camera = scene->CreateObject("Main Camera");
        camera->AddComponent<Engine::Camera>();
        agent = camera->AddComponent<CameraAgent>();
        manager->SetCamera(agent);

        std::string error;
        auto data = Content::LoadCameraRigData(Content::DefaultAssetsDir(), &error);
        // The loader's own error text is printed if the rig data can't be read, and the rest of
        // the setup is skipped.
        ASSERT_TRUE(data) << error;
        Content::AddCameraRig(*scene, *camera, *data);
        // The first frame starts the rig's cameras; before it the manager would have none to
        // count.
        Frame();
    }
    void Frame() { runtime.Frame(1.f / 60.f); }
    // Lists the priorities by camera index, so one comparison covers the chosen camera and all the
    // others.
    std::vector<int> Priorities() const {
        std::vector<int> p;
        for (int i = 0; i < manager->VirtualCamerasCount(); ++i)
            p.push_back(manager->GetCamera(i)->Priority());
        return p;
    }

    // The scene, manager and agent below are plain pointers to objects that live in this runtime's
    // scene.
    Engine::Runtime runtime;
    Engine::Scene* scene = nullptr;
    CameraManager* manager = nullptr;
    CameraAgent* agent = nullptr;
};

TEST_F(CamerasTest, TheRigCamerasRegisterInStartOrder) {
    ASSERT_EQ(manager->VirtualCamerasCount(), 3);
    EXPECT_EQ(manager->GetCamera(0)->gameObject()->name(), "GridVirtualCamera");
    EXPECT_EQ(manager->GetCamera(1)->gameObject()->name(), "RunVirtualCamera");
    EXPECT_EQ(manager->GetCamera(2)->gameObject()->name(), "FinishVirtualCamera");
    EXPECT_NE(agent->GetComponent<Engine::CameraRigDriver>(), nullptr);
    // With three cameras the valid indices are 0 to 2, so 3 is the first one past the end.
    EXPECT_THROW(manager->GetCamera(3), std::out_of_range);
    EXPECT_THROW(manager->SnapCameraToTarget(-1), std::out_of_range);
}

TEST_F(CamerasTest, SelectionGivesEightToOneCameraAndFourToTheRest) {
    manager->SelectVirtualCamera(1);
    EXPECT_EQ(Priorities(), (std::vector<int>{4, 8, 4}));
    manager->SelectVirtualCamera(manager->GetCamera(2));
    EXPECT_EQ(Priorities(), (std::vector<int>{4, 4, 8}));
    // Unlike GetCamera, selecting an index that doesn't exist does not throw: no camera matches,
    // so all of them drop to 4.
    manager->SelectVirtualCamera(3);
    EXPECT_EQ(Priorities(), (std::vector<int>{4, 4, 4}));

    manager->SelectVirtualCamera(1);
    // Selection only changes priorities; the driver picks its live camera during the frame.
    Frame();
    EXPECT_EQ(agent->GetComponent<Engine::CameraRigDriver>()->LiveCamera(), manager->GetCamera(1)->rigCamera);
}

TEST_F(CamerasTest, SnapPutsACameraOnItsTargetAtOnceAndWithoutATargetChangesNothing) {
    Engine::GameObject* robot = scene->CreateObject("Robot");
    robot->transform().SetPosition({40.f, -15.f, 0.f});
    manager->SetVirtualCameraTarget(1, &robot->transform());
    Frame();
    Engine::RigCamera* run = manager->GetCamera(1)->rigCamera;
    // The robot stands still, so the desired position read before the snap is still the right one
    // after it.
    const Vector3 onTarget = run->DesiredPosition();
    EXPECT_GT(Vector3::Distance(run->transform()->position(), onTarget), 1.f);  // still on its way
    manager->SnapCameraToTarget(1);
    Frame();
    ExpectNear(run->transform()->position(), onTarget);

    // All equal: the camera enabled last is shown, so a switch off and on would move the grid camera to
    // the front.
    manager->SelectVirtualCamera(-1);
    manager->SetVirtualCameraTarget(1, nullptr);
    Engine::RigCamera* grid = manager->GetCamera(0)->rigCamera;
    const Vector3 gridAt = grid->transform()->position();
    const Engine::RigCamera* shown = Engine::RigCamera::Highest();
    // With the target cleared there is nothing to snap to, so both the shown camera and the grid
    // camera's position must stay as recorded.
    manager->SnapCameraToTarget(0);
    Frame();
    EXPECT_EQ(Engine::RigCamera::Highest(), shown);
    EXPECT_TRUE(grid->isActiveAndEnabled());
    ExpectNear(grid->transform()->position(), gridAt);
}

TEST_F(CamerasTest, FollowDistanceTweensOverTheGivenDurationOrIsSetAtOnce) {
    VirtualCamera* run = manager->GetCamera(1);
    const float start = run->FollowDistance();
    manager->SetVirtualCameraDistance(1, start + 10.f, 1.f);
    // Thirty frames of 1/60 s are half of the one-second tween, so the distance must lie strictly
    // between its two ends.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_GT(run->FollowDistance(), start);
    EXPECT_LT(run->FollowDistance(), start + 10.f);
    // A new distance cancels the running tween.
    manager->SetVirtualCameraDistance(1, 3.f, 0.f);
    EXPECT_FLOAT_EQ(run->FollowDistance(), 3.f);
    // Another full second is more than the cancelled tween had left, so if it were still running
    // it would have moved the distance away from 3.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_FLOAT_EQ(run->FollowDistance(), 3.f);
}

// The real camera at the origin looking along +z: the ray through the middle of the screen starts on the
// near plane (z = 0.3) and runs along +z, so a plane z = c is met at t = c - 0.3.
TEST_F(CamerasTest, PlanePointInFrontBehindAndParallel) {
    // The driver would otherwise move the real camera back to the rig's live camera and overwrite
    // the pose set next.
    agent->GetComponent<Engine::CameraRigDriver>()->SetEnabled(false);
    agent->transform()->SetPositionAndRotation({}, {});
    const Vector3 middle{270.f, 480.f, 0.f};
    struct Case {
        const char* name;
        Plane plane;
        Vector3 expected;
    };
    // A plane is a normal and an offset d with normal · p + d = 0, so {0, 0, 1} with d = -3.3 is z
    // = 3.3 and t = 3. With d = 1.7 it is z = -1.7 and t = -2; the distance is used without its
    // sign, giving z = 0.3 + 2 = 2.3. A parallel plane, or one just behind the camera, gives the
    // zero vector.
    const Case cases[] = {
        {"in front, t = 3", {{0.f, 0.f, 1.f}, -3.3f}, {0.f, 0.f, 3.3f}},
        {"just behind, t = -0.5", {{0.f, 0.f, 1.f}, 0.2f}, {}},
        {"behind, t = -2: mirrored in front", {{0.f, 0.f, 1.f}, 1.7f}, {0.f, 0.f, 2.3f}},
        {"parallel", {{1.f, 0.f, 0.f}, -1.f}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(agent->GetPlanePoint(c.plane, middle), c.expected);
    }

    // Pitched 90 degrees the camera looks straight down from a height of 10, so the middle ray
    // meets the ground directly below it and x and z stay the same.
    agent->transform()->SetPositionAndRotation({2.f, 10.f, 1.f}, Engine::Quaternion::Euler(90.f, 0.f, 0.f));
    ExpectNear(agent->GetGroundPlanePoint(middle), {2.f, 0.f, 1.f});
}

TEST_F(CamerasTest, FacingComponentsFollowTheRealCamera) {
    Engine::GameObject* parent = scene->CreateObject("Spinner");
    parent->transform().SetPosition({5.f, 0.f, 5.f});
    // The parent is turned on all three axes, so a child that merely inherited its rotation would
    // fail every check below.
    parent->transform().SetRotation(Engine::Quaternion::Euler(30.f, 60.f, 10.f));
    auto* at = parent->CreateChild("At")->AddComponent<LookAtCamera>();
    auto* as = parent->CreateChild("As")->AddComponent<LookAsCamera>();
    auto* frozen = parent->CreateChild("Frozen")->AddComponent<RotationFreezer>();
    for (int i = 0; i < 3; ++i) Frame();

    const Engine::Transform& camera = *agent->transform();
    // The first component points at the camera's position, the second copies its viewing
    // direction, and the third keeps the world axes despite the turned parent.
    ExpectNear(at->transform()->forward(), (camera.position() - at->transform()->position()).Normalized());
    ExpectNear(as->transform()->forward(), camera.forward());
    ExpectNear(frozen->transform()->forward(), {0.f, 0.f, 1.f});
    ExpectNear(frozen->transform()->up(), {0.f, 1.f, 0.f});
}

TEST_F(CamerasTest, FakeGravityAcceleratesEveryBodyAlikeWhateverItsMass) {
    Engine::PhysicsWorld world;
    // World gravity is zero and each body also opts out of it, leaving FakeGravity as the only
    // pull.
    world.SetGravity({});
    std::vector<Engine::Rigidbody*> bodies;
    for (float mass : {1.f, 10.f}) {
        Engine::GameObject* o = scene->CreateObject("Falling");
        // The mass also spaces the bodies out, at x = 3 and x = 30, so they don't collide.
        o->transform().SetPosition({mass * 3.f, 0.f, 0.f});
        o->AddComponent<Engine::SphereCollider>();
        auto* body = o->AddComponent<Engine::Rigidbody>();
        body->SetMass(mass);
        body->SetUseGravity(false);
        o->AddComponent<FakeGravity>();
        bodies.push_back(body);
    }
    // One second of fixed steps.
    for (int i = 0; i < 50; ++i) runtime.Frame(Engine::Time::FixedDeltaTime());
    for (Engine::Rigidbody* body : bodies) {
        SCOPED_TRACE(body->mass());
        // After one second the speed equals the acceleration, 32. A force that ignored mass would
        // leave the body of mass 10 at a tenth of that, 3.2.
        ExpectNear(body->velocity(), {0.f, -32.f, 0.f}, 0.05f);
    }
}

}  // namespace
