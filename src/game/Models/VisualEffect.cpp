/*
 * Plays a group of particle systems at a requested place: at once, after a delay, or queued one
 * per frame. The immediate and delayed forms end in the plain Play, which replays the group;
 * Update feeds it from the queue. Delayed plays are tweens filed under this object's address, so
 * that a newer request or the object's destruction can cancel them.
 */
#include "Models/VisualEffect.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Vorplex {

VisualEffect::VisualEffect() {
    UseCallbacks(Engine::kUpdate);
}

void VisualEffect::Awake() {
    if (!particleSystem) particleSystem = GetComponent<Engine::ParticleSystem>();
    systems.Collect(particleSystem.Get());
}

void VisualEffect::Update() {
    if (sequenceHead >= sequence.size()) return;
    // Copied out, since the queue may be cleared before the position is used.
    const Engine::Vector3 target = sequence[sequenceHead++];
    if (sequenceHead == sequence.size()) {
        // Drained: start again from the front, keeping the storage.
        sequence.clear();
        sequenceHead = 0;
    }
    Play(target);
}

void VisualEffect::Play(const Engine::Vector3& target) {
    transform()->SetPosition(target);
    Play();
}

void VisualEffect::Play() {
    // The last burst fades where it was while the new one starts here.
    systems.Replay();
}

void VisualEffect::PlaySequence(const Engine::Vector3& target) {
    if (sequence.capacity() == 0) sequence.reserve(8);
    // The effect moves at once, though its burst waits for Update; Update then sets the position
    // again, because a later request may have moved it meanwhile.
    transform()->SetPosition(target);
    sequence.push_back(target);
}

void VisualEffect::Play(const Engine::Vector3& target, float delay) {
    // The id is shared by both delayed forms, so each also cancels a play pending from the other.
    Engine::Tweens::Kill(this);
    Engine::Tweens::Sequence().SetId(this).AppendInterval(delay).AppendCallback([this, target] { Play(target); });
}

void VisualEffect::Play(const Engine::Vector3& target, const Engine::Color& color, float delay) {
    Engine::Tweens::Kill(this);
    Engine::Tweens::Sequence().SetId(this).AppendInterval(delay).AppendCallback([this, target, color] {
        // Set when the delay ends, so particles emitted until then keep the old color.
        SetColor(color);
        Play(target);
    });
}

void VisualEffect::SetColor(const Engine::Color& color) {
    Engine::ParticleSystem* ps = particleSystem.Get();
    if (!ps) return;
    ps->startColorA = color;
    ps->startColorB = {color.r, color.g, color.b, 0.25f};
}

void VisualEffect::Stop() {
    systems.Stop();
}

void VisualEffect::StopNow() {
    systems.StopAndClear();
}

void VisualEffect::Initialize(const Engine::Vector3& position, Engine::ParticleSystem* ps) {
    transform()->SetPosition(position);
    if (!ps) return;
    particleSystem = ps;
    // The group still holds the systems of the previous root, so it is gathered again.
    systems.Collect(particleSystem.Get());
}

bool VisualEffect::IsPlaying() const {
    const Engine::ParticleSystem* ps = particleSystem.Get();
    return ps && ps->IsPlaying();
}

void VisualEffect::OnDestroy() {
    // A delayed play must not reach an effect that is gone.
    Engine::Tweens::Kill(this);
}

void VisualEffect::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(particleSystem);
}

}  // namespace Vorplex
