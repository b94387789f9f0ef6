#pragma once

#include <string>
#include <vector>

#include "Shop/ShopItemData.h"
#include "engine/core/Subscription.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Vorplex::Grid {
class Cell;
class CellItem;
class GridItemsPicker;
}  // namespace Vorplex::Grid

namespace Vorplex::AssemlblingSystem {
class Part;
class PartCellItem;
}  // namespace Vorplex::AssemlblingSystem

namespace Vorplex {

class IPlayerController;
class Robot;
class ICameraManager;
class IEffectsFactory;
class ISoundManager;
class IVibrationController;

// Keeps the list of the part items standing on the grid, re-evaluates which parts are connected whenever
// an item is attached or destroyed, tells whether a robot can be built from them (and, in words for the
// player, why not), and builds and launches the robot of a run from copies of the active parts.
class RobotAssembler : public Engine::Component {
    ENGINE_COMPONENT(RobotAssembler)

    using Type = Vorplex::Shop::ShopItemData::Type;

    // A destroyed item's object is gone by then, so its cells count as free; destructions closer together
    // than this lead to one update.
    static constexpr float kConnectionsUpdateDelay = 0.1f;

    RobotAssembler() = default;

    // The physics layers of the robot's body and of its other parts (named by the content).
    static constexpr const char* kRobotBodyLayer = "RobotBody";
    static constexpr const char* kRobotPartLayer = "RobotPart";
    // The robot's launch direction: forward and up at 45 degrees.
    static constexpr Engine::Vector3 kLaunchDirection{1.f, 1.f, 0.f};

    // Scene content: the picker whose picks take items out of the list, and the robot's template.
    Engine::Weak<Vorplex::Grid::GridItemsPicker> gridItemsPicker;
    const Engine::GameObject* robotPrefab = nullptr;

    // The part items on the grid in the order they were attached; never the dragged one.
    const std::vector<Engine::Weak<AssemlblingSystem::PartCellItem>>& CellItems() const { return cellItems; }

    // Stores the services and gives the picker to the player controller.
    void Construct(IPlayerController* playerController_, ICameraManager* cameraManager_,
                   IEffectsFactory* effectsFactory_, IVibrationController* vibrationController_,
                   ISoundManager* soundManager_ = nullptr);

    // errorMessage always receives a text shown to the player: why not, or "Ready!".
    bool CanCreateRobot(std::string& errorMessage) const;

    // The robot built last; none once it has been destroyed.
    Robot* CurrentRobot() const { return currentRobot.Get(); }
    // A new robot from the active parts: arms, legs, the body, then the head, in the order of the list.
    Robot* CreateRobot();
    // Sends the current robot off; nothing without one.
    void LaunchRobot();

    void HideAllCellItems();
    void ShowAllCellItems();
    void UpdatePartsConnections();
    // Not for an item inside a sell area, not a part item, or already listed.
    void AddCellItem(Vorplex::Grid::CellItem* cellItem);
    void RemoveCellItem(Vorplex::Grid::CellItem* cellItem);

    // Over the listed items in list order; an item's type is its card's.
    AssemlblingSystem::Part* FindPartOfType(Type type) const;
    AssemlblingSystem::Part* FindActivePartOfType(Type type) const;
    std::vector<AssemlblingSystem::Part*> FindPartsOfType(Type type) const;
    std::vector<AssemlblingSystem::Part*> FindActivePartsOfType(Type type) const;
    int GetActivePartsCount(Type type) const;

    IPlayerController* PlayerController() const { return playerController; }
    ICameraManager* CameraManager() const { return cameraManager; }
    IEffectsFactory* EffectsFactory() const { return effectsFactory; }
    IVibrationController* VibrationController() const { return vibrationController; }

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CellItem_OnAttachedToCell(Vorplex::Grid::CellItem* cellItem);
    void CellItem_OnDestroyed(Vorplex::Grid::CellItem* cellItem);
    int CountOfType(Type type) const;

    std::vector<Engine::Weak<AssemlblingSystem::PartCellItem>> cellItems;
    Engine::Weak<Robot> currentRobot;
    IPlayerController* playerController = nullptr;
    ICameraManager* cameraManager = nullptr;
    IEffectsFactory* effectsFactory = nullptr;
    IVibrationController* vibrationController = nullptr;
    ISoundManager* soundManager = nullptr;
    Engine::Subscription<Vorplex::Grid::CellItem*> pickedListener;
    Engine::Subscription<Vorplex::Grid::CellItem*, Vorplex::Grid::Cell*> attachedListener;
    Engine::Subscription<Vorplex::Grid::CellItem*> destroyedListener;
};

}  // namespace Vorplex
