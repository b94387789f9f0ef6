#pragma once

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Vorplex::Grid {

class Grid;
class CellItem;

// One square of the assembly grid. Holds at most one item (the origin cell of a multi-cell item, or one
// of its further cells) and shows its state through the background colour. Layout, order and neighbour
// links are scene content.
class Cell : public Engine::Component {
    ENGINE_COMPONENT(Cell)

    Cell() = default;

    Engine::Weak<Engine::SpriteRenderer> bg;
    Engine::Color successHighlightColor{0.f, 1.f, 0.f, 1.f};
    Engine::Color failureHighlightColor{1.f, 0.f, 0.f, 1.f};
    Engine::Color lockedColor{0.3f, 0.3f, 0.3f, 1.f};
    Engine::Color unlockedColor{1.f, 1.f, 1.f, 1.f};

    // Raised after an item is attached to any cell of any grid.
    static Engine::Event<Cell*> OnChange;

    Vorplex::Grid::Grid* Grid() const { return grid.Get(); }
    void SetGrid(Vorplex::Grid::Grid* value);
    Cell* UpSibling() const { return upSibling.Get(); }
    void SetUpSibling(Cell* cell) { upSibling = cell; }
    Cell* RightSibling() const { return rightSibling.Get(); }
    void SetRightSibling(Cell* cell) { rightSibling = cell; }
    Cell* DownSibling() const { return downSibling.Get(); }
    void SetDownSibling(Cell* cell) { downSibling = cell; }
    Cell* LeftSibling() const { return leftSibling.Get(); }
    void SetLeftSibling(Cell* cell) { leftSibling = cell; }
    // None once the occupant's object is gone.
    CellItem* Child() const { return child.Get(); }
    void SetChild(CellItem* item);
    bool IsLocked() const { return isLocked; }
    // Scene set-up only: the colour follows at the next Dehighlight; Lock and Unlock recolour at once.
    void SetIsLocked(bool locked) { isLocked = locked; }

    Engine::Vector3 Position() const;
    // A locked cell is never free, even when empty.
    bool IsFree() const { return !Child() && !isLocked; }
    // The resting colour.
    Engine::Color InitialBgColor() const { return isLocked ? lockedColor : unlockedColor; }

    // Makes the item the occupant and its origin cell, and seats it on this cell.
    void Attach(CellItem* item);
    void Detach() { child.Reset(); }
    // For the further cells of a multi-cell item.
    void MarkOccupiedBy(CellItem* item) { SetChild(item); }
    void DestroyChild();

    void Lock();
    void Unlock();

    void HightlightSuccess();
    void HightlightFailure();
    void Dehighlight();
    void DehighlightNow();
    void Initialize() { DehighlightNow(); }

    // The grid's cell two units from here towards point, or none when that is this cell.
    Cell* GetSibling(const Engine::Vector3& point) const;

    void RemapReferences(const Engine::CloneMap& map) override;

    static constexpr float kHighlightDuration = 0.1f;

protected:
    void Awake() override { DehighlightNow(); }

private:
    void TweenBgTo(const Engine::Color& color);

    Engine::Weak<Vorplex::Grid::Grid> grid;
    Engine::Weak<Cell> upSibling;
    Engine::Weak<Cell> rightSibling;
    Engine::Weak<Cell> downSibling;
    Engine::Weak<Cell> leftSibling;
    Engine::Weak<CellItem> child;
    bool isLocked = false;
};

}  // namespace Vorplex::Grid
