/*
 * Spins its own object with an endless linear tween of one angle, registered under the component
 * itself so that a single kill ends it.
 */
#include "UI/Loader.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {

void Loader::Play() {
    // Without this a second Play would leave two tweens writing the same rotation; the new turn
    // starts again from angle 0.
    Engine::Tweens::Kill(this);
    isPlaying = true;
    angle = 0.f;
    Engine::Tweens::To<float>(
        [this] { return angle; },
        [this](const float& a) {
            angle = a;
            transform()->SetLocalRotation(Engine::Quaternion::AngleAxis(-a, Engine::Vector3::Forward()));
        },
        360.f, turnSeconds)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(-1, Engine::LoopType::Restart)
        .SetUpdate(true)
        .SetId(this)
        .SetLink(this);
}

void Loader::Stop() {
    Engine::Tweens::Kill(this);
    isPlaying = false;
}

void Loader::ShowAndPlay() {
    gameObject()->SetActive(true);
    Play();
}

void Loader::HideAndStop() {
    Stop();
    gameObject()->SetActive(false);
}

}  // namespace Vorplex
