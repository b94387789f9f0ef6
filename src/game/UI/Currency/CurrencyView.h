#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Vorplex {

// An amount with its icon. It can count from the number it shows to a new one, one step a frame; a new
// count replaces a running one. Counting only changes the text, never an amount held anywhere.
class CurrencyView : public Engine::Component {
    ENGINE_COMPONENT(CurrencyView)

    CurrencyView() = default;
    // A copy starts without a count of its own.
    CurrencyView(const CurrencyView& other);

    // Set in the template.
    Engine::Weak<Engine::Text> textField;
    Engine::Weak<Engine::Image> image;

    void SetText(const std::string& text);
    // At once, in decimal.
    void SetText(std::uint64_t amount);
    // Counts from the number shown now (a leading plus sign is read too) to `value` over `duration`
    // seconds of game time, AnimationTime when `duration` is not positive; then `onComplete`. A view whose
    // text is switched off shows `value` at once and completes.
    void SetText(std::uint64_t value, float duration, std::function<void()> onComplete = nullptr);
    // Ends the running count where it is; its callback never runs.
    void StopTextAnimation();
    bool IsCounting() const;

    void SetIcon(const std::string& sprite);
    void ShowIcon();
    void HideIcon();

    float AnimationTime() const { return animationTime; }
    void SetAnimationTime(float seconds) { animationTime = seconds; }

    // Nearest whole number, halves to the even one, so a count's midpoints do not all lean one way.
    static std::uint64_t RoundHalfToEven(double value);

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void OnDestroy() override;
    bool IsTextShown() const;

private:
    Engine::Routine TextAnimation(std::uint64_t value, float duration, std::function<void()> onComplete);
    void Write(std::uint64_t amount);

    float animationTime = 1.f;
    Engine::RoutineHandle textAnimation;
};

}  // namespace Vorplex
