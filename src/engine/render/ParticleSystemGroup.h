#pragma once

#include <vector>

#include "engine/scene/Object.h"

namespace Engine {

class GameObject;
class ParticleSystem;

// A particle system and the ones under its object, played as one effect (a flash over sparks over
// smoke). Gathered once, so playing it looks nothing up and allocates nothing.
class ParticleSystemGroup {
public:
    // The main system first, then every other one under its object, inactive ones too.
    void Collect(ParticleSystem* main);
    ParticleSystem* Main() const { return systems_.empty() ? nullptr : systems_.front().Get(); }

    void Replay();
    void Stop();
    void StopAndClear();
    // Any of them emitting or with a fading one-shot.
    bool IsPlaying() const;
    // Live particles in all of them.
    int ParticleCount() const;

    template <typename F>
    void ForEach(F&& f) const {
        for (const auto& weak : systems_)
            if (ParticleSystem* ps = weak.Get()) f(*ps);
    }

private:
    std::vector<Weak<ParticleSystem>> systems_;
};

}  // namespace Engine
