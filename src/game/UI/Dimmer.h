#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class Image;
}

namespace Vorplex {

// A screen-covering shade that fades in and out; its resting alpha is the one authored on `bg`.
class Dimmer : public Engine::Component {
    ENGINE_COMPONENT(Dimmer)

    Engine::Weak<Engine::Image> bg;
    float initialDimmerAlpha = 0.f;

    // Remembers the authored alpha and hides the dimmer; runs by itself at start if nobody called it.
    void Initialize();
    void Show();
    void Hide();
    bool IsShown() const;

    void RemapReferences(const Engine::CloneMap& map) override;

    static constexpr float kFadeTime = 0.2f;

protected:
    void Start() override;

private:
    void EnsureInitialized();
    bool initialized = false;
};

}  // namespace Vorplex
