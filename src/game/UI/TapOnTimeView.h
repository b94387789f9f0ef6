#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

namespace Engine {
class RectTransform;
}

namespace Vorplex {

// The swinging pointer of a result window: it runs back and forth along an arc over zones, each worth a
// multiplier of the reward; the claim takes the zone under it.
class TapOnTimeView : public Engine::Component {
    ENGINE_COMPONENT(TapOnTimeView)

    // A zone, both bounds inclusive, in shown-position units 0..1.
    struct MultiplierRange {
        Engine::Vector2 normalizedRange;
        std::int32_t multiplier = 1;
    };

    TapOnTimeView();

    // Template wiring: the pointer and the arc's two ends (their anchored positions, in the pointer's
    // parent).
    Engine::Weak<Engine::RectTransform> arrow;
    Engine::Weak<Engine::RectTransform> arcStart;
    Engine::Weak<Engine::RectTransform> arcStop;
    // Raw position per second.
    float speed = 1.f;
    float arcHeight = 0.f;
    // Raw to shown position; linear when none is set.
    Engine::EaseCurve arrowEasing;
    // Degrees per unit of arc height at the ends.
    float rotationOffset = 0.f;
    // In priority order: where two share a bound, the first wins.
    std::vector<MultiplierRange> multipliers;

    void PlayArrow();
    void StopArrow() { isActive = false; }
    // The zone's multiplier under the pointer, or -1 (with an error line) when no zone holds it.
    std::int32_t GetCurrentMultiplier() const;
    // The shown position, 0..1.
    float NormalizedPosition() const;
    // 0 at the ends, 1 in the middle.
    float Power() const;
    bool IsActive() const { return isActive; }
    float RawPosition() const { return normalizedPosition; }
    void SetRawPosition(float value) { normalizedPosition = value; }
    bool IsDirectionLeft() const { return isDirectionLeft; }

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Start() override;
    void Update() override;

private:
    void PlaceArrow();

    float normalizedPosition = 0.f;
    bool isDirectionLeft = false;
    bool isActive = false;
};

}  // namespace Vorplex
