#pragma once
// A robot built by hand on a flat "Ground" slab: a root with its body and the Robot, and parts as
// children, each with a box, a contact forwarder and its kind, as the assembler builds one from the
// grid. Services are recording fakes.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "AssemblingSystem/Part.h"
#include "Models/RoadTile.h"
#include "Models/Robot/Arm.h"
#include "Models/Robot/Body.h"
#include "Models/Robot/Head.h"
#include "Models/Robot/Leg.h"
#include "Models/Robot/PartCollisionDetector.h"
#include "Models/Robot/Robot.h"
#include "RobotContent.h"
#include "Services/CameraManager/ICameraManager.h"
#include "Services/VibrationController/IVibrationController.h"
#include "engine/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace RobotTest {

using namespace Vorplex;
using Engine::Vector3;

// Every pattern asked for, in order.
class RecordingVibration : public IVibrationController {
public:
    std::vector<std::string> played;
    bool IsVibroEnabled() const override { return true; }
    Engine::Event<bool>& OnVibroToggled() override { return toggled; }
    void Construct(IPlayerProgressManager*) override {}
    void ToggleVibro() override {}
    void TriggerFailure() override { played.push_back("failure"); }
    void TriggerHeavyImpact() override { played.push_back("heavy"); }
    void TriggerLightImpact() override { played.push_back("light"); }
    void TriggerMediumImpact() override { played.push_back("medium"); }
    void TriggerSelection() override { played.push_back("selection"); }
    void TriggerSuccess() override { played.push_back("success"); }
    void TriggerWarning() override { played.push_back("warning"); }
    void Load() override {}
    void Save() override {}

private:
    Engine::Event<bool> toggled;
};

// Remembers the targets cameras were given.
class RecordingCameras : public ICameraManager {
public:
    std::vector<std::pair<int, Engine::Transform*>> targets;
    CameraAgent* Camera() const override { return nullptr; }
    void AddVirtualCamera(VirtualCamera*) override {}
    void SelectVirtualCamera(VirtualCamera*) override {}
    void SelectVirtualCamera(int) override {}
    void SetCamera(CameraAgent*) override {}
    void SetVirtualCameraTarget(int index, Engine::Transform* target) override {
        targets.emplace_back(index, target);
    }
    void SetVirtualCameraDistance(int, float, float) override {}
    void SnapCameraToTarget(int) override {}
    VirtualCamera* GetCamera(int) const override { return nullptr; }
};

class RobotFixture : public ::testing::Test {
protected:
    static constexpr float kMass = 10.f;
    static constexpr float kStep = 0.02f;

    RobotFixture() {
        runtime.Scenes().RegisterScene("T", [](Engine::Scene&) {});
        scene = runtime.Scenes().LoadScene("T");
        Content::SetUpRobotLayers();
        Engine::Physics::SetGravity({0.f, -20.f, 0.f});
    }
    ~RobotFixture() override {
        Engine::Physics::ResetLayers();
        Engine::Time::SetTimeScale(1.f);
    }

    // A slab whose top is at y = topY, tagged "Ground", with a road tile.
    Engine::GameObject* Ground(float topY = 0.f, float bounceMultiplier = 1.f) {
        Engine::GameObject* g = scene->CreateObject("Ground");
        g->SetTag(Robot::GroundTag);
        g->transform().SetPosition({0.f, topY - 1.f, 0.f});
        g->AddComponent<Engine::BoxCollider>(Vector3{200.f, 2.f, 10.f});
        g->AddComponent<RoadTile>()->BounceForceMultiplier = bounceMultiplier;
        return g;
    }

    // The root of a robot standing with its centre at `at`, constructed, with no parts yet.
    Robot* NewRobot(const Vector3& at = {0.f, 5.f, 0.f}) {
        Engine::GameObject* root = scene->CreateObject("Robot");
        root->SetLayer(Content::kRobotBodyLayer);
        root->transform().SetPosition(at);
        auto* rb = root->AddComponent<Engine::Rigidbody>();
        rb->SetMass(kMass);
        rb->SetConstraints(Engine::RigidbodyConstraints::FreezePositionZ |
                           Engine::RigidbodyConstraints::FreezeRotationX |
                           Engine::RigidbodyConstraints::FreezeRotationY);
        auto* robot = root->AddComponent<Robot>();
        robot->body = rb;
        robot->Construct(&cameras, nullptr, &vibration);
        return robot;
    }

    // A part of kind T under the robot, a box of `size` at `local`, added to the damage order.
    template <typename T>
    T* AddPart(Robot& robot, const std::string& name, const Vector3& local,
               const Vector3& size = {1.f, 1.f, 1.f}, float health = 1.f, float heavy = 1.f,
               float light = 1.f) {
        // Configured before it joins the scene, so the part wakes with its health.
        auto object = Engine::GameObject::Create(name);
        object->SetLayer(Content::kRobotPartLayer);
        object->transform().SetLocalPosition(local);
        auto* box = object->AddComponent<Engine::BoxCollider>(size);
        auto* detector = object->AddComponent<PartCollisionDetector>();
        T* part = object->template AddComponent<T>();
        part->health = health;
        part->heavyDamageAmount = heavy;
        part->lightDamageAmount = light;
        part->SetPartCollisionDetector(detector);
        if constexpr (std::is_same_v<T, Arm>) part->collider = box;
        robot.gameObject()->AddChild(std::move(object));
        robot.AddPart(part);
        return part;
    }

    void Frames(int n, float seconds = kStep) {
        for (int i = 0; i < n; ++i) runtime.Frame(seconds);
    }

    Engine::Runtime runtime;
    Engine::Scene* scene = nullptr;
    Engine::PhysicsWorld world;
    RecordingVibration vibration;
    RecordingCameras cameras;
};

}  // namespace RobotTest
