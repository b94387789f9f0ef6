#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tweens.h"

namespace Vorplex {

// The spinning loader indicator: turns its object round and round while it plays.
class Loader : public Engine::Component {
    ENGINE_COMPONENT(Loader)

    float turnSeconds = 1.f;

    void Play();
    void Stop();
    // With its object shown / hidden.
    void ShowAndPlay();
    void HideAndStop();
    bool IsPlaying() const { return isPlaying; }
    float Angle() const { return angle; }

private:
    float angle = 0.f;
    bool isPlaying = false;
};

}  // namespace Vorplex
