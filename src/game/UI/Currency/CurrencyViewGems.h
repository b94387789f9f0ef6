#pragma once

#include "UI/Currency/CurrencyViewMono.h"

namespace Vorplex {

class ICurrencyController;

// The top bar's gems counter: binds the currency service's Gems when it is created.
class CurrencyViewGems : public CurrencyViewMono {
    ENGINE_COMPONENT(CurrencyViewGems)

    // Binds the controller's Gems; Awake does this with the registry's controller unless it was done
    // by hand.
    void Construct(ICurrencyController* currencyController);

protected:
    void Awake() override;
};

}  // namespace Vorplex
