/*
 * Drives the robot from launch to finish or destruction. Update advances the timers and ramps, and
 * FixedUpdate turns them into torque, then limits speed, spin and drift from the plane. Contacts
 * arrive from the robot's own callbacks and from the detectors of its parts, and meet in
 * TryToDetectGroundCollision, where a leg jumps, another part bounces, and the front part takes
 * the damage. Parts are lost in the order AddPart received them; losing the body with the head
 * next shoots the head, and losing the last part destroys the robot. Before Launch, rotation
 * commands and contacts are ignored.
 */
#include "Models/Robot/Robot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "AssemblingSystem/Part.h"
#include "Models/RoadTile.h"
#include "Models/Robot/Arm.h"
#include "Models/Robot/Body.h"
#include "Models/Robot/Head.h"
#include "Models/Robot/Leg.h"
#include "Models/Robot/PartCollisionDetector.h"
#include "Models/SpiralEffect.h"
#include "Models/VisualEffect.h"
#include "Services/CameraManager/ICameraManager.h"
#include "Services/EffectsFactory/IEffectsFactory.h"
#include "Services/SoundManager/ISoundManager.h"
#include "Services/VibrationController/IVibrationController.h"
#include "Utilities/Utilities.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {

using Engine::Vector3;
using Type = Shop::ShopItemData::Type;

namespace {

constexpr int kRunCamera = 1;
// Below this a direction counts as none.
constexpr float kMinDirection = 0.00001f;
// Contacts and game code leave tilt this small alone, so an upright body is not teleported every step.
constexpr float kTiltEpsilon = 0.01f;
constexpr float kPlaneEpsilon = 0.001f;

// The part's card type; a part without a card (built by hand, say) goes by its kind.
std::optional<Type> TypeOf(const AssemlblingSystem::Part* part) {
    if (!part) return std::nullopt;
    if (auto type = part->PartType()) return type;
    if (dynamic_cast<const Leg*>(part)) return Type::Leg;
    if (dynamic_cast<const Arm*>(part)) return Type::Arm;
    if (dynamic_cast<const Body*>(part)) return Type::Body;
    if (dynamic_cast<const Head*>(part)) return Type::Head;
    return std::nullopt;
}

// Degrees in [0, 360).
float Wrap360(float degrees) {
    // fmod keeps the sign of its input, so -30 stays -30 here and the next line makes it 330.
    degrees = std::fmod(degrees, 360.f);
    return degrees < 0.f ? degrees + 360.f : degrees;
}

// Maps to (-180, 180], so a tilt just below a full turn reads as small: 359.995 becomes -0.005,
// which KeepUpright can compare with its epsilon.
float SignedAngle(float degrees) {
    degrees = Wrap360(degrees);
    return degrees > 180.f ? degrees - 360.f : degrees;
}

}  // namespace

// --- Nested helpers -------------------------------------------------------------------------------------

float Robot::RotationAccelerator::AccelerationNormalized() const {
    return Utilities::Normalize(acceleration, accelerationRange.x, accelerationRange.y, false, true);
}

// Takes 0.75 off the ramp at once and leaves the rest to run down in Advance: a full ramp drops to
// 0.25. The acceleration itself changes at the next Advance.
void Robot::RotationAccelerator::Stop() {
    t = std::clamp(t - 0.75f, 0.f, 1.f);
    isActive = false;
}

void Robot::RotationAccelerator::Advance(float deltaTime) {
    t = std::clamp(t + (isActive ? 1.f : -1.f) * speed * deltaTime, 0.f, 1.f);
    const float factor = std::clamp(easing ? easing(t) : t, 0.f, 1.f);
    acceleration = accelerationRange.x + (accelerationRange.y - accelerationRange.x) * factor;
}

// Fills from 0 to 1 at the set speed and stays there: at 0.25 per second it is full after 4 s.
void Robot::Booster::Advance(float deltaTime) {
    currentValue = std::clamp(currentValue + speed * deltaTime, 0.f, 1.f);
}

void Robot::Booster::SetCurrentValue(float value) {
    currentValue = std::clamp(value, 0.f, 1.f);
}

// --- Robot ----------------------------------------------------------------------------------------------

Robot::Robot() {
    UseCallbacks(Engine::kUpdate | Engine::kFixedUpdate);
}

// Each service may be null; the calls to them below check first.
void Robot::Construct(ICameraManager* cameraManager_, IEffectsFactory* effectsFactory_,
                      IVibrationController* vibrationController_, ISoundManager* soundManager_) {
    cameraManager = cameraManager_;
    effectsFactory = effectsFactory_;
    vibrationController = vibrationController_;
    soundManager = soundManager_;
}

// The bounce force drives Launch and Jump; Bounce uses initialBounceForce instead, so it does not
// change with this value.
void Robot::Initialize(float bounceForce, float spinBoost) {
    currentBounceForce = bounceForce;
    spinBooster.SetSpeed(spinBoost);
}

// The order of calls is the order in which parts are lost. A part added twice is ignored, or its
// detector would report each contact twice and it would take two places in the order.
void Robot::AddPart(Part* part) {
    if (!part) return;
    for (const auto& p : parts)
        if (p == part) return;
    parts.emplace_back(part);
    if (PartCollisionDetector* detector = part->PartCollisionDetector()) AddCollisionsDetector(detector);
    if (auto* arm = dynamic_cast<Arm*>(part)) arms.push_back(arm);
}

void Robot::AddCollisionsDetector(PartCollisionDetector* collisionDetector) {
    if (!collisionDetector) return;
    // Held by pointer, so the listeners keep their address when the list grows.
    auto listeners = std::make_unique<DetectorListeners>();
    listeners->detector = collisionDetector;
    listeners->collisionStay.Listen(
        collisionDetector->OnPartCollisionStay, collisionDetector,
        [this, collisionDetector](const Engine::Collision& c) {
            // A lost part lying on the ground counts when it lands, not again
            // every cooldown while it lies there.
            const Part* part =
                c.thisCollider ? c.thisCollider->gameObject()->GetComponentInParent<Part>() : nullptr;
            if (part && part->IsDestroyed() && !collisionDetector->IsReportingFirstTouch()) return;
            TryToDetectGroundCollision(c);
        });
    listeners->triggerEnter.Listen(collisionDetector->OnPartTriggerEnter, collisionDetector,
                                   [this](Engine::Collider& other) { TryToDetectFinish(other); });
    partCollisionDetectors.items.push_back(std::move(listeners));
}

// Lost parts stay in the list and partsFront moves past them; null means that no part is left at
// the front.
AssemlblingSystem::Part* Robot::FrontPart() const {
    return partsFront < parts.size() ? parts[partsFront].Get() : nullptr;
}

// --- Per frame and per physics step ---------------------------------------------------------------------

void Robot::Update() {
    // Both accelerators advance whichever way the robot turns, so the one just stopped runs down
    // while the other builds up.
    const float dt = Engine::Time::DeltaTime();
    collisionCooldown.Advance(dt);
    autoRotationAccelerator.Advance(dt);
    counterRotationAccelerator.Advance(dt);
    spinBooster.Advance(dt);
    UpdateSpiralEffect();
}

void Robot::FixedUpdate() {
    switch (currentRotationType) {
        case RotationType::Counter:
            CounterRotate();
            break;
        case RotationType::Auto:
            Rotate();
            break;
        case RotationType::None:
            break;
    }
    // The limits and the plane fix run in every rotation mode, None included.
    ClampVelocity();
    ClampAngularVelocity();
    PositionFix();
}

void Robot::Rotate() {
    if (Engine::Rigidbody* rb = body.Get())
        rb->AddTorque({0.f, 0.f, -autoRotationAccelerator.Rotation()}, Engine::ForceMode::Acceleration);
    KeepUpright();
    // Spins are counted here and not in CounterRotate, so counter rotation earns none.
    CalculateSpinsCount(BodyAngleZ());
}

void Robot::CounterRotate() {
    if (Engine::Rigidbody* rb = body.Get())
        rb->AddTorque({0.f, 0.f, counterRotationAccelerator.Rotation()}, Engine::ForceMode::Acceleration);
    KeepUpright();
}

void Robot::KeepUpright() {
    Engine::Rigidbody* rb = body.Get();
    if (!rb) return;
    Engine::Transform& t = *rb->transform();
    const Vector3 e = t.localEulerAngles();
    if (std::abs(SignedAngle(e.x)) < kTiltEpsilon && std::abs(SignedAngle(e.y)) < kTiltEpsilon) return;
    t.SetLocalEulerAngles({0.f, 0.f, e.z});
}

// Falls back to the robot's own transform when there is no body.
float Robot::BodyAngleZ() const {
    const Engine::Rigidbody* rb = body.Get();
    return Wrap360(rb ? rb->transform()->eulerAngles().z : transform()->eulerAngles().z);
}

// Auto rotation turns z downwards, so only a drop adds to the sum: from 200 to 190 adds 10
// degrees. A rise, such as the wrap from 5 to 355, adds nothing. At 360 the sum starts again from
// 0 and the listeners get the new count.
void Robot::CalculateSpinsCount(float z) {
    if (z < lastRotationZ) currentRotationAmount += lastRotationZ - z;
    if (currentRotationAmount >= 360.f) {
        currentRotationAmount = 0.f;
        ++spinsCount;
        OnSpinCountChanged.Raise(spinsCount);
    }
    lastRotationZ = z;
}

void Robot::ClampVelocity() {
    Engine::Rigidbody* rb = body.Get();
    if (!rb) return;
    const Vector3 v = rb->velocity();
    const float speed = v.Magnitude();
    // Scaling the whole vector keeps its direction: with a limit of 20, a velocity of (24, 32, 0)
    // has speed 40 and becomes (12, 16, 0).
    if (speed > maxVelocity) rb->SetVelocity(v * (maxVelocity / speed));
}

void Robot::ClampAngularVelocity() {
    Engine::Rigidbody* rb = body.Get();
    if (!rb) return;
    const Vector3 w = rb->angularVelocity();
    const float speed = w.Magnitude();
    if (speed > maxAngularVelocity) rb->SetAngularVelocity(w * (maxAngularVelocity / speed));
}

void Robot::PositionFix() {
    Engine::Rigidbody* rb = body.Get();
    if (!rb) return;
    const Vector3 p = rb->position();
    // The body's plane constraint holds it within a hair of z = 0; moving it back for less than this
    // would re-place the body in the physics every step for nothing anyone can see.
    if (std::abs(p.z) < kPlaneEpsilon) return;
    transform()->SetPosition({p.x, p.y, 0.f});
}

// --- Commands -------------------------------------------------------------------------------------------

void Robot::StartAutoRotation() {
    if (!isLaunched) return;
    currentRotationType = RotationType::Auto;
    autoRotationAccelerator.Start();
    // The counter accelerator's push ends with the change of mode, but its ramp still has to run
    // down, or the next counter rotation would start from where this one ended.
    counterRotationAccelerator.Stop();
}

void Robot::StartCounterRotation() {
    if (!isLaunched) return;
    currentRotationType = RotationType::Counter;
    // Jump still reads this accelerator, so a jump soon after the switch keeps whatever bonus is
    // left on the ramp.
    autoRotationAccelerator.Stop();
    counterRotationAccelerator.Start();
    if (vibrationController) vibrationController->TriggerLightImpact();
}

void Robot::AddForce(Vector3 direction, float force) {
    Engine::Rigidbody* rb = body.Get();
    if (!rb) return;
    // Never pushed back along x: a push backwards only takes away the forward motion.
    if (direction.x < 0.f) {
        Vector3 v = rb->velocity();
        v.x = 0.f;
        rb->SetVelocity(v);
        direction.x = 0.f;
    }
    // Measured after x is dropped, so the full force goes into what remains: (-3, 4, 0) becomes
    // (0, 1, 0). With nothing left, as for (-1, 0, 0), the impulse is zero.
    const float length = direction.Magnitude();
    direction = length > kMinDirection ? direction / length : Vector3::Zero();
    rb->AddForce(direction * force, Engine::ForceMode::Impulse);
}

// Works once; setting isLaunched is what lets rotation commands, ground contacts and the finish
// through.
void Robot::Launch(const Vector3& direction) {
    if (isLaunched) return;
    isLaunched = true;
    AddForce(direction, currentBounceForce);
    ResetFakeRotation();
    ShowEffects();
    if (vibrationController) vibrationController->TriggerHeavyImpact();
    if (soundManager) soundManager->PlayCue(SoundCue::Launch);
}

void Robot::Jump(float additionalForce) {
    if (collisionCooldown.IsCoolingDown()) return;
    // Faster auto rotation jumps harder: a bounce force of 10, a normalised acceleration of 0.5
    // and a multiplier of 1.2 give 10 * 1.5 * 1.2 = 18.
    const float force =
        currentBounceForce * (1.f + autoRotationAccelerator.AccelerationNormalized()) * additionalForce;
    AddForce(transform()->up(), force);
    // Formatted on the stack: a run allocates nothing per jump.
    char line[48];
    std::snprintf(line, sizeof line, "Jump: %.2f", static_cast<double>(force));
    Engine::Log::Debug(line);
    ResetFakeRotation();
    OnJump.Raise(this);
    if (vibrationController) vibrationController->TriggerMediumImpact();
    if (soundManager) soundManager->PlayCue(SoundCue::Jump);
}

// Pushes from the hit point towards the robot's position, through AddForce, so a hit from the
// front stops the forward motion instead of throwing the robot back.
void Robot::Bounce(const Vector3& hitPoint) {
    if (collisionCooldown.IsCoolingDown()) return;
    AddForce(transform()->position() - hitPoint, initialBounceForce);
    ResetFakeRotation();
}

void Robot::ResetFakeRotation() {
    for (Arm* arm : arms) arm->ResetFakeRotation();
}

// Clears the whole spins only; the degrees gathered towards the next one are kept. Listeners are
// told even when the count was already 0.
void Robot::ResetSpinsCount() {
    spinsCount = 0;
    OnSpinCountChanged.Raise(0);
}

void Robot::ShowEffects() {
    if (Engine::TrailRenderer* trail = trailRenderer.Get()) trail->emitting = true;
    if (SpiralEffect* spiral = spiralEffect.Get()) spiral->Play();
}

void Robot::HideEffects() {
    if (Engine::TrailRenderer* trail = trailRenderer.Get()) trail->emitting = false;
    if (SpiralEffect* spiral = spiralEffect.Get()) spiral->Stop();
}

void Robot::UpdateSpiralEffect() {
    if (SpiralEffect* spiral = spiralEffect.Get()) spiral->SetEffectPower(spinBooster.CurrentValue());
}

// --- Contacts -------------------------------------------------------------------------------------------

void Robot::OnCollisionEnter(const Engine::Collision& collision) {
    // A landing can be over in one step: the step a contact begins counts as touching too.
    TryToDetectGroundCollision(collision);
}

// A contact that outlasts the cooldown counts as a new hit, with its own jump or bounce and
// damage.
void Robot::OnCollisionStay(const Engine::Collision& collision) {
    TryToDetectGroundCollision(collision);
}

void Robot::OnTriggerEnter(Engine::Collider& other) {
    TryToDetectFinish(other);
}

void Robot::TryToDetectGroundCollision(const Engine::Collision& collision) {
    if (!isLaunched || isFinishReached || collisionCooldown.IsCoolingDown()) return;
    Engine::GameObject* other = collision.gameObject();
    // The contact list is checked here because its first entry is read below without another test.
    if (!other || !other->CompareTag(GroundTag) || collision.contacts.empty()) return;
    const RoadTile* roadTile = other->GetComponent<RoadTile>();
    const Engine::ContactPoint& contact = collision.contacts.front();
    // The collider may sit on a child of the part, so the part is looked up through the parents.
    Part* part =
        collision.thisCollider ? collision.thisCollider->gameObject()->GetComponentInParent<Part>() : nullptr;
    if (!part) return;

    const bool isLeg = TypeOf(part) == Type::Leg;
    const Vector3 effectPoint = contact.point + contact.normal;
    if (isLeg) {
        // A surface without a road tile jumps like plain road.
        Jump(roadTile ? roadTile->BounceForceMultiplier : 1.f);
        if (VisualEffect* slam = effectsFactory ? effectsFactory->Slam() : nullptr) {
            slam->Play(effectPoint);
            slam->transform()->SetRotation(Engine::Quaternion::LookRotation(contact.normal));
        }
        if (soundManager) soundManager->PlayCue(SoundCue::LegSlam);
    } else {
        Bounce(contact.point);
        if (VisualEffect* hit = effectsFactory ? effectsFactory->Hit() : nullptr) hit->Play(effectPoint);
        if (soundManager) soundManager->PlayCue(SoundCue::GroundHit);
    }
    // The touching part only sets how heavy the damage is, light for a leg and heavy for the rest;
    // the part at the front of the order takes it.
    TakeDamage(!isLeg);
    // Started after Jump or Bounce, which both return at once while it is cooling down.
    collisionCooldown.Start();
    // Reset after TakeDamage, because ShootHead takes the shot's power from the booster's value.
    spinBooster.Reset();
}

void Robot::TryToDetectFinish(const Engine::Collider& other) {
    // The robot's own trigger callback and the part detectors can all report the gate; once the
    // flag is set, later reports are dropped.
    if (!isLaunched || isFinishReached || !other.gameObject()->CompareTag(FinishTag)) return;
    OnFinishReached.Raise();
    isFinishReached = true;
}

// --- Damage ---------------------------------------------------------------------------------------------

void Robot::TakeDamage(bool isHeavyDamage) {
    Part* front = FrontPart();
    if (!front) return;
    if (isHeavyDamage)
        front->TakeHeavyDamage();
    else
        front->TakeLightDamage();
    OnDamage.Raise();
    if (vibrationController) vibrationController->TriggerMediumImpact();
    // Every hit ends the spin count, a clean landing on a leg included, whether or not the part
    // survives.
    ResetSpinsCount();
    if (front->CurrentHealth() > 0.f) return;

    // With leg, arm, body and head in that order, losing the leg moves the front to the arm, and
    // losing the arm to the body, which sets isOnlyBodyLeft. Losing the body shoots the head, and
    // losing the head leaves no next part, so Destruct runs.
    ++partsFront;
    // The arms list holds plain pointers and ResetFakeRotation calls each of them, so a lost arm
    // must leave before its object is removed.
    if (auto* arm = dynamic_cast<Arm*>(front)) std::erase(arms, arm);
    Part* next = FrontPart();
    if (next && TypeOf(next) == Type::Body) isOnlyBodyLeft = true;
    if (TypeOf(front) == Type::Body && next && TypeOf(next) == Type::Head) {
        // The head stays in the order: it is the last part, lost when it lands.
        ShootHead(static_cast<Head*>(next));
        return;
    }
    if (!next) Destruct();
}

void Robot::ShootHead(Head* head) {
    if (!head) return;
    shotHead = head;
    // The power runs from 1 with an empty booster to 1.75 with a full one, below the head's cap of
    // 2; a value of 0.4 gives 1.3.
    head->Shoot(1.f + 0.75f * spinBooster.CurrentValue());
    if (cameraManager) cameraManager->SetVirtualCameraTarget(kRunCamera, head->transform());
    isHeadShot = true;
    HideEffects();
    if (vibrationController) vibrationController->TriggerMediumImpact();
    if (soundManager) soundManager->PlayCue(SoundCue::HeadShot);
}

void Robot::Destruct() {
    if (isDestructed) return;
    // Set before the event, so a listener that leads back here does not raise it twice.
    isDestructed = true;
    OnDestroyed.Raise();
    if (vibrationController) vibrationController->TriggerHeavyImpact();
    Engine::Destroy(gameObject());
}

Vector3 Robot::Position() const {
    // Up to the shot, the robot's own object is the position; afterwards that object no longer
    // counts, though it stays until Destruct.
    if (!isHeadShot) return transform()->position();
    // While the shot head flies, it is where the robot is; once it is lost, where it was lost.
    if (const Head* head = shotHead.Get(); head && !head->IsDestroyed()) return head->transform()->position();
    return lastHeadPosition;
}

// Once disabled, the robot no longer reacts to ground contacts reported by its parts' detectors.
void Robot::OnDisable() {
    RemoveEvents();
}

void Robot::RemoveEvents() {
    // The finish listeners stay: only the ground handler leaves.
    for (auto& listeners : partCollisionDetectors.items) listeners->collisionStay.Stop();
}

void Robot::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(body);
    map.Remap(trailRenderer);
    map.Remap(spiralEffect);
    map.RemapAll(parts);
    map.Remap(shotHead);
    // Taken by reference, so the pointers in the list itself are changed to the clone's arms.
    for (Arm*& arm : arms) map.Remap(arm);
}

}  // namespace Vorplex
