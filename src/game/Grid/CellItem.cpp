/*
 * Places an item on the grid, moves it about and tells listeners of both. A shape is walked step
 * by step through the cells' neighbour links: CanFit judges the walk, GetCells collects what it
 * reached, and AttachTo marks those cells as occupied. Moves run as tweens under the item's
 * transform as id, so a new move, Stop or Destruct ends the one before. The popup scale runs under
 * an id of its own.
 */
#include "Grid/CellItem.h"

#include <algorithm>

#include "Grid/Cell.h"
#include "Grid/SellArea.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"

namespace Vorplex::Grid {

namespace {
// Inside CellItem the plain name is its ShapeData() accessor.
using Shape = ShapeData;
}  // namespace

Engine::Event<CellItem*, Cell*> CellItem::OnAttachedToCell;
Engine::Event<CellItem*> CellItem::OnDestroyed;

void CellItem::SetCell(Vorplex::Grid::Cell* value) {
    cell = value;
}

// The origin cell counts too, since GetCells lists it first and AttachTo stores the whole list.
bool CellItem::OccupiesCell(const Vorplex::Grid::Cell* candidate) const {
    if (!candidate) return false;
    for (const auto& weak : occupiedCells)
        if (weak.Get() == candidate) return true;
    return false;
}

void CellItem::AttachTo(Vorplex::Grid::Cell* target) {
    if (!target) return;
    // The old cells are released before the new ones are marked because the two sets may overlap.
    // Moving a two-cell item one step along its length keeps one cell, which a later Detach would
    // leave empty.
    for (const auto& weak : occupiedCells)
        if (Vorplex::Grid::Cell* c = weak.Get()) c->Detach();
    occupiedCells.clear();

    // Cell::OnChange is raised inside this call, before the further cells are marked. A listener
    // that needs the full footprint should use OnAttachedToCell, raised at the end.
    target->Attach(this);

    // No fit check happens here: whatever cells the walk reaches are marked, so a caller that
    // needs the whole shape on the grid asks CanFit first.
    for (Vorplex::Grid::Cell* c : GetCells(target)) {
        c->MarkOccupiedBy(this);
        occupiedCells.emplace_back(c);
    }
    OnAttachedToCell.Raise(this, Cell());
}

// Tests only that the neighbours exist. Whether the cells are free or locked is not looked at, and
// an item without a shape fits on any cell.
bool CellItem::CanFit(Vorplex::Grid::Cell* originCell) const {
    if (!originCell) return false;
    if (!shapeData) return true;
    for (const Shape::Path& path : shapeData->paths) {
        // Each path starts again from the origin, so a shape can branch.
        Vorplex::Grid::Cell* current = originCell;
        for (const Shape::Step& step : path.steps) {
            if (!Shape::IsDirection(step.direction)) continue;
            current = Shape::Sibling(*current, step.direction);
            if (!current) return false;
        }
    }
    return true;
}

// With B right of A, nothing right of B, and D below B, the path right, right, down from A yields
// A, B, D and false: the second step right fails and the walk goes down from B. A cell shared by
// several paths is listed once for each visit. The list is cleared first, so a null origin leaves
// it empty.
bool CellItem::CanFit(Vorplex::Grid::Cell* originCell,
                      std::vector<Vorplex::Grid::Cell*>& resultingCells) const {
    resultingCells.clear();
    if (!originCell) return false;
    resultingCells.push_back(originCell);
    if (!shapeData) return true;
    bool fits = true;
    for (const Shape::Path& path : shapeData->paths) {
        Vorplex::Grid::Cell* current = originCell;
        for (const Shape::Step& step : path.steps) {
            if (!Shape::IsDirection(step.direction)) continue;
            // A missing neighbour fails the fit, but the walk goes on from where it stands so the picker
            // can still colour every cell that was reached.
            Vorplex::Grid::Cell* next = Shape::Sibling(*current, step.direction);
            if (!next) {
                fits = false;
                continue;
            }
            current = next;
            resultingCells.push_back(current);
        }
    }
    return fits;
}

std::vector<Vorplex::Grid::Cell*> CellItem::GetCells(Vorplex::Grid::Cell* originCell) const {
    std::vector<Vorplex::Grid::Cell*> cells;
    CanFit(originCell, cells);
    return cells;
}

std::function<void()> CellItem::Landed(std::function<void()> onComplete) {
    // Held weakly because the item may be gone when the callback runs; onComplete is called even
    // then.
    Engine::Weak<CellItem> weak(this);
    return [weak, onComplete = std::move(onComplete)] {
        // Where it went, it is among the other items again.
        if (CellItem* item = weak.Get()) item->DrawOverTheUi(false);
        if (onComplete) onComplete();
    };
}

void CellItem::MoveTo(const Engine::Vector3& position, float duration, std::function<void()> onComplete) {
    Engine::Transform* t = transform();
    // Without this, two moves would write the same position in turn.
    Engine::Tweens::Kill(t);
    Engine::Tween tween = Engine::MoveTo(*t, position, duration).SetEase(Engine::Ease::OutSine).SetId(t);
    tween.OnComplete(Landed(std::move(onComplete)));
}

void CellItem::MoveTo(const Engine::Vector3& position, const Engine::Quaternion& rotation, float duration,
                      std::function<void()> onComplete) {
    Engine::Transform* t = transform();
    Engine::Tweens::Kill(t);
    // The sequence carries the ease, so its parts run linearly inside it.
    Engine::Sequence sequence = Engine::Tweens::Sequence();
    sequence.Append(Engine::MoveTo(*t, position, duration).SetEase(Engine::Ease::Linear))
        .Join(Engine::RotateTo(*t, rotation.EulerAngles(), duration).SetEase(Engine::Ease::Linear))
        .SetEase(Engine::Ease::OutSine)
        .SetId(t)
        .SetLink(gameObject());
    sequence.OnComplete(Landed(std::move(onComplete)));
}

// An item without a cell stays where it is, and onComplete is not called.
void CellItem::MoveBackToCell(float duration, std::function<void()> onComplete) {
    const Vorplex::Grid::Cell* origin = Cell();
    if (!origin) return;
    MoveTo(origin->Position(), Engine::Quaternion::Identity(), duration, std::move(onComplete));
}

void CellItem::AttachAndMoveTo(Vorplex::Grid::Cell* target, float duration) {
    if (!target) return;
    Engine::Transform* t = transform();
    // Has to be read before AttachTo, which puts the item on the cell at once.
    const Engine::Vector3 from = t->position();
    AttachTo(target);
    // Attaching seats the item on its cell; the player sees it glide there from where it was let go.
    t->SetPosition(from);
    // The glide ends in world space; the seat on the cell is exact, as an attach leaves it.
    Engine::Weak<CellItem> weak(this);
    Engine::Weak<Vorplex::Grid::Cell> seat(target);
    MoveTo(target->Position(), duration, [weak, seat] {
        // The item may have been attached elsewhere during the glide, and zeroing its local
        // position then would snap it onto that other cell. An expired item or cell is skipped as
        // well.
        if (CellItem* item = weak.Get(); item && seat && item->Cell() == seat.Get())
            item->transform()->SetLocalPosition(Engine::Vector3::Zero());
    });
}

// Covers a share of the remaining way per call instead of starting a tween. From x = 0 towards 10
// with smoothness 0.25, the first call gives 2.5 and the second 4.375. The clamp prevents
// overshooting: 1 arrives at once, 0 stays put.
void CellItem::MoveTo(const Engine::Vector3& position, float smoothness) {
    Engine::Transform* t = transform();
    const float k = std::clamp(smoothness, 0.f, 1.f);
    const Engine::Vector3 p = t->position();
    t->SetPosition(p + (position - p) * k);
}

std::string CellItem::PopupId() const {
    // The transform as the engine names an object: its object's name and its type.
    return Engine::FormatText("{0}.popup", {gameObject()->name() + " (Transform)"});
}

void CellItem::Popup() {
    const std::string id = PopupId();
    // A repeated popup replaces the running one and starts from whatever scale that had reached;
    // the second half still ends at 1.
    Engine::Tweens::Kill(id);
    Engine::Transform* t = transform();
    Engine::Sequence sequence = Engine::Tweens::Sequence();
    sequence.Append(Engine::ScaleTo(*t, kPopupScale, kPopupHalfDuration))
        .Append(Engine::ScaleTo(*t, 1.f, kPopupHalfDuration))
        .SetId(id)
        .SetLink(gameObject());
}

bool CellItem::IsMoving() const {
    return Engine::Tweens::IsTweening(transform());
}

void CellItem::DrawOverTheUi(bool over) {
    // Repeated calls with the same value return before the search through the children. The flag
    // therefore has to change together with the renderers, and nowhere else.
    if (over == drawnOverTheUi) return;
    drawnOverTheUi = over;
    std::vector<Engine::MeshRenderer*> renderers;
    if (Engine::GameObject* object = gameObject()) object->GetComponentsInChildren(renderers, true);
    for (Engine::MeshRenderer* renderer : renderers) renderer->overUi = over;
}

void CellItem::Stop() {
    Engine::Tweens::Kill(transform());
}

// Both tween ids are ended first so that neither animation outlives the item. Listeners are told
// before the object is destroyed, while they can still read the item's cell and shape.
void CellItem::Destruct() {
    Engine::Tweens::Kill(transform());
    Engine::Tweens::Kill(PopupId());
    OnDestroyed.Raise(this);
    Engine::Destroy(gameObject());
}

// A cell assigned beforehand is just a link on the item's side; attaching to it seats the item and
// marks the cells of its shape. An item without one is left alone.
void CellItem::Initialize() {
    Vorplex::Grid::Cell* preassigned = Cell();
    if (!preassigned) return;
    if (CanFit(preassigned))
        AttachTo(preassigned);
    else
        Engine::Log::Error("CellItem.Initialize => can't fit into the pre-assigned Cell.");
}

void CellItem::OnTriggerEnter(Engine::Collider& other) {
    Engine::GameObject* object = other.gameObject();
    if (!object || !object->CompareTag(kSellAreaTag)) return;
    if (SellArea* area = object->GetComponent<SellArea>()) area->AddItem(this);
    // Set for an object with the sell area's tag even if it has no SellArea component to take the
    // item.
    isInSellArea = true;
}

void CellItem::OnTriggerExit(Engine::Collider& other) {
    Engine::GameObject* object = other.gameObject();
    if (!object || !object->CompareTag(kSellAreaTag)) return;
    if (SellArea* area = object->GetComponent<SellArea>()) area->RemoveItem(this);
    isInSellArea = false;
}

// The occupied cells are remapped along with the origin, as AttachTo later detaches every cell in
// that list.
void CellItem::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(cell);
    map.RemapAll(occupiedCells);
}

}  // namespace Vorplex::Grid
