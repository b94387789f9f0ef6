#pragma once

#include <functional>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Vorplex {

// How every hint shows and goes: its object switched on and its group faded in, or faded out and then
// switched off (`hideNow`), in unscaled time so a paused game still shows the fade. Without a group the
// hint goes at once.
inline void FadeHintIn(Engine::GameObject& hint, Engine::CanvasGroup* group, float duration) {
    hint.SetActive(true);
    if (!group) return;
    Engine::Tweens::Kill(group);
    Engine::FadeTo(*group, 1.f, duration).SetUpdate(true);
}

inline void FadeHintOut(Engine::CanvasGroup* group, float duration, std::function<void()> hideNow) {
    if (!group) {
        hideNow();
        return;
    }
    Engine::Tweens::Kill(group);
    Engine::FadeTo(*group, 0.f, duration).SetUpdate(true).OnComplete(std::move(hideNow));
}

}  // namespace Vorplex
