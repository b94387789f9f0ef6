/*
 * Binds the view to the currency controller's Gold, leaving an earlier binding by hand in place.
 */
#include "UI/Currency/CurrencyViewGold.h"

#include "Infrastructure/ServicesLocator.h"
#include "Services/CurrencyController/ICurrencyController.h"

namespace Vorplex {

void CurrencyViewGold::Awake() {
    if (Currency()) return;
    if (ServicesLocator* locator = ServicesLocator::Instance();
        locator && locator->HasService<ICurrencyController>())
        Construct(locator->GetService<ICurrencyController>());
}

void CurrencyViewGold::Construct(ICurrencyController* currencyController) {
    if (!currencyController) return;
    // The controller doubles as owner when it is an Engine::Object; otherwise the cast passes
    // null, meaning no owner.
    Initialize(&currencyController->Gold(), dynamic_cast<const Engine::Object*>(currencyController));
}

}  // namespace Vorplex
