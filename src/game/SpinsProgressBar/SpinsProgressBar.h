#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vorplex {

// The run's spin counter: "X3" and a filled image with the share of the turn in progress. Hidden until
// the first spin, and again once the count drops to zero.
class SpinsProgressBar : public Engine::Component {
    ENGINE_COMPONENT(SpinsProgressBar)

    Engine::Weak<Engine::Text> countText;
    Engine::Weak<Engine::Image> fill;

    // 0 or less hides the counter; more shows the count and pops it.
    void SetCount(int count);
    // Dropped while the counter is hidden.
    void SetFill(float normalizedValue);
    void Show();
    void Hide();
    void HideNow();

    void RemapReferences(const Engine::CloneMap& map) override;

    static constexpr float kShowTime = 0.5f;
    static constexpr float kHideTime = 0.3f;
    static constexpr float kPopScale = 1.2f;
    static constexpr float kPopHalfTime = 0.15f;

protected:
    void Awake() override;

private:
    void PopCount();
};

}  // namespace Vorplex
