/*
 * Switches a set of cells and their cover between locked and unlocked, and sells the unlocking for
 * gems. Lock and Unlock finish the cells, the cover and the flag before raising OnChange, so its
 * listeners read the new state from IsLocked.
 */
#include "Grid/CellsGroup.h"

#include <string>

#include "Grid/Cell.h"
#include "Services/CurrencyController/ICurrencyController.h"
#include "UI/HyperCasualButton.h"
#include "engine/core/Log.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace Vorplex::Grid {

Engine::Event<CellsGroup*> CellsGroup::OnChange;

void CellsGroup::Lock() {
    for (const auto& weak : cells)
        if (Cell* cell = weak.Get()) cell->Lock();
    ShowCover();
    isLocked = true;
    OnChange.Raise(this);
}

void CellsGroup::Unlock() {
    for (const auto& weak : cells)
        if (Cell* cell = weak.Get()) cell->Unlock();
    HideCover();
    isLocked = false;
    OnChange.Raise(this);
}

// Having exactly the price is enough: 50 gems buy a group priced 50, 49 leave it untouched.
// OnChange is raised inside Unlock, so its listeners run before Reduce is called.
void CellsGroup::Buy() {
    if (!currencyController) return;
    Currency& gems = currencyController->Gems();
    if (gems.Amount < price) return;
    Unlock();
    gems.Reduce(price);
}

void CellsGroup::UpdateButton(std::uint64_t amount) {
    HyperCasualButton* button = buyButton.Get();
    if (!button) return;
    // The same comparison as in Buy, so the button is active at amount == price too.
    if (amount < price)
        button->Deactivate();
    else
        button->Activate();
}

void CellsGroup::SetButtonText() {
    HyperCasualButton* button = buyButton.Get();
    if (!button) return;
    if (Engine::Text* text = button->Text()) text->text = Engine::FormatText("{0}", {std::to_string(price)});
}

void CellsGroup::ShowCover() {
    if (Engine::GameObject* c = cover.Get()) c->SetActive(true);
}

void CellsGroup::HideCover() {
    if (Engine::GameObject* c = cover.Get()) c->SetActive(false);
}

void CellsGroup::RemapReferences(const Engine::CloneMap& map) {
    map.RemapAll(cells);
    map.Remap(buyButton);
    map.Remap(cover);
}

}  // namespace Vorplex::Grid
