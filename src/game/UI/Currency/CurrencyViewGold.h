#pragma once

#include "UI/Currency/CurrencyViewMono.h"

namespace Vorplex {

class ICurrencyController;

// The top bar's gold counter: binds the currency service's Gold when it is created.
class CurrencyViewGold : public CurrencyViewMono {
    ENGINE_COMPONENT(CurrencyViewGold)

    // Binds the controller's Gold; Awake does this with the registry's controller unless it was done
    // by hand.
    void Construct(ICurrencyController* currencyController);

protected:
    void Awake() override;
};

}  // namespace Vorplex
