#pragma once

#include "Services/UIFactory/IUIFactory.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {

// Finds the user interface among the main scene's root objects, or makes it from its template.
class UIFactory : public Engine::Component, public IUIFactory {
    ENGINE_COMPONENT(UIFactory)

    // The user-interface template, set by the scene.
    const Engine::GameObject* uiPrefab = nullptr;

    Vorplex::UI* UI() const override { return ui.Get(); }
    void Construct(ICurrencyController* currencyController, ILevelsGenerator* levelsGenerator,
                   IEffectsFactory* effectsFactory, IVibrationController* vibrationController,
                   IInputController* inputController, IAssetsProvider* assetsProvider) override;
    void Initialize() override;

private:
    ICurrencyController* currencyController = nullptr;
    ILevelsGenerator* levelsGenerator = nullptr;
    IInputController* inputController = nullptr;
    IAssetsProvider* assetsProvider = nullptr;
    Engine::Weak<Vorplex::UI> ui;
};

}  // namespace Vorplex
