/*
 * Gives a lost leg a rigidbody to fall with, then destroys its object after kRemoveDelay, unless
 * OnDestroy cancels the pending call first.
 */
#include "Models/Robot/Leg.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Vorplex {

void Leg::OnDestroyed() {
    gameObject()->AddComponent<Engine::Rigidbody>();
    Engine::GameObject* object = gameObject();
    Engine::Tweens::DelayedCall(
        kRemoveDelay, [object] { Engine::Destroy(object); }, true)
        .SetId(this)
        .SetLink(object);
}

void Leg::OnDestroy() {
    Engine::Tweens::Kill(this);
}

}  // namespace Vorplex
