#include "Services/LoadingCurtainManager/LoadingCurtain.h"

#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Vorplex {

void LoadingCurtain::ShowNow() {
    Engine::Tweens::Kill(this);
    gameObject()->SetActive(true);
    canvasGroup->alpha = 1.f;
    canvasGroup->blocksRaycasts = true;
    if (loader) loader->Play();
}

void LoadingCurtain::Hide() {
    // A second Hide restarts the fade from wherever the first one got to.
    Engine::Tweens::Kill(this);
    Engine::CanvasGroup* group = canvasGroup;
    Engine::Tweens::To<float>([group] { return group->alpha; }, [group](const float& a) { group->alpha = a; },
                              0.f, hideSeconds)
        .SetUpdate(true)
        .SetId(this)
        .SetLink(group)
        .OnComplete([this, group] {
            // Fully faded: the curtain leaves the screen, so it is neither drawn nor hit any more.
            group->blocksRaycasts = false;
            gameObject()->SetActive(false);
        });
    if (loader) loader->Stop();
}

void LoadingCurtain::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(canvasGroup);
    map.Remap(loader);
}

}  // namespace Vorplex
