#include "Models/Fireworks.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {

void Fireworks::Awake() {
    if (!fireworksPS) fireworksPS = GetComponent<Engine::ParticleSystem>();
}

void Fireworks::StartFireworks() {
    if (Engine::ParticleSystem* ps = fireworksPS.Get()) ps->Restart();
}

void Fireworks::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(fireworksPS);
}

}  // namespace Vorplex
