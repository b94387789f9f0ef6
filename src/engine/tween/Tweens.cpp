/*
 * Forwards each call to the TweenManager that is current at that moment, so no manager is held
 * between calls. Without one, a call returns a default handle, zero or false.
 */
#include "engine/tween/Tweens.h"

#include <utility>

namespace Engine {

Tween Tweens::DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale) {
    TweenManager* m = TweenManager::Current();
    return m ? m->DelayedCall(seconds, std::move(callback), ignoreTimeScale) : Tween();
}

Engine::Sequence Tweens::Sequence() {
    TweenManager* m = TweenManager::Current();
    // Qualified because a plain Sequence here would name this method.
    return m ? m->NewSequence() : Engine::Sequence();
}

int Tweens::Kill(const TweenId& id, bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Kill(id, complete) : 0;
}

bool Tweens::IsTweening(const TweenId& id) {
    TweenManager* m = TweenManager::Current();
    return m && m->IsTweening(id);
}

int Tweens::Complete(const TweenId& id) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Complete(id) : 0;
}

}  // namespace Engine
