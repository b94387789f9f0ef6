/*
 * Fades a background image between clear and its authored alpha, and keeps the object switched off
 * while hidden. Initialization must come before the first fade, because Show sets the alpha to 0
 * and the authored value would be lost.
 */
#include "UI/Dimmer.h"

#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace Vorplex {

namespace {

Engine::Tween FadeImage(Engine::Image& image, float alpha, float duration) {
    // Real time, so the fade also moves while game time stands still.
    return Engine::FadeTo(image, alpha, duration).SetUpdate(true);
}

}  // namespace

void Dimmer::Start() {
    EnsureInitialized();
}

void Dimmer::EnsureInitialized() {
    // Start may come after the first Show; the flag keeps it from hiding the dimmer again.
    if (!initialized) Initialize();
}

void Dimmer::Initialize() {
    initialized = true;
    if (Engine::Image* image = bg.Get()) initialDimmerAlpha = image->color.a;
    gameObject()->SetActive(false);
}

void Dimmer::Show() {
    EnsureInitialized();
    Engine::Image* image = bg.Get();
    if (!image) return;
    Engine::Tweens::Kill(image);
    gameObject()->SetActive(true);
    image->color.a = 0.f;
    FadeImage(*image, initialDimmerAlpha, kFadeTime);
}

void Dimmer::Hide() {
    EnsureInitialized();
    Engine::Image* image = bg.Get();
    if (!image) return;
    Engine::Tweens::Kill(image);
    // Held weakly because the dimmer may be destroyed before the fade completes.
    Engine::Weak<Dimmer> self(this);
    FadeImage(*image, 0.f, kFadeTime).OnComplete([self] {
        if (self) self->gameObject()->SetActive(false);
    });
}

bool Dimmer::IsShown() const {
    const Engine::Image* image = bg.Get();
    return image && image->color.a > 0.f;
}

void Dimmer::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(bg);
}

}  // namespace Vorplex
