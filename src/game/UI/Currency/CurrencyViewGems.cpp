/*
 * Binds the view to the currency controller's Gems, unless a currency is already bound.
 */
#include "UI/Currency/CurrencyViewGems.h"

#include "Infrastructure/ServicesLocator.h"
#include "Services/CurrencyController/ICurrencyController.h"

namespace Vorplex {

void CurrencyViewGems::Awake() {
    if (Currency()) return;
    if (ServicesLocator* locator = ServicesLocator::Instance();
        locator && locator->HasService<ICurrencyController>())
        Construct(locator->GetService<ICurrencyController>());
}

void CurrencyViewGems::Construct(ICurrencyController* currencyController) {
    if (!currencyController) return;
    // A controller that is not an Engine::Object gives a null owner, so the binding has no
    // lifetime check.
    Initialize(&currencyController->Gems(), dynamic_cast<const Engine::Object*>(currencyController));
}

}  // namespace Vorplex
