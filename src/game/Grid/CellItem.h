#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Grid/ShapeData.h"
#include "engine/core/Event.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CollisionListener.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Vorplex::Grid {

class Cell;

// Anything that sits on the grid: its footprint, its attachment to an origin cell and the further cells
// of the footprint, its moves, its pick-up pop and its removal. It notices the sell area by the trigger's
// tag. Abstract: concrete items declare themselves with ENGINE_COMPONENT.
class CellItem : public Engine::Component, public Engine::CollisionListener {
public:
    static constexpr const char* kSellAreaTag = "GridSellArea";
    static constexpr float kPopupScale = 1.2f;
    static constexpr float kPopupHalfDuration = 0.1f;

    // Raised at the end of every AttachTo, with the item and its origin cell.
    static Engine::Event<CellItem*, Vorplex::Grid::Cell*> OnAttachedToCell;
    // Raised by Destruct just before the item's object is destroyed.
    static Engine::Event<CellItem*> OnDestroyed;

    const std::shared_ptr<const Vorplex::Grid::ShapeData>& ShapeData() const { return shapeData; }
    void SetShapeData(std::shared_ptr<const Vorplex::Grid::ShapeData> value) { shapeData = std::move(value); }
    // The origin cell; set in the scene it is the cell the item attaches to when it starts.
    Vorplex::Grid::Cell* Cell() const { return cell.Get(); }
    void SetCell(Vorplex::Grid::Cell* value);
    // Origin first.
    const std::vector<Engine::Weak<Vorplex::Grid::Cell>>& OccupiedCells() const { return occupiedCells; }
    bool OccupiesCell(const Vorplex::Grid::Cell* candidate) const;
    bool IsInSellArea() const { return isInSellArea; }

    // Attaches to cell and occupies the footprint there. Neither fit nor occupancy is checked.
    void AttachTo(Vorplex::Grid::Cell* target);
    // Every path can be walked from originCell without leaving the grid; occupancy is not checked.
    bool CanFit(Vorplex::Grid::Cell* originCell) const;
    // The same, and fills resultingCells (cleared first) with the footprint: the origin, then every cell
    // reached, missing neighbours left out. Reusing the caller's buffer keeps the per-frame drag free of
    // allocations.
    bool CanFit(Vorplex::Grid::Cell* originCell, std::vector<Vorplex::Grid::Cell*>& resultingCells) const;
    std::vector<Vorplex::Grid::Cell*> GetCells(Vorplex::Grid::Cell* originCell) const;

    // Tweens to a world position with OutSine, replacing any running move.
    void MoveTo(const Engine::Vector3& position, float duration, std::function<void()> onComplete);
    void MoveTo(const Engine::Vector3& position, const Engine::Quaternion& rotation, float duration,
                std::function<void()> onComplete = {});
    void MoveBackToCell(float duration, std::function<void()> onComplete = {});
    // A landing: attaches to target at once (its cells are taken from this moment, whatever happens to
    // the move), then glides from where the item is onto the cell over duration.
    void AttachAndMoveTo(Vorplex::Grid::Cell* target, float duration);
    // One step of following, no tween: smoothness (clamped to 0..1) of the way there.
    void MoveTo(const Engine::Vector3& position, float smoothness);

    // A timed move (a landing, a way back) is under way.
    bool IsMoving() const;
    // Drawn over the panels (the shop among them), its children's renderers with it: the item under the
    // finger, and one let go until its timed move ends, so that it never slips under a panel on its way.
    void DrawOverTheUi(bool over);

    void Popup();
    // Shared by every item whose object bears the same name.
    std::string PopupId() const;
    void Stop();
    void Destruct();

    void MarkInSellArea() { isInSellArea = true; }
    void MarkAsNotInSellArea() { isInSellArea = false; }
    void Initialize();

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    CellItem() = default;
    CellItem(const CellItem&) = default;

    void Start() override { Initialize(); }

private:
    // A timed move's completion: the item leaves the panels' layer, then onComplete (if any) runs.
    std::function<void()> Landed(std::function<void()> onComplete);

    std::shared_ptr<const Vorplex::Grid::ShapeData> shapeData;
    Engine::Weak<Vorplex::Grid::Cell> cell;
    std::vector<Engine::Weak<Vorplex::Grid::Cell>> occupiedCells;
    bool isInSellArea = false;
    bool drawnOverTheUi = false;
};

}  // namespace Vorplex::Grid
