#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Vorplex {
class HyperCasualButton;
class ICurrencyController;
}  // namespace Vorplex

namespace Vorplex::Grid {

class Cell;

// Cells that are locked under a cover together and unlocked for gems.
class CellsGroup : public Engine::Component {
    ENGINE_COMPONENT(CellsGroup)

    CellsGroup() = default;

    std::vector<Engine::Weak<Cell>> cells;
    // Its Text shows the price.
    Engine::Weak<HyperCasualButton> buyButton;
    // Optional; shown while locked.
    Engine::Weak<Engine::GameObject> cover;
    std::uint64_t price = 0;  // gems
    // Given by the grid; not owned.
    ICurrencyController* currencyController = nullptr;

    // Raised after every Lock and Unlock of any group.
    static Engine::Event<CellsGroup*> OnChange;

    int Id() const { return id; }
    void SetId(int value) { id = value; }
    bool IsLocked() const { return isLocked; }

    void Construct(ICurrencyController* currencyController_) { currencyController = currencyController_; }
    // A cell in two groups takes the state of the group that changed last. Items on the cells stay.
    void Lock();
    void Unlock();
    // Unlocks and pays when there are gems enough; otherwise does nothing.
    void Buy();
    void UpdateButton(std::uint64_t amount);
    void SetButtonText();
    void ShowCover();
    void HideCover();
    void Initialize() {}

    void RemapReferences(const Engine::CloneMap& map) override;

private:
    int id = 0;
    bool isLocked = false;
};

}  // namespace Vorplex::Grid
