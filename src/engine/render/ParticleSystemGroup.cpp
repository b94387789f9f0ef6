/*
 * Gathers the particle systems under one object into a list of weak references, then forwards each
 * call to those that still resolve. Until Collect has run with a main system, the calls do nothing
 * and the queries give false and 0.
 */
#include "engine/render/ParticleSystemGroup.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace Engine {

void ParticleSystemGroup::Collect(ParticleSystem* main) {
    systems_.clear();
    if (!main) return;
    std::vector<ParticleSystem*> found;
    main->gameObject()->GetComponentsInChildren(found, true);
    systems_.reserve(found.size() + 1);
    systems_.emplace_back(main);
    // Main already holds the front slot, so a second entry would count its particles twice.
    for (ParticleSystem* ps : found)
        if (ps != main) systems_.emplace_back(ps);
}

void ParticleSystemGroup::Replay() {
    ForEach([](ParticleSystem& ps) { ps.Replay(); });
}

void ParticleSystemGroup::Stop() {
    ForEach([](ParticleSystem& ps) { ps.Stop(); });
}

void ParticleSystemGroup::StopAndClear() {
    ForEach([](ParticleSystem& ps) { ps.StopAndClear(); });
}

bool ParticleSystemGroup::IsPlaying() const {
    bool playing = false;
    ForEach([&](ParticleSystem& ps) { playing = playing || ps.IsPlaying(); });
    return playing;
}

int ParticleSystemGroup::ParticleCount() const {
    int count = 0;
    ForEach([&](ParticleSystem& ps) { count += ps.particleCount(); });
    return count;
}

}  // namespace Engine
