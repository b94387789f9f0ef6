#pragma once

#include <string>
#include <vector>

#include "UI/BaseButton.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Image;
class Text;
class RectTransform;
}  // namespace Engine

namespace Vorplex {

// The game's button: shrinks and tints while pressed, pops on a click, greys out while not interactive,
// and can twitch its icon now and then to draw the eye. All its tweens run on real time.
class HyperCasualButton : public BaseButton {
    ENGINE_COMPONENT(HyperCasualButton)

    HyperCasualButton() = default;

    Engine::Weak<Engine::RectTransform> baseRect;
    // x: scale while pressed; y: overshoot on release.
    Engine::Vector2 scale{0.8f, 1.2f};
    std::vector<Engine::Weak<Engine::Image>> images;
    std::vector<Engine::Weak<Engine::Text>> texts;
    Engine::Color pressedColor{1.f, 0.f, 0.f, 1.f};
    Engine::Color inactiveColor{0.5f, 0.5f, 0.5f, 1.f};
    bool shakeIcon = false;
    Engine::Weak<Engine::RectTransform> iconRect;
    float shakePower = 10.f;
    Engine::Weak<Engine::RectTransform> indicator;

    void Activate();
    void Deactivate();
    void PlayIconShake();
    void StopIconShake();
    void StopIconShakeNow();
    void ShowIndicator();
    void HideIndicator();

    Engine::Text* Text() const { return label.Get(); }
    void SetText(Engine::Text* text);
    // The sprite of the main image.
    std::string FirstSprite() const;
    void SetFirstSprite(const std::string& sprite);
    // The main image's colour as it was at creation.
    Engine::Color Color() const;

    void RemapReferences(const Engine::CloneMap& map) override;

    // Remembered at creation.
    Engine::Vector3 initialScale{1.f, 1.f, 1.f};
    Engine::Quaternion initialIconRotation;
    std::vector<Engine::Color> initialColorsImages;
    std::vector<Engine::Color> initialColorsTexts;

protected:
    void Down() override;
    void Up() override;
    void FailedUp() override;
    void FailedInactiveUp() override;
    void ToInteractive() override;
    void ToNonInteractive() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Tween ScaleBaseTo(const Engine::Vector3& to, float duration);
    // Joins a tint of every image and text to the sequence (or starts them alone without one): to
    // `color`, or back to the remembered colours when `color` is none.
    void Tint(const Engine::Color* color, float duration, Engine::Sequence* sequence = nullptr);

    Engine::Weak<Engine::Text> label;
};

}  // namespace Vorplex
