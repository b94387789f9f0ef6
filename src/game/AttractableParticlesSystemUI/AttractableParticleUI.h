#pragma once

#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

namespace Vorplex {

// One picture of a flying reward. It moves in legs: each leg runs from where the particle stands when
// the leg is set to a target point and scale, eased by the caller. Its own speed factor spreads a burst
// out: a factor above 1 arrives early and waits, one below 1 stops short (by at most a tenth).
class AttractableParticleUI : public Engine::Component {
    ENGINE_COMPONENT(AttractableParticleUI)

    AttractableParticleUI() = default;
    AttractableParticleUI(const AttractableParticleUI& other);

    static constexpr float kMinRandomization = 0.9f;
    static constexpr float kMaxRandomization = 1.1f;

    // Finds its picture and rect, switches itself off and draws its speed factor.
    void Initialize();

    bool IsActive() const;
    void Activate();
    void Deactivate();

    void SetSprite(const std::string& sprite);
    // Places the particle at once, in anchored canvas units; the next leg starts there.
    void TeleportTo(const Engine::Vector2& point);
    void SetScale(float scale);
    void SetTargetScreenPoint(const Engine::Vector2& point);
    void SetTargetScale(float scale);
    // t is the leg's eased progress, 0 to 1.
    void MoveToTargetScreenPoint(float t);
    void MoveToTargetScale(float t);
    void GenerateRandomization();

    Engine::RectTransform* Rect() const { return rectTransform.Get(); }
    Engine::Image* Picture() const { return image.Get(); }
    float Randomization() const { return randomization; }
    const Engine::Vector2& InitialScreenPoint() const { return initialScreenPoint; }
    const Engine::Vector2& TargetScreenPoint() const { return targetScreenPoint; }

    void RemapReferences(const Engine::CloneMap& map) override;

private:
    float Progress(float t) const;

    Engine::Weak<Engine::RectTransform> rectTransform;
    Engine::Weak<Engine::Image> image;
    Engine::Vector2 initialScreenPoint;
    Engine::Vector2 targetScreenPoint;
    Engine::Vector3 initialScale{1.f, 1.f, 1.f};
    Engine::Vector3 targetScale{1.f, 1.f, 1.f};
    float randomization = 1.f;
};

}  // namespace Vorplex
