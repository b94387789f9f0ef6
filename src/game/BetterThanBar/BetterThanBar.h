#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class RectTransform;
class Text;
}  // namespace Engine

namespace Vorplex {

// "BETTER THAN 62%" over a bar with an arrow at that share of its length.
class BetterThanBar : public Engine::Component {
    ENGINE_COMPONENT(BetterThanBar)

    // The arrow's horizontal position is measured from the bar's centre.
    Engine::Weak<Engine::RectTransform> bar;
    Engine::Weak<Engine::RectTransform> arrow;
    Engine::Weak<Engine::Text> text;

    // A random share in [0.75, 0.99].
    void SetGood();
    // A random share in [0.4, 0.6].
    void SetDecent();
    // A random share in [0.2, 0.45].
    void SetBad();
    // 0 to 1; the arrow stays on the bar whatever the value.
    void SetPercent(float normalizedValue);

    void RemapReferences(const Engine::CloneMap& map) override;

    static constexpr const char* kFormat = "BETTER THAN <color=#{0}><b>{1}%</b></color>";
    // Above this share the figure is green, else orange.
    static constexpr float kGoodShare = 0.4f;
    static constexpr const char* kGoodColor = "64DD17";
    static constexpr const char* kPoorColor = "FF6D00";
};

}  // namespace Vorplex
