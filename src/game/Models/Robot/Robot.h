#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "AssemblingSystem/Invention.h"
#include "engine/core/Event.h"
#include "engine/core/Subscription.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CollisionListener.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

namespace Engine {
class Collider;
class Rigidbody;
class TrailRenderer;
struct Collision;
}  // namespace Engine

namespace Vorplex::AssemlblingSystem {
class Part;
}

namespace Vorplex {

class Arm;
class Head;
class ICameraManager;
class IEffectsFactory;
class ISoundManager;
class IVibrationController;
class PartCollisionDetector;
class SpiralEffect;

// The robot of a run: the launch, its own spin and the player's counter-spin, bounces and leg jumps on the
// ground, the speed limits, the z = 0 plane, spin counting, the loss of its parts in a fixed order, the
// head shot and the finish. Built by the robot assembler from clones of the grid's active parts.
class Robot : public AssemlblingSystem::Invention, public Engine::CollisionListener {
    ENGINE_COMPONENT(Robot)

    using Part = AssemlblingSystem::Part;

    // Which torque the physics step applies.
    enum class RotationType { None = 0, Auto = 1, Counter = 2 };

    // Blocks further contact handling for a moment after a handled contact.
    class Cooldown {
    public:
        float cooldown = 0.2f;
        float currentCooldown = 0.f;

        bool IsCoolingDown() const { return currentCooldown > 0.f; }
        void Start() { currentCooldown = cooldown; }
        // Only while it runs, so the value may end slightly below 0.
        void Advance(float deltaTime) {
            if (currentCooldown > 0.f) currentCooldown -= deltaTime;
        }
    };

    // A ramp of rotation strength: t climbs while active and falls back otherwise, and the easing curve
    // maps it between the low and high end of the acceleration range.
    class RotationAccelerator {
    public:
        float rotationSpeed = 200.f;
        // x: low end, y: high end.
        Engine::Vector2 accelerationRange{1.f, 2.f};
        // Share of the ramp covered per second.
        float speed = 1.f;
        // Ramp position to interpolation factor; linear when none is set.
        Engine::EaseCurve easing;
        float t = 0.f;

        float Acceleration() const { return acceleration; }
        bool IsActive() const { return isActive; }
        float Rotation() const { return rotationSpeed * acceleration; }
        float AccelerationNormalized() const;

        void Start() { isActive = true; }
        // Loses three quarters of the ramp at once.
        void Stop();
        void Advance(float deltaTime);

    private:
        float acceleration = 0.f;
        bool isActive = false;
    };

    // A charge that fills at its speed while nothing resets it.
    class Booster {
    public:
        float CurrentValue() const { return currentValue; }
        float Speed() const { return speed; }
        void SetSpeed(float value) { speed = value; }
        void Advance(float deltaTime);
        void Reset() { currentValue = 0.f; }
        void SetCurrentValue(float value);

    private:
        float speed = 0.f;
        float currentValue = 0.f;
    };

    static constexpr const char* GroundTag = "Ground";
    static constexpr const char* FinishTag = "Finish";

    Robot();

    // Template wiring: the robot's physics body (on the robot's own object), its motion trail and its
    // particle spiral (either may be none).
    Engine::Weak<Engine::Rigidbody> body;
    Engine::Weak<Engine::TrailRenderer> trailRenderer;
    Engine::Weak<SpiralEffect> spiralEffect;
    float maxVelocity = 40.f;
    // Radians per second.
    float maxAngularVelocity = 5.f;
    float initialBounceForce = 500.f;
    Cooldown collisionCooldown;
    RotationAccelerator autoRotationAccelerator;
    RotationAccelerator counterRotationAccelerator;
    Booster spinBooster;

    Engine::Rigidbody* Body() const { return body.Get(); }

    // Raised only with subscribers.
    Engine::Event<> OnDamage;
    Engine::Event<> OnDestroyed;
    Engine::Event<> OnFinishReached;
    Engine::Event<Robot*> OnJump;
    Engine::Event<int> OnSpinCountChanged;

    void Construct(ICameraManager* cameraManager_, IEffectsFactory* effectsFactory_,
                   IVibrationController* vibrationController_, ISoundManager* soundManager_ = nullptr);
    void Initialize(float bounceForce, float spinBoost);
    // Appends to the damage order; a part already there is ignored.
    void AddPart(Part* part);
    void AddCollisionsDetector(PartCollisionDetector* collisionDetector);

    // Once; later calls do nothing.
    void Launch(const Engine::Vector3& direction);
    // Both do nothing before the launch.
    void StartAutoRotation();
    void StartCounterRotation();
    void SetLastHeadPosition(const Engine::Vector3& position) { lastHeadPosition = position; }

    // All three push the body by an impulse; a direction backwards along x stops the body's x motion instead.
    void Jump(float additionalForce);
    void Bounce(const Engine::Vector3& hitPoint);
    void AddForce(Engine::Vector3 direction, float force);

    // The front part of the damage order takes the hit.
    void TakeDamage(bool isHeavyDamage);
    void ShootHead(Head* head);
    // Raises OnDestroyed and removes the robot at the end of the frame; once.
    void Destruct();

    void ResetFakeRotation();
    void ResetSpinsCount();
    // The trail emits and the spiral plays from the launch until the head shot.
    void ShowEffects();
    void HideEffects();
    // The spiral's power follows the spin booster.
    void UpdateSpiralEffect();

    // Reached both from the robot's own body and from every part's detector.
    void TryToDetectGroundCollision(const Engine::Collision& collision);
    void TryToDetectFinish(const Engine::Collider& other);

    // Where the run is: the robot's own position until the head is shot, then the flying head's, and where
    // the head was lost once it is gone.
    Engine::Vector3 Position() const;
    bool IsLaunched() const { return isLaunched; }
    bool IsDestructed() const { return isDestructed; }
    RotationType CurrentRotationType() const { return currentRotationType; }
    float CurrentBounceForce() const { return currentBounceForce; }
    // Parts still in the damage order, front first.
    std::size_t PartsCount() const { return parts.size() - partsFront; }
    Part* FrontPart() const;
    const std::vector<Arm*>& Arms() const { return arms; }
    float LastRotationZ() const { return lastRotationZ; }

    bool IsFinishReached() const { return isFinishReached; }
    void SetIsFinishReached(bool value) { isFinishReached = value; }
    float CurrentRotationAmount() const { return currentRotationAmount; }
    void SetCurrentRotationAmount(float value) { currentRotationAmount = value; }
    int SpinsCount() const { return spinsCount; }
    void SetSpinsCount(int value) { spinsCount = value; }
    bool IsHeadShot() const { return isHeadShot; }
    void SetIsHeadShot(bool value) { isHeadShot = value; }
    bool IsOnlyBodyLeft() const { return isOnlyBodyLeft; }
    void SetIsOnlyBodyLeft(bool value) { isOnlyBodyLeft = value; }

    // One spin-counting step with the body at angle z (degrees, 0..360); the auto physics step calls it
    // with the body's angle.
    void CalculateSpinsCount(float z);

    // The physics step's parts, in their order.
    void Rotate();
    void CounterRotate();
    void ClampVelocity();
    void ClampAngularVelocity();
    void PositionFix();

    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionStay(const Engine::Collision& collision) override;
    void OnTriggerEnter(Engine::Collider& other) override;

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void RemoveEvents();
    // Removes tilt about x and y that contacts may have given the body.
    void KeepUpright();
    float BodyAngleZ() const;

    ICameraManager* cameraManager = nullptr;
    IEffectsFactory* effectsFactory = nullptr;
    IVibrationController* vibrationController = nullptr;
    ISoundManager* soundManager = nullptr;

    // The damage order: parts[partsFront] is the front; lost parts stay behind it. Filled while the robot
    // is built, so a run allocates nothing for it.
    std::vector<Engine::Weak<Part>> parts;
    std::size_t partsFront = 0;
    std::vector<Arm*> arms;
    struct DetectorListeners {
        Engine::Weak<PartCollisionDetector> detector;
        Engine::Subscription<const Engine::Collision&> collisionStay;
        Engine::Subscription<Engine::Collider&> triggerEnter;
    };
    // Listeners belong to this robot: a copy (of the template) starts with none.
    struct DetectorList {
        DetectorList() = default;
        DetectorList(const DetectorList&) {}
        DetectorList& operator=(const DetectorList&) { return *this; }
        std::vector<std::unique_ptr<DetectorListeners>> items;
    };
    DetectorList partCollisionDetectors;

    RotationType currentRotationType = RotationType::None;
    float currentBounceForce = 0.f;
    bool isLaunched = false;
    bool isDestructed = false;
    Engine::Vector3 lastHeadPosition{};
    Engine::Weak<Head> shotHead;
    float lastRotationZ = 0.f;
    bool isFinishReached = false;
    float currentRotationAmount = 0.f;
    int spinsCount = 0;
    bool isHeadShot = false;
    bool isOnlyBodyLeft = false;
};

}  // namespace Vorplex
