#pragma once

#include "Services/EffectsFactory/IEffectsFactory.h"
#include "engine/scene/Component.h"

namespace Vorplex {

// Loads and keeps the game's particle effects. The effect templates come with the effects themselves;
// until then Initialize has nothing to prepare and every effect reads as none.
class EffectsFactory : public Engine::Component, public IEffectsFactory {
    ENGINE_COMPONENT(EffectsFactory)

    void Construct(IAssetsProvider* assetsProvider_, ICameraManager* cameraManager_) override {
        assetsProvider = assetsProvider_;
        cameraManager = cameraManager_;
    }
    void Initialize() override { isInitialized = true; }
    bool IsInitialized() const { return isInitialized; }
    Vorplex::Fireworks* Fireworks() const override { return nullptr; }
    VisualEffect* Smoke() const override { return nullptr; }
    VisualEffect* Explosion() const override { return nullptr; }
    VisualEffect* Hit() const override { return nullptr; }
    VisualEffect* Slam() const override { return nullptr; }

private:
    IAssetsProvider* assetsProvider = nullptr;
    ICameraManager* cameraManager = nullptr;
    bool isInitialized = false;
};

}  // namespace Vorplex
