#pragma once

#include "engine/scene/Component.h"

namespace Vorplex {

class IUIFactory;
class ICurrencyController;
class ILevelsGenerator;
class IInputController;
class IAssetsProvider;

// The root of the user interface; its windows come with the window framework.
class UI : public Engine::Component {
    ENGINE_COMPONENT(UI)

    void Construct(IUIFactory* uiFactory_, ICurrencyController* currencyController_,
                   ILevelsGenerator* levelsGenerator_, IInputController* inputController_,
                   IAssetsProvider* assetsProvider_) {
        uiFactory = uiFactory_;
        currencyController = currencyController_;
        levelsGenerator = levelsGenerator_;
        inputController = inputController_;
        assetsProvider = assetsProvider_;
        isConstructed = true;
    }
    bool IsConstructed() const { return isConstructed; }

private:
    IUIFactory* uiFactory = nullptr;
    ICurrencyController* currencyController = nullptr;
    ILevelsGenerator* levelsGenerator = nullptr;
    IInputController* inputController = nullptr;
    IAssetsProvider* assetsProvider = nullptr;
    bool isConstructed = false;
};

}  // namespace Vorplex
