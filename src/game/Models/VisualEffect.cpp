#include "Models/VisualEffect.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {

void VisualEffect::Awake() {
    if (!particleSystem) particleSystem = GetComponent<Engine::ParticleSystem>();
}

void VisualEffect::Play(const Engine::Vector3& target) {
    transform()->SetPosition(target);
    Play();
}

void VisualEffect::Play() {
    if (Engine::ParticleSystem* ps = particleSystem.Get()) ps->Restart();
}

void VisualEffect::Stop() {
    if (Engine::ParticleSystem* ps = particleSystem.Get()) ps->Stop();
}

bool VisualEffect::IsPlaying() const {
    const Engine::ParticleSystem* ps = particleSystem.Get();
    return ps && ps->IsPlaying();
}

void VisualEffect::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(particleSystem);
}

}  // namespace Vorplex
