/*
 * Swings the arm's joint by tweening one number, the swing position, and turning it into an angle
 * about z. ResetFakeRotation runs the position back to 0 and, on completion, calls
 * StartFakeRotation for the swing out. Once the arm is lost, a delayed call removes its object,
 * unless OnDestroy cancels it first.
 */
#include "Models/Robot/Arm.h"

#include <algorithm>

#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Vorplex {

void Arm::ResetFakeRotation() {
    Engine::Tweens::Kill(this);
    Engine::Tweens::To<float>([this] { return currentFakeRotation; },
                              [this](const float& value) {
                                  currentFakeRotation = value;
                                  UpdateRotation();
                              },
                              0.f, resetFakeRotationDuration)
        .SetId(this)
        .SetLink(gameObject())
        .OnComplete([this] { StartFakeRotation(); });
}

void Arm::StartFakeRotation() {
    Engine::Tweens::Kill(this);
    auto store = [this](const float& value) { currentFakeRotation = value; };
    auto read = [this] { return currentFakeRotation; };
    // Takes 80% of the duration to reach 1.2 and 20% to return: 0.08 s and 0.02 s at the default
    // 0.1 s.
    Engine::Tweens::Sequence()
        .Append(Engine::Tweens::To<float>(read, store, 1.2f, 0.8f * fakeRotationDuration))
        .Append(Engine::Tweens::To<float>(read, store, 1.f, 0.2f * fakeRotationDuration))
        .OnUpdate([this] { UpdateRotation(); })
        .SetId(this)
        .SetLink(gameObject());
}

void Arm::UpdateRotation() {
    Engine::GameObject* joint = pivot.Get();
    if (!joint) return;
    // Positions from 1 to 1.2 all give the final angle; at 0.5, the default 5 and -120 degrees
    // give -57.5.
    const float factor = std::clamp(currentFakeRotation, 0.f, 1.f);
    joint->transform().SetLocalRotation(
        Engine::Quaternion::Slerp(Engine::Quaternion::Euler(0.f, 0.f, startingRotation),
                                  Engine::Quaternion::Euler(0.f, 0.f, finalRotation), factor));
}

// Kept apart from the swing's id: a swing still under way calls Kill(this), which would cancel the
// removal too.
std::string Arm::DelayId() const {
    return gameObject()->name() + " (Arm).delay";
}

void Arm::OnDestroyed() {
    gameObject()->AddComponent<Engine::Rigidbody>()->SetMass(kLostMass);
    if (Engine::Collider* c = collider.Get()) c->SetEnabled(false);
    Engine::GameObject* object = gameObject();
    Engine::Tweens::DelayedCall(
        kRemoveDelay, [object] { Engine::Destroy(object); }, true)
        .SetId(DelayId())
        .SetLink(object);
}

void Arm::OnDestroy() {
    Engine::Tweens::Kill(this);
    Engine::Tweens::Kill(DelayId());
}

void Arm::RemapReferences(const Engine::CloneMap& map) {
    PartFlippable::RemapReferences(map);
    map.Remap(pivot);
    map.Remap(collider);
}

}  // namespace Vorplex
