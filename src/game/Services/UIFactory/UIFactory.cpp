/*
 * Stores the services in Construct, then in Initialize obtains the user interface and passes them
 * on to it. The factory keeps only a weak reference to the result.
 */
#include "Services/UIFactory/UIFactory.h"

#include <stdexcept>

#include "UI/UI.h"
#include "Utilities/Utilities.h"
#include "engine/scene/SceneManager.h"

namespace Vorplex {

void UIFactory::Construct(ICurrencyController* currencyController_, ILevelsGenerator* levelsGenerator_,
                          IEffectsFactory* /*effectsFactory*/, IVibrationController* /*vibrationController*/,
                          IInputController* inputController_, IAssetsProvider* assetsProvider_) {
    currencyController = currencyController_;
    levelsGenerator = levelsGenerator_;
    inputController = inputController_;
    assetsProvider = assetsProvider_;
}

void UIFactory::Initialize() {
    Engine::Scene* scene = Engine::SceneManager::Current()->GetActiveScene();
    // An interface already in the scene wins over the template; with no active scene the search is
    // skipped and the template is used.
    Vorplex::UI* found = scene ? Utilities::GetComponentInTopChildren<Vorplex::UI>(*scene) : nullptr;
    if (!found) {
        if (!uiPrefab)
            throw std::logic_error("UIFactory: no user interface in the scene and no template to make one");
        found = Engine::Instantiate(*uiPrefab)->GetComponent<Vorplex::UI>();
    }
    // Set before Construct, which receives this factory, so that UI already answers if it is asked
    // during that call.
    ui = Engine::Weak<Vorplex::UI>(found);
    found->Construct(this, currencyController, levelsGenerator, inputController, assetsProvider);
}

}  // namespace Vorplex
