/*
 * Keeps the label in step with one Currency while the view is enabled. Binding an enabled view and
 * enabling a bound one take the same path: subscribe, then show the present amount. Later changes
 * arrive through UpdateText.
 */
#include "UI/Currency/CurrencyViewMono.h"

#include "Data/Currency.h"

namespace Vorplex {

CurrencyViewMono::CurrencyViewMono(const CurrencyViewMono& other)
    : CurrencyView(other),
      currency(other.currency),
      currencyOwner(other.currencyOwner),
      hasOwner(other.hasOwner) {}

void CurrencyViewMono::Initialize(Vorplex::Currency* currency_, const Engine::Object* owner) {
    SetCurrency(currency_, owner);
    if (Vorplex::Currency* c = Currency()) SetIcon(c->Icon);
}

Vorplex::Currency* CurrencyViewMono::Currency() const {
    // hasOwner tells a destroyed owner, which makes the currency unreachable, from a binding that
    // never had one and stays usable.
    return hasOwner && !currencyOwner ? nullptr : currency;
}

void CurrencyViewMono::SetCurrency(Vorplex::Currency* currency_, const Engine::Object* owner) {
    currency = currency_;
    currencyOwner = Engine::Weak<const Engine::Object>(owner);
    hasOwner = owner != nullptr;
    // A disabled view only stores the binding; OnEnable subscribes and shows it.
    if (!isActiveAndEnabled()) return;
    Listen();
    ShowAmountNow();
}

void CurrencyViewMono::OnEnable() {
    Listen();
    ShowAmountNow();
}

void CurrencyViewMono::OnDisable() {
    listener.Stop();
}

void CurrencyViewMono::Listen() {
    listener.Stop();
    if (Vorplex::Currency* c = Currency())
        listener.Listen(c->OnChanged, hasOwner ? currencyOwner.Get() : nullptr,
                        [this](std::uint64_t amount) { UpdateText(amount); });
}

void CurrencyViewMono::ShowAmountNow() {
    Vorplex::Currency* c = Currency();
    if (!c) return;
    // A count begun before the view was switched off would otherwise carry on to its old target.
    StopTextAnimation();
    SetText(c->Amount);
}

void CurrencyViewMono::UpdateText(std::uint64_t amount) {
    if (IsTextShown()) {
        SetText(amount, kCountSeconds);
    } else {
        // A count still running would write over the amount on its next frame.
        StopTextAnimation();
        SetText(amount);
    }
}

}  // namespace Vorplex
