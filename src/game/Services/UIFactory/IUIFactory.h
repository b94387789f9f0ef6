/*
 * Gives the game its user interface and hands that interface the services it works with. Construct
 * comes first, as Initialize passes on what it stored, and UI is of use only after Initialize.
 */
#pragma once

#include "Infrastructure/IService.h"

namespace Vorplex {

class UI;
class ICurrencyController;
class ILevelsGenerator;
class IEffectsFactory;
class IVibrationController;
class IInputController;
class IAssetsProvider;

class IUIFactory : public IService {
public:
    // The type is qualified because inside this class the plain name UI means the method.
    virtual Vorplex::UI* UI() const = 0;
    virtual void Construct(ICurrencyController* currencyController, ILevelsGenerator* levelsGenerator,
                           IEffectsFactory* effectsFactory, IVibrationController* vibrationController,
                           IInputController* inputController, IAssetsProvider* assetsProvider) = 0;
    virtual void Initialize() = 0;
};

}  // namespace Vorplex
