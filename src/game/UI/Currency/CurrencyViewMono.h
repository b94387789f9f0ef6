#pragma once

#include <cstdint>

#include "UI/Currency/CurrencyView.h"
#include "engine/core/Subscription.h"

namespace Vorplex {

class Currency;

// A currency view bound to one currency: while enabled it follows every change with a one-second
// count, and it shows the amount afresh each time it is enabled (changes made while it was off show at
// once).
class CurrencyViewMono : public CurrencyView {
    ENGINE_COMPONENT(CurrencyViewMono)

    CurrencyViewMono() = default;
    CurrencyViewMono(const CurrencyViewMono& other);

    static constexpr float kCountSeconds = 1.f;

    // Binds `currency` and shows its icon. `owner` is the scene object the currency lives in, if any:
    // once that is destroyed the view lets go of the currency.
    void Initialize(Vorplex::Currency* currency, const Engine::Object* owner = nullptr);
    // Counts to `amount` while the text shows, else shows it at once.
    void UpdateText(std::uint64_t amount);

    Vorplex::Currency* Currency() const;
    void SetCurrency(Vorplex::Currency* currency, const Engine::Object* owner = nullptr);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen();
    void ShowAmountNow();

    Vorplex::Currency* currency = nullptr;
    Engine::Weak<const Engine::Object> currencyOwner;
    bool hasOwner = false;
    Engine::Subscription<std::uint64_t> listener;
};

}  // namespace Vorplex
