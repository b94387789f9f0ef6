/*
 * Shows a share as an arrow position on a bar and as a coloured percentage. The three presets draw
 * a random share and pass it to SetPercent, which updates the arrow and the text independently, so
 * either may be absent.
 */
#include "BetterThanBar/BetterThanBar.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/CloneMap.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vorplex {

void BetterThanBar::SetGood() {
    SetPercent(Engine::Random::Range(0.75f, 0.99f));
}

void BetterThanBar::SetDecent() {
    SetPercent(Engine::Random::Range(0.4f, 0.6f));
}

void BetterThanBar::SetBad() {
    SetPercent(Engine::Random::Range(0.2f, 0.45f));
}

void BetterThanBar::SetPercent(float normalizedValue) {
    if (Engine::RectTransform* a = arrow.Get(); a && bar) {
        const float width = bar->rect().width;
        // On a bar 200 wide, 0.75 gives 150 - 100 = 50, right of the centre; 0 and 1 give the
        // ends, -100 and 100.
        a->anchoredPosition.x = std::clamp(normalizedValue, 0.f, 1.f) * width - width * 0.5f;
    }
    if (Engine::Text* t = text.Get()) {
        // Truncated: 0.999 reads 99, never 100.
        const int percent = static_cast<int>(normalizedValue * 100.f);
        t->text = Engine::FormatText(
            kFormat, {normalizedValue > kGoodShare ? kGoodColor : kPoorColor, std::to_string(percent)});
    }
}

void BetterThanBar::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(bar);
    map.Remap(arrow);
    map.Remap(text);
}

}  // namespace Vorplex
