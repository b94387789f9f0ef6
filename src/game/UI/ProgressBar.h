#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vorplex {

// A bar that fills from one end. A sliced bar moves one anchor of its fill image, so a rounded fill
// keeps its rounded ends; a filled bar cuts the image at its fill amount. The animated fill pops the
// bar and flashes the fill to draw the eye to the change.
class ProgressBar : public Engine::Component {
    ENGINE_COMPONENT(ProgressBar)

    enum class Type { Sliced = 0, Filled = 1 };
    enum class Direction { LeftToRight = 0, RightToLeft = 1 };

    // Set by the template. The fill's parent is the area the pop scales.
    Engine::Weak<Engine::Image> fill;
    float fillDuration = 1.f;
    Engine::Color highlightColor{1.f, 0.f, 1.f, 1.f};

    void UpdateFillNow(float normalizedValue);
    void UpdateFillAnimated(float normalizedValue);
    void ShowProgressBarNow();
    void HideProgressBarNow();
    void SetType(Type value);
    void SetDirection(Direction value);
    // Applies the type and the direction to the fill image.
    void Initialize();

    Engine::Text* Text() const { return text.Get(); }
    void SetText(Engine::Text* value) { text = value; }
    Type CurrentType() const { return type; }
    Direction CurrentDirection() const { return direction; }

    void RemapReferences(const Engine::CloneMap& map) override;

    // Below this share a sliced fill is narrower than it is tall; it is thinned instead of squashed.
    static constexpr float kThinBarValue = 0.07f;
    static constexpr float kThinBarScale = 0.5f;
    static constexpr float kPopScale = 1.01f;
    static constexpr float kPopUpTime = 0.1f;
    static constexpr float kPopDownTime = 0.2f;
    static constexpr float kTintBackTime = 0.3f;

protected:
    void Awake() override;

private:
    void ThinBarFix(float normalizedValue);
    void PopAnimation();

    Engine::Weak<Engine::Text> text;
    Type type = Type::Sliced;
    Direction direction = Direction::LeftToRight;
    // Found at creation.
    Engine::Weak<Engine::RectTransform> fillRect;
    Engine::Weak<Engine::RectTransform> fillArea;
    Engine::Color initialColor{1.f, 1.f, 1.f, 1.f};
};

}  // namespace Vorplex
