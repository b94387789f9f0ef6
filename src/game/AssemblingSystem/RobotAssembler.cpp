/*
 * Tracks the part items standing on the grid and builds the robot from the connected ones. Attach,
 * pick and destroy events keep cellItems current, and an attach or a destroy also rechecks the
 * connections. That sets the active flags which CanCreateRobot counts and CreateRobot selects by.
 * Construct supplies the services and comes before CreateRobot, and LaunchRobot acts on the robot
 * that CreateRobot left in currentRobot.
 */
#include "AssemblingSystem/RobotAssembler.h"

#include <algorithm>

#include "AssemblingSystem/Part.h"
#include "AssemblingSystem/PartCellItem.h"
#include "Grid/CellItem.h"
#include "Grid/GridItemsPicker.h"
#include "Models/Robot/Arm.h"
#include "Models/Robot/Body.h"
#include "Models/Robot/Head.h"
#include "Models/Robot/Leg.h"
#include "Models/Robot/Robot.h"
#include "Services/PlayerController/IPlayerController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Vorplex {

using AssemlblingSystem::Part;
using AssemlblingSystem::PartCellItem;

void RobotAssembler::Construct(IPlayerController* playerController_, ICameraManager* cameraManager_,
                               IEffectsFactory* effectsFactory_, IVibrationController* vibrationController_,
                               ISoundManager* soundManager_) {
    playerController = playerController_;
    cameraManager = cameraManager_;
    effectsFactory = effectsFactory_;
    vibrationController = vibrationController_;
    soundManager = soundManager_;
    // The controller is optional: here and in CreateRobot a null one is skipped.
    if (playerController) playerController->SetGridItemsPicker(gridItemsPicker.Get());
}

void RobotAssembler::OnEnable() {
    // A pick only unlists the item; the other parts keep their active flags until the next attach
    // or destroy.
    if (Vorplex::Grid::GridItemsPicker* picker = gridItemsPicker.Get())
        pickedListener.Listen(picker->OnItemPicked, picker,
                              [this](Vorplex::Grid::CellItem* item) { RemoveCellItem(item); });
    // This event and the destroyed one belong to the CellItem class, not to one object, so they
    // report items of other kinds too; the casts in AddCellItem and RemoveCellItem sort those out.
    attachedListener.Listen(
        Vorplex::Grid::CellItem::OnAttachedToCell, nullptr,
        [this](Vorplex::Grid::CellItem* item, Vorplex::Grid::Cell*) { CellItem_OnAttachedToCell(item); });
    destroyedListener.Listen(Vorplex::Grid::CellItem::OnDestroyed, nullptr,
                             [this](Vorplex::Grid::CellItem* item) { CellItem_OnDestroyed(item); });
}

void RobotAssembler::OnDisable() {
    pickedListener.Stop();
    attachedListener.Stop();
    destroyedListener.Stop();
}

void RobotAssembler::OnDestroy() {
    // The delayed recheck captures this component, so it must not outlive it.
    Engine::Tweens::Kill(this);
}

void RobotAssembler::CellItem_OnAttachedToCell(Vorplex::Grid::CellItem* cellItem) {
    // Listing comes first so that the update also checks the new item.
    AddCellItem(cellItem);
    UpdatePartsConnections();
}

void RobotAssembler::CellItem_OnDestroyed(Vorplex::Grid::CellItem* cellItem) {
    RemoveCellItem(cellItem);
    // Dropping the pending call first merges several destructions in quick succession into one
    // update, timed from the last of them.
    Engine::Tweens::Kill(this);
    Engine::Tweens::DelayedCall(
        kConnectionsUpdateDelay, [this] { UpdatePartsConnections(); }, true)
        .SetId(this)
        .SetLink(gameObject());
}

namespace {

// The copy of a grid part that rides on the robot: its model object, where the part stands, under the
// robot, knowing the part's item (and so its type).
Part* ClonePart(const Part& part, Robot& robot, int layer, const std::string& name) {
    // Gives null when the copy or its Part is missing; the dynamic_cast in CreateRobot passes that
    // null on, so such a part adds no boost.
    const Engine::Transform& t = *part.transform();
    Engine::GameObject* copy =
        Engine::Instantiate(*part.gameObject(), t.position(), t.rotation(), robot.transform());
    if (!copy) return nullptr;
    copy->SetLayer(layer);
    copy->SetName(name);
    // The part's run collider waits switched off on the grid, where the item's box is what counts.
    std::vector<Engine::Collider*> colliders;
    copy->GetComponents(colliders);
    for (Engine::Collider* collider : colliders) collider->SetEnabled(true);
    Part* clone = copy->GetComponent<Part>();
    if (!clone) return nullptr;
    clone->CopyDataFrom(part);
    robot.AddPart(clone);
    return clone;
}

}  // namespace

// Does not check that the set of parts is complete; that is CanCreateRobot's job. Without a prefab
// or a Robot component on it, the result is null and currentRobot stays as it was.
Robot* RobotAssembler::CreateRobot() {
    if (!robotPrefab) return nullptr;
    // A part dropped a moment ago counts from its drop but may still be gliding onto its cell: the robot
    // is built with it where it lands.
    for (const auto& weak : cellItems)
        if (PartCellItem* item = weak.Get()) Engine::Tweens::Complete(item->transform());
    Engine::GameObject* object = Engine::Instantiate(*robotPrefab);
    Robot* robot = object ? object->GetComponent<Robot>() : nullptr;
    if (!robot) return nullptr;

    Part* body = FindActivePartOfType(Type::Body);
    Part* head = FindActivePartOfType(Type::Head);
    const std::vector<Part*> legs = FindActivePartsOfType(Type::Leg);
    const std::vector<Part*> arms = FindActivePartsOfType(Type::Arm);
    // Has to happen before the cloning: the copies become children of the robot at the grid parts'
    // poses, and moving the robot afterwards would carry them off their places.
    if (body) object->transform().SetPosition(body->transform()->position());

    const int partLayer = Engine::Physics::LayerNameToIndex(kRobotPartLayer);
    const int bodyLayer = Engine::Physics::LayerNameToIndex(kRobotBodyLayer);
    // Both are sums over the clones: two arms with a spin boost of 2 each and a body with 3 give
    // 7, while the legs add up separately to the bounce force.
    float spinBoost = 0.f;
    float bounceForce = 0.f;
    // The order they are added is the order they take damage.
    for (std::size_t i = 0; i < arms.size(); ++i)
        if (auto* arm = dynamic_cast<Arm*>(ClonePart(*arms[i], *robot, partLayer, "Arm" + std::to_string(i))))
            spinBoost += arm->SpinBoost();
    for (std::size_t i = 0; i < legs.size(); ++i)
        if (auto* leg = dynamic_cast<Leg*>(ClonePart(*legs[i], *robot, partLayer, "Leg" + std::to_string(i))))
            bounceForce += leg->BounceForce();
    if (body)
        if (auto* clone = dynamic_cast<Vorplex::Body*>(ClonePart(*body, *robot, bodyLayer, "Body")))
            spinBoost += clone->SpinBoost();
    if (head)
        if (auto* clone = dynamic_cast<Head*>(ClonePart(*head, *robot, partLayer, "Head")))
            clone->Construct(effectsFactory, robot, soundManager);

    currentRobot = robot;
    if (playerController) playerController->SetRobot(robot);
    // Comes after the cloning, because the robot then holds its parts and both sums are final.
    robot->Construct(cameraManager, effectsFactory, vibrationController, soundManager);
    robot->Initialize(bounceForce, spinBoost);
    return robot;
}

// The reference is weak, so this does nothing before the first robot is built or once that robot
// is gone.
void RobotAssembler::LaunchRobot() {
    Robot* robot = currentRobot.Get();
    if (!robot) return;
    robot->Launch(kLaunchDirection);
    robot->StartAutoRotation();
}

// The first failed check sets the message: two bodies and no head reports only the bodies. Arms
// are not required. The counts use the active flags as the last UpdatePartsConnections left them.
bool RobotAssembler::CanCreateRobot(std::string& errorMessage) const {
    // Bodies count whether active or not; a body without connection rules is always active.
    const int bodies = CountOfType(Type::Body);
    const int activeHeads = GetActivePartsCount(Type::Head);
    if (bodies >= 2) {
        errorMessage = "More than one <b>body</b> is found. Choose only one.";
        return false;
    }
    if (bodies == 0) {
        errorMessage = "No <b>body</b> found.";
        return false;
    }
    if (activeHeads >= 2) {
        errorMessage = "More than one active <b>head</b> found. Choose only one.";
        return false;
    }
    if (activeHeads == 0) {
        errorMessage = "No active <b>head</b> found.";
        return false;
    }
    if (GetActivePartsCount(Type::Leg) == 0) {
        errorMessage = "No active <b>legs</b> found.";
        return false;
    }
    errorMessage = "Ready!";
    return true;
}

// The items stay in the list while hidden, which is how ShowAllCellItems finds them again.
void RobotAssembler::HideAllCellItems() {
    for (const auto& weak : cellItems)
        if (PartCellItem* item = weak.Get()) item->gameObject()->SetActive(false);
}

void RobotAssembler::ShowAllCellItems() {
    for (const auto& weak : cellItems)
        if (PartCellItem* item = weak.Get()) item->gameObject()->SetActive(true);
}

void RobotAssembler::UpdatePartsConnections() {
    // By index: a part's activation may reach code that lists or unlists items.
    for (std::size_t i = 0; i < cellItems.size(); ++i)
        if (PartCellItem* item = cellItems[i].Get()) item->CheckConnection();
}

void RobotAssembler::AddCellItem(Vorplex::Grid::CellItem* cellItem) {
    // Items of other kinds and those in the sell area stay unlisted, so they count in no check and
    // go into no robot.
    auto* item = dynamic_cast<PartCellItem*>(cellItem);
    // An item on its way out may still attach in its last frame (its start runs before it goes).
    if (!item || item->IsInSellArea() || item->gameObject()->IsDestroyPending()) return;
    // Objects destroyed without passing through Destruct (a cleared grid, a closed scene) leave empty
    // entries; they go here rather than on every frame.
    std::erase_if(cellItems, [](const auto& weak) { return !weak; });
    // An item may attach again while it is still listed; a second entry would make one body count
    // as two.
    if (std::any_of(cellItems.begin(), cellItems.end(), [item](const auto& weak) { return weak == item; }))
        return;
    cellItems.emplace_back(item);
}

void RobotAssembler::RemoveCellItem(Vorplex::Grid::CellItem* cellItem) {
    auto* item = dynamic_cast<PartCellItem*>(cellItem);
    if (!item) return;
    auto it =
        std::find_if(cellItems.begin(), cellItems.end(), [item](const auto& weak) { return weak == item; });
    // A miss is normal: an item that was picked up and then destroyed has already left the list.
    if (it != cellItems.end()) cellItems.erase(it);
}

// Counts items, even those that carry no part, which FindPartsOfType skips. An item without a card
// has no type and matches nothing.
int RobotAssembler::CountOfType(Type type) const {
    int count = 0;
    for (const auto& weak : cellItems)
        if (const PartCellItem* item = weak.Get(); item && item->ItemType() == type) ++count;
    return count;
}

Part* RobotAssembler::FindPartOfType(Type type) const {
    for (const auto& weak : cellItems)
        if (const PartCellItem* item = weak.Get(); item && item->ItemType() == type && item->Part())
            return item->Part();
    return nullptr;
}

// Takes the first match in list order. Once CanCreateRobot has passed there is one body and one
// active head, so the order does not matter for them.
Part* RobotAssembler::FindActivePartOfType(Type type) const {
    for (const auto& weak : cellItems)
        if (const PartCellItem* item = weak.Get(); item && item->ItemType() == type)
            if (Part* part = item->Part(); part && part->IsActive()) return part;
    return nullptr;
}

std::vector<Part*> RobotAssembler::FindPartsOfType(Type type) const {
    std::vector<Part*> parts;
    for (const auto& weak : cellItems)
        if (const PartCellItem* item = weak.Get(); item && item->ItemType() == type && item->Part())
            parts.push_back(item->Part());
    return parts;
}

// Keeps the list order, which CreateRobot uses to number and add the arms and legs.
// FindPartsOfType leaves out null parts, so the filter can read each one directly.
std::vector<Part*> RobotAssembler::FindActivePartsOfType(Type type) const {
    std::vector<Part*> parts = FindPartsOfType(type);
    std::erase_if(parts, [](const Part* part) { return !part->IsActive(); });
    return parts;
}

int RobotAssembler::GetActivePartsCount(Type type) const {
    int count = 0;
    for (const Part* part : FindPartsOfType(type))
        if (part->IsActive()) ++count;
    return count;
}

// The services and the listeners are not remapped; Construct and OnEnable set those up.
void RobotAssembler::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(gridItemsPicker);
    map.RemapAll(cellItems);
    map.Remap(currentRobot);
}

}  // namespace Vorplex
