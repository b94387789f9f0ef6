#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"

namespace Content {

// How the robot of a run moves, as assets/robot.json describes it.
struct RotationRampData {
    float rotationSpeed = 200.f;
    float low = 1.f, high = 2.f;  // the acceleration range
    float speed = 1.f;            // share of the ramp per second
    std::string easing = "Linear";
};
struct RobotData {
    Engine::Vector3 gravity{0.f, -9.81f, 0.f};
    float mass = 10.f, drag = 0.f, angularDrag = 0.05f;
    float maxVelocity = 40.f, maxAngularVelocity = 5.f;
    float initialBounceForce = 500.f;
    float collisionCooldown = 0.2f;
    RotationRampData autoRotation, counterRotation;
    // The parts' surface in the run.
    float friction = 0.6f, bounciness = 0.f;
    float headShotForce = 100.f;
    float armStartingRotation = 5.f, armFinalRotation = -120.f;
    float armResetSeconds = 0.1f, armSwingSeconds = 0.1f;
    float trailSeconds = 0.4f, trailWidth = 0.6f;
    Engine::Color trailColor{1.f, 1.f, 1.f, 0.6f};
    // Behind the head while it flies on its own.
    float headTrailSeconds = 0.5f, headTrailWidth = 0.8f;
    Engine::Color headTrailColor{1.f, 0.8f, 0.3f, 0.85f};
};

// Read and checked (every force, mass and time a finite number in its range, known easing names); on a
// problem, nothing and a message naming the file and what is wrong.
std::optional<RobotData> LoadRobotData(const std::string& path, std::string* error);

// The robot's root: its body (mass, drag, kept in the z = 0 plane and turning only about z), the Robot
// with its tuning, and its trail. The assembler puts the part clones under it.
std::unique_ptr<Engine::GameObject> BuildRobotTemplate(const RobotData& data);

// The physics layers of the run: named, and set so the robot meets the course but not the grid's items
// and its own lost parts do not knock it about.
void SetUpRobotLayers();
inline constexpr int kRobotBodyLayer = 9;
inline constexpr int kRobotPartLayer = 10;

}  // namespace Content
