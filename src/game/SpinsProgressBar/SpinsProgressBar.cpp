#include "SpinsProgressBar/SpinsProgressBar.h"

#include <charconv>

#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vorplex {

void SpinsProgressBar::Awake() {
    HideNow();
}

void SpinsProgressBar::SetCount(int count) {
    if (count <= 0) {
        Hide();
        return;
    }
    if (Engine::Text* text = countText.Get()) {
        // "X3": the count after an X.
        char buffer[16] = {'X'};
        const auto end = std::to_chars(buffer + 1, buffer + sizeof buffer, count).ptr;
        text->text.assign(buffer, end);
    }
    Show();
    PopCount();
}

void SpinsProgressBar::SetFill(float normalizedValue) {
    if (!gameObject()->activeSelf()) return;
    if (Engine::Image* image = fill.Get()) image->SetFillAmount(normalizedValue);
}

void SpinsProgressBar::Show() {
    gameObject()->SetActive(true);
    Engine::Tweens::Kill(this);
    Engine::ScaleTo(*transform(), 1.f, kShowTime).SetEase(Engine::Ease::OutBack).SetId(this);
}

void SpinsProgressBar::Hide() {
    // Every hit of the run hides the counter: one already hidden has nothing to shrink.
    if (!gameObject()->activeSelf()) return;
    Engine::Tweens::Kill(this);
    // The tween goes with the object (ScaleTo links it), so it never calls back into a removed counter.
    Engine::ScaleTo(*transform(), 0.f, kHideTime).SetId(this).OnComplete([this] {
        gameObject()->SetActive(false);
    });
}

void SpinsProgressBar::HideNow() {
    // A running show or hide would otherwise still change the scale.
    Engine::Tweens::Kill(this);
    gameObject()->SetActive(false);
    transform()->SetLocalScale({0.f, 0.f, 0.f});
}

void SpinsProgressBar::PopCount() {
    Engine::Text* text = countText.Get();
    if (!text) return;
    Engine::Tweens::Kill(text);
    Engine::Transform& t = *text->transform();
    Engine::Sequence sequence = Engine::Tweens::Sequence();
    sequence.SetId(text).SetLink(text);
    sequence.Append(Engine::ScaleTo(t, kPopScale, kPopHalfTime).SetId(text));
    sequence.Append(Engine::ScaleTo(t, 1.f, kPopHalfTime).SetId(text));
}

void SpinsProgressBar::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(countText);
    map.Remap(fill);
}

}  // namespace Vorplex
