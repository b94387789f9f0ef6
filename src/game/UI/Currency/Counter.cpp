#include "UI/Currency/Counter.h"

#include <charconv>
#include <cmath>

#include "engine/scene/CloneMap.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace Vorplex {

void Counter::SetCountQuiet(std::int32_t newValue) {
    Engine::Tweens::Kill(this);
    value = newValue;
    hasShown = false;
    Show(newValue);
}

void Counter::SetCount(std::int32_t newValue, float duration) {
    const double from = value;
    const double change = static_cast<double>(newValue) - from;
    value = newValue;
    Engine::Tweens::Kill(this);
    // The tween runs a share from 0 to 1 rather than the number itself, so the ends are exact for any
    // 32-bit value.
    Engine::Tweens::To<float>(
        [] { return 0.f; },
        [this, from, change](const float& t) {
            Show(static_cast<std::int64_t>(std::floor(from + change * static_cast<double>(t))));
        },
        1.f, duration)
        .SetEase(Engine::Ease::Linear)
        .SetId(this)
        .SetLink(this);
}

void Counter::Show(std::int64_t number) {
    Engine::Text* text = label.Get();
    if (!text || (hasShown && number == shown)) return;
    shown = number;
    hasShown = true;
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    // Written in place: a count changes the label on many frames and needs no new text each time.
    const std::size_t at = format.find("{0}");
    if (at == std::string::npos) {
        text->text.assign(format);
        return;
    }
    text->text.assign(format, 0, at);
    text->text.append(digits, end);
    text->text.append(format, at + 3, std::string::npos);
}

void Counter::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(label);
}

}  // namespace Vorplex
