/*
 * Loads the robot's physical and visual settings from a JSON file, builds the robot's root object
 * from them and sets up the collision layers it needs. LoadRobotData checks the values as it
 * reads, so BuildRobotTemplate can copy them without testing again. The root carries the body, the
 * robot component and its trail, but no collider. Part of the loaded data is used elsewhere:
 * friction, bounciness and the head and arm values go into the part templates, and gravity is not
 * applied here.
 */
#include "RobotContent.h"

#include <cmath>
#include <stdexcept>

#include "BoardContent.h"
#include "JsonReading.h"

#include "AssemblingSystem/RobotAssembler.h"
#include "Models/Robot/Robot.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Ease.h"

namespace Content {

using Json::Number;
using nlohmann::json;

namespace {

// Reads one rotation ramp. Problems are thrown, and LoadRobotData turns them into its error text.
RotationRampData ToRamp(const json& j) {
    RotationRampData r;
    r.rotationSpeed = Number(j, "rotationSpeed", 0.f, 1000.f);
    const json& range = j.at("accelerationRange");
    if (!range.is_array() || range.size() != 2)
        throw std::runtime_error("accelerationRange must be [low, high]");
    r.low = range.at(0).get<float>();
    r.high = range.at(1).get<float>();
    // Written as a negated whole so that a value that isn't a number fails too. [0.5, 2] passes;
    // [1, 1] is refused because the range must have a width, and a high end of exactly 100 is
    // refused as well.
    if (!(r.low >= 0.f && r.high > r.low && r.high < 100.f))
        throw std::runtime_error("accelerationRange must rise from a low end of 0 or more");
    r.speed = Number(j, "speed", 0.01f, 100.f);
    r.easing = j.at("easing").get<std::string>();
    // Checked while loading, so a wrong name is reported with the file's path instead of quietly
    // becoming linear in ApplyRamp.
    if (!Engine::EaseFromName(r.easing)) throw std::runtime_error("unknown easing \"" + r.easing + "\"");
    return r;
}

// Copies everything, including the easing captured by value, so the robot doesn't depend on the
// data staying alive.
void ApplyRamp(Vorplex::Robot::RotationAccelerator& a, const RotationRampData& r) {
    a.rotationSpeed = r.rotationSpeed;
    a.accelerationRange = {r.low, r.high};
    a.speed = r.speed;
    // The fallback matters only for data that didn't come through ToRamp.
    const Engine::Ease ease = Engine::EaseFromName(r.easing).value_or(Engine::Ease::Linear);
    a.easing = [ease](float t) { return Engine::EvaluateEase(ease, t); };
}

}  // namespace

// Gives either complete data or nothing: on failure the half-filled values are dropped. The error
// pointer must not be null, since the handler below writes through it unchecked.
std::optional<RobotData> LoadRobotData(const std::string& path, std::string* error) {
    auto file = Json::ReadFile(path, error);
    if (!file) return std::nullopt;
    try {
        const json& j = *file;
        RobotData d;
        d.gravity = Json::ToVector3(j.at("gravity"));
        const json& body = j.at("body");
        // The lower limit stays above zero because a moving body needs a positive mass.
        d.mass = Number(body, "mass", 0.01f, 10000.f);
        d.drag = Number(body, "drag", 0.f, 100.f);
        d.angularDrag = Number(body, "angularDrag", 0.f, 100.f);
        d.friction = Number(body, "friction", 0.f, 10.f);
        d.bounciness = Number(body, "bounciness", 0.f, 1.f);
        d.maxVelocity = Number(j, "maxVelocity", 0.1f, 1000.f);
        d.maxAngularVelocity = Number(j, "maxAngularVelocity", 0.1f, 1000.f);
        d.initialBounceForce = Number(j, "initialBounceForce", 0.f, 100000.f);
        d.collisionCooldown = Number(j, "collisionCooldown", 0.f, 10.f);
        d.autoRotation = ToRamp(j.at("autoRotation"));
        d.counterRotation = ToRamp(j.at("counterRotation"));
        const json& head = j.at("head");
        d.headShotForce = Number(head, "shotForce", 0.f, 100000.f);
        const json& arm = j.at("arm");
        // Negative angles are allowed, so the arm can swing in either direction.
        d.armStartingRotation = Number(arm, "startingRotation", -360.f, 360.f);
        d.armFinalRotation = Number(arm, "finalRotation", -360.f, 360.f);
        d.armResetSeconds = Number(arm, "resetFakeRotationDuration", 0.f, 10.f);
        d.armSwingSeconds = Number(arm, "fakeRotationDuration", 0.f, 10.f);
        const json& trail = j.at("trail");
        d.trailSeconds = Number(trail, "seconds", 0.f, 10.f);
        d.trailWidth = Number(trail, "width", 0.f, 10.f);
        d.trailColor = Json::ToColor(trail.at("color"));
        const json& headTrail = j.at("headTrail");
        d.headTrailSeconds = Number(headTrail, "seconds", 0.f, 10.f);
        d.headTrailWidth = Number(headTrail, "width", 0.f, 10.f);
        d.headTrailColor = Json::ToColor(headTrail.at("color"));
        // Gravity is read as a vector without limits, so each component is checked here: -9.81
        // passes, as does -1000, but -1001 is refused. A throw here lands in the same handler as
        // the others.
        for (float g : {d.gravity.x, d.gravity.y, d.gravity.z})
            if (!std::isfinite(g) || std::abs(g) > 1000.f)
                throw std::runtime_error("gravity is out of range");
        return d;
    } catch (const std::exception& e) {
        *error = path + ": " + e.what();
        // The reason is already in *error, with the file's path in front.
        return std::nullopt;
    }
}

// The caller owns the result. The data must already be in range, as nothing is checked here.
std::unique_ptr<Engine::GameObject> BuildRobotTemplate(const RobotData& data) {
    auto root = Engine::GameObject::Create("Robot");
    root->SetLayer(kRobotBodyLayer);
    auto* body = root->AddComponent<Engine::Rigidbody>();
    body->SetMass(data.mass);
    body->SetDrag(data.drag);
    body->SetAngularDrag(data.angularDrag);
    // The run is flat: the body moves in the z = 0 plane and turns about z only.
    body->SetConstraints(Engine::RigidbodyConstraints::FreezePositionZ |
                         Engine::RigidbodyConstraints::FreezeRotationX |
                         Engine::RigidbodyConstraints::FreezeRotationY);
    // Looks ahead along the movement, so a fast robot doesn't pass through thin obstacles between
    // two physics steps.
    body->SetCollisionDetectionMode(Engine::CollisionDetectionMode::ContinuousSpeculative);

    auto* robot = root->AddComponent<Vorplex::Robot>();
    robot->body = body;
    robot->maxVelocity = data.maxVelocity;
    robot->maxAngularVelocity = data.maxAngularVelocity;
    robot->initialBounceForce = data.initialBounceForce;
    robot->collisionCooldown.cooldown = data.collisionCooldown;
    // The two ramps are separate settings of the same form, applied by the same helper.
    ApplyRamp(robot->autoRotationAccelerator, data.autoRotation);
    ApplyRamp(robot->counterRotationAccelerator, data.counterRotation);

    auto* trail = root->AddComponent<Engine::TrailRenderer>();
    trail->time = data.trailSeconds;
    trail->startWidth = data.trailWidth;
    trail->endWidth = 0.f;
    trail->startColor = data.trailColor;
    trail->endColor = {data.trailColor.r, data.trailColor.g, data.trailColor.b, 0.f};
    // Unlike the head's trail, which is disabled as a component, this one stays enabled and merely
    // leaves no trail until emitting is switched on.
    trail->emitting = false;
    robot->trailRenderer = trail;
    return root;
}

void SetUpRobotLayers() {
    // Ties the numbers used in this code to the names RobotAssembler uses; the constants on both
    // sides share a name but are a number here and a text there.
    Engine::Physics::SetLayerName(kRobotBodyLayer, Vorplex::RobotAssembler::kRobotBodyLayer);
    Engine::Physics::SetLayerName(kRobotPartLayer, Vorplex::RobotAssembler::kRobotPartLayer);
    // Lost legs and the shot head fly on their own bodies: they neither hit the robot nor each other.
    Engine::Physics::IgnoreLayerCollision(kRobotBodyLayer, kRobotPartLayer);
    // A layer paired with itself, so parts on it pass through one another.
    Engine::Physics::IgnoreLayerCollision(kRobotPartLayer, kRobotPartLayer);
    // The grid's items are hidden during a run, but never in the robot's way.
    Engine::Physics::IgnoreLayerCollision(kRobotBodyLayer, kGridItemLayer);
    // These rules belong to the physics system as a whole, not to one robot, and each covers both
    // directions of its pair.
    Engine::Physics::IgnoreLayerCollision(kRobotPartLayer, kGridItemLayer);
}

}  // namespace Content
