/*
 * Moves and scales one picture along a straight leg by blending from a stored start to a stored
 * target. Initialize comes first, because it looks up the rect and image the other methods use.
 * The two target setters begin a leg by recording the current position and scale as its start; the
 * two move methods then place the picture for a given progress, both through the same speed
 * factor.
 */
#include "AttractableParticlesSystemUI/AttractableParticleUI.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Vorplex {

// The leg's points and scales are not copied and begin at their defaults.
AttractableParticleUI::AttractableParticleUI(const AttractableParticleUI& other)
    : Engine::Component(other),
      rectTransform(other.rectTransform),
      image(other.image),
      randomization(other.randomization) {}

void AttractableParticleUI::Initialize() {
    image = GetComponentInChildren<Engine::Image>(true);
    rectTransform = GetComponent<Engine::RectTransform>();
    Deactivate();
    GenerateRandomization();
}

bool AttractableParticleUI::IsActive() const {
    return gameObject() && gameObject()->activeSelf();
}

void AttractableParticleUI::Activate() {
    gameObject()->SetActive(true);
}

void AttractableParticleUI::Deactivate() {
    gameObject()->SetActive(false);
}

void AttractableParticleUI::SetSprite(const std::string& sprite) {
    if (Engine::Image* i = image.Get()) i->sprite = sprite;
}

void AttractableParticleUI::TeleportTo(const Engine::Vector2& point) {
    if (Engine::RectTransform* r = rectTransform.Get()) r->anchoredPosition = point;
    initialScreenPoint = point;
}

void AttractableParticleUI::SetScale(float scale) {
    initialScale = {scale, scale, scale};
    transform()->SetLocalScale(initialScale);
}

void AttractableParticleUI::SetTargetScreenPoint(const Engine::Vector2& point) {
    // Starting from the actual position avoids a jump when the last leg stopped short of its
    // target.
    if (const Engine::RectTransform* r = rectTransform.Get()) initialScreenPoint = r->anchoredPosition;
    targetScreenPoint = point;
}

void AttractableParticleUI::SetTargetScale(float scale) {
    initialScale = transform()->localScale();
    targetScale = {scale, scale, scale};
}

float AttractableParticleUI::Progress(float t) const {
    // With a factor of 1.1 the leg is complete from t of about 0.91; with 0.9 it ends at 0.9 of
    // the way.
    return std::clamp(randomization * t, 0.f, 1.f);
}

void AttractableParticleUI::MoveToTargetScreenPoint(float t) {
    if (Engine::RectTransform* r = rectTransform.Get())
        r->anchoredPosition = initialScreenPoint + (targetScreenPoint - initialScreenPoint) * Progress(t);
}

void AttractableParticleUI::MoveToTargetScale(float t) {
    transform()->SetLocalScale(initialScale + (targetScale - initialScale) * Progress(t));
}

void AttractableParticleUI::GenerateRandomization() {
    randomization = Engine::Random::Range(kMinRandomization, kMaxRandomization);
}

void AttractableParticleUI::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(rectTransform);
    map.Remap(image);
}

}  // namespace Vorplex
