/*
 * Takes the head from its place on the robot through its flight to its explosion. Shoot gives it a
 * rigidbody and sets isShot, and from then on LateUpdate turns it along its velocity. OnDestroyed
 * uses the effects factory, robot and sound manager handed to Construct, and skips whichever is
 * null.
 */
#include "Models/Robot/Head.h"

#include <algorithm>

#include "Models/Robot/Robot.h"
#include "Models/VisualEffect.h"
#include "Services/EffectsFactory/IEffectsFactory.h"
#include "Services/SoundManager/ISoundManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {

namespace {
// Slower than this, the flight has no direction worth turning to.
constexpr float kMinFlightSpeed = 0.01f;
}  // namespace

Head::Head() {
    UseCallbacks(Engine::kLateUpdate);
}

void Head::Construct(IEffectsFactory* effectsFactory_, Vorplex::Robot* parent_,
                     ISoundManager* soundManager_) {
    effectsFactory = effectsFactory_;
    parent = parent_;
    soundManager = soundManager_;
}

void Head::Initialize() {
    Part::Initialize();
    HideTrail();
}

// With the up axis in the plane and the default force, a multiplier of 1.3 gives an impulse of
// 130; from 2 upwards it stays at 200.
void Head::Shoot(float powerMultiplier) {
    Engine::Rigidbody* body = gameObject()->AddComponent<Engine::Rigidbody>();
    body->SetCollisionDetectionMode(Engine::CollisionDetectionMode::ContinuousSpeculative);
    rigidbody = body;
    const Engine::Vector3 up = transform()->up();
    // The flight stays in the robot's plane.
    body->AddForce(
        Engine::Vector3{up.x, up.y, 0.f} * (std::min(powerMultiplier, kMaxShotMultiplier) * shotForce),
        Engine::ForceMode::Impulse);
    ShowTrail();
    isShot = true;
}

void Head::ShowTrail() {
    if (Engine::TrailRenderer* trail = trailRenderer.Get()) trail->SetEnabled(true);
}

void Head::HideTrail() {
    if (Engine::TrailRenderer* trail = trailRenderer.Get()) {
        // Cleared as well as switched off, so the next ShowTrail does not begin with the old
        // points.
        trail->Clear();
        trail->SetEnabled(false);
    }
}

void Head::LateUpdate() {
    if (isShot) UpdateDirection();
}

void Head::UpdateDirection() {
    const Engine::Rigidbody* body = rigidbody.Get();
    if (!body) return;
    const Engine::Vector3 velocity = body->velocity();
    if (velocity.Magnitude() < kMinFlightSpeed) return;
    transform()->SetRotation(Engine::Quaternion::LookRotation({0.f, 0.f, -1.f}, velocity));
}

void Head::OnDestroyed() {
    HideTrail();
    const Engine::Vector3 position = transform()->position();
    if (VisualEffect* explosion = effectsFactory ? effectsFactory->Explosion() : nullptr)
        explosion->Play(position);
    if (soundManager) soundManager->PlayCue(SoundCue::Explosion);
    // Robot::Position returns this point once the head is lost, so it is handed over before the
    // object goes.
    if (Vorplex::Robot* robot = parent.Get()) robot->SetLastHeadPosition(position);
    Engine::Destroy(gameObject());
}

void Head::RemapReferences(const Engine::CloneMap& map) {
    Part::RemapReferences(map);
    // In a clone, these links must lead to the clone's own trail, body and robot, not the
    // source's.
    map.Remap(trailRenderer);
    map.Remap(rigidbody);
    map.Remap(parent);
}

}  // namespace Vorplex
