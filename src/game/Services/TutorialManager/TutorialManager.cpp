/*
 * Runs three tutorials as coroutines that show a hint, wait for the player and then mark
 * themselves completed. The TryToStart methods check the level and the completed flag, stop the
 * earlier routine and start a new one. The building tutorial walks a table of steps, and its waits
 * poll flags that event listeners set. The spin and head tutorials instead pause the game behind a
 * video view. A routine that ends early leaves its completed flag false, so a later call can start
 * it again.
 */
#include "Services/TutorialManager/TutorialManager.h"

#include <string>

#include "AssemblingSystem/AssemblingSystem.h"
#include "AssemblingSystem/AssemblingSystemAdapter.h"
#include "AssemblingSystem/PartCellItem.h"
#include "AssemblingSystem/RobotAssembler.h"
#include "Grid/Cell.h"
#include "Grid/CellItem.h"
#include "Grid/CellsGroup.h"
#include "Grid/Grid.h"
#include "Grid/GridItemsPicker.h"
#include "Models/Robot/Robot.h"
#include "PagedTabMenu/PagedTabMenu.h"
#include "PagedTabMenu/PagedTabMenuHeader.h"
#include "Services/CoroutineRunner/ICoroutineRunner.h"
#include "Services/LevelsGenerator/ILevelsGenerator.h"
#include "Services/TimeController/ITimeController.h"
#include "Services/UIFactory/IUIFactory.h"
#include "Shop/Shop.h"
#include "Shop/ShopItem.h"
#include "Tutorials/TutorialViewMerge.h"
#include "Tutorials/TutorialViewTap.h"
#include "Tutorials/TutorialViewVideo.h"
#include "UI/UI.h"
#include "UI/Windows/HUD.h"
#include "UI/Windows/MainMenu.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {

namespace {

using Type = TutorialManager::Type;

// The building tutorial, step by step.
struct Step {
    enum class Kind { SelectMenu, DragAndDrop, TapOnTab, StartButton };
    Kind kind;
    Type itemType = Type::Body;
    int shopItemId = 0;
    int targetCellIndex = 0;
    int cellsGroupId = 0;
};

// Values follow the field order of Step. For example, {DragAndDrop, Head, 1, 33, 1} asks the
// player to drag shop item 1 onto cell 33, with cells group 1 locked meanwhile. The order matters:
// each tab step opens the page that holds the card for the drag after it.
constexpr Step kAssemblingSteps[] = {
    {Step::Kind::SelectMenu, Type::Body},
    {Step::Kind::DragAndDrop, Type::Body, 0, 21, 0},
    {Step::Kind::TapOnTab, Type::Head},
    {Step::Kind::DragAndDrop, Type::Head, 1, 33, 1},
    {Step::Kind::TapOnTab, Type::Leg},
    {Step::Kind::DragAndDrop, Type::Leg, 3, 8, 2},
    {Step::Kind::DragAndDrop, Type::Leg, 3, 9, 3},
    {Step::Kind::StartButton},
};

// Only logs; the caller has to end the routine itself with co_return.
void StepFailed(const std::string& what) {
    Engine::Log::Error("TutorialManager: " + what + "; the tutorial stops");
}

}  // namespace

bool TutorialManager::OnFirstLevel() const {
    return levelsGenerator->CurrentLevelNumber() == 1;
}

// False for a null item, for an item that is no part and for a part without a type, so listeners
// can pass on whatever the event brings.
bool TutorialManager::IsOfType(const Vorplex::Grid::CellItem* item, Type type) {
    const auto* part = dynamic_cast<const AssemlblingSystem::PartCellItem*>(item);
    const auto itemType = part ? part->ItemType() : std::nullopt;
    return itemType && *itemType == type;
}

void TutorialManager::TryToStartAssemblingTutorial() {
    if (!OnFirstLevel() || isAssemblingTutorialCompleted) return;
    // The old routine has to go first: two running at once would share the same flags and
    // listeners, and one player action would advance both.
    StopAssemblingTutorial();
    assemblingTutorial = coroutineRunner->StartCoroutine(AssemblingTutorial());
}

void TutorialManager::TryToStartSpinTutorial() {
    if (!OnFirstLevel() || isSpinTutorialCompleted) return;
    StopSpinTutorial();
    spinTutorial = coroutineRunner->StartCoroutine(SpinTutorial());
}

void TutorialManager::TryToStartHeadTutorial() {
    if (!OnFirstLevel() || isHeadTutorialCompleted) return;
    StopHeadTutorial();
    headTutorial = coroutineRunner->StartCoroutine(HeadTutorial());
}

void TutorialManager::StopAssemblingTutorial() {
    if (assemblingTutorial) coroutineRunner->StopCoroutine(assemblingTutorial);
}

void TutorialManager::StopSpinTutorial() {
    if (spinTutorial) coroutineRunner->StopCoroutine(spinTutorial);
}

void TutorialManager::StopHeadTutorial() {
    if (headTutorial) coroutineRunner->StopCoroutine(headTutorial);
}

// Looks up all it needs once, before the first step, and keeps the pointers through every wait.
Engine::Routine TutorialManager::AssemblingTutorial() {
    AssemlblingSystem::AssemblingSystem* system = assemblingSystemAdapter->AssemblingSystem();
    MainMenu* menu = uiFactory->UI()->MainMenu();
    Vorplex::Shop::Shop* shop = system ? system->Shop() : nullptr;
    Vorplex::Grid::Grid* grid = system ? system->Grid() : nullptr;
    Vorplex::Grid::GridItemsPicker* picker = system ? system->GridItemsPicker() : nullptr;
    TutorialViewMerge* merge = menu ? menu->tutorialViewMerge.Get() : nullptr;
    TutorialViewTap* tap = menu ? menu->tutorialViewTap.Get() : nullptr;
    if (!shop || !grid || !picker || !merge || !tap) {
        StepFailed("the grid, the shop or the hints are missing");
        co_return;
    }

    // Inside the switch, break ends the step and the loop goes on to the next; co_return ends the
    // whole tutorial and skips the completed flag after the loop.
    for (const Step& step : kAssemblingSteps) {
        switch (step.kind) {
            case Step::Kind::SelectMenu:
                system->SelectCurrentShopMenu(step.itemType);
                break;

            case Step::Kind::DragAndDrop: {
                // Both flags are cleared before listening, or the first leg's placement would
                // complete the second leg's step at once.
                isItemPlaced = false;
                isItemAttached = false;
                Vorplex::Shop::ShopItem* card = shop->GetShopItem(step.shopItemId);
                Vorplex::Grid::Cell* cell = grid->GetCell(step.targetCellIndex);
                Vorplex::Grid::CellsGroup* group = grid->GetCellsGroup(step.cellsGroupId);
                if (!card || !cell || !group) {
                    StepFailed("no shop item " + std::to_string(step.shopItemId) + ", cell " +
                               std::to_string(step.targetCellIndex) + " or cells group " +
                               std::to_string(step.cellsGroupId));
                    co_return;
                }
                // A part of the step's kind already on the step's cell (placed in a gap between the
                // steps, or kept from an earlier start of the game) is the step done: the group would
                // otherwise leave only that occupied place open and the player could never finish.
                if (const Vorplex::Grid::CellItem* there = cell->Child();
                    there && there->Cell() == cell && IsOfType(there, step.itemType))
                    break;
                merge->SetTargets(card, cell);
                merge->Show();
                // Unlocking everything first leaves this step's group as the only one locked,
                // whatever an earlier start of the tutorial left behind.
                grid->UnlockAllCellsGroups();
                group->Lock();
                const Type type = step.itemType;
                // Both listeners are set up before the first wait, so an attachment that comes
                // ahead of the drop's end is still remembered in its flag. Failed drops and parts
                // of another type are ignored, and the hint stays up.
                droppedListener.Listen(
                    picker->OnItemDropped, picker,
                    [this, type](Vorplex::Grid::CellItem* item, Vorplex::Grid::Cell*, bool success) {
                        if (success && IsOfType(item, type)) isItemPlaced = true;
                    });
                attachedListener.Listen(Vorplex::Grid::CellItem::OnAttachedToCell, nullptr,
                                        [this, type](Vorplex::Grid::CellItem* item, Vorplex::Grid::Cell*) {
                                            if (IsOfType(item, type)) isItemAttached = true;
                                        });
                co_await Engine::WaitUntil([this] { return isItemPlaced; });
                droppedListener.Stop();
                // A successful drop is not enough: the next step begins only once the part is
                // attached to its cell.
                co_await Engine::WaitUntil([this] { return isItemAttached; });
                attachedListener.Stop();
                grid->UnlockAllCellsGroups();
                merge->Hide();
                break;
            }

            case Step::Kind::TapOnTab: {
                isMenuSelected = false;
                PagedTabMenuHeader* header = nullptr;
                // A missing menu throws out_of_range; swallowing it leaves header null, so the
                // check below handles it like a missing header.
                try {
                    header = system->GetShopMenu(step.itemType).header.Get();
                } catch (const std::out_of_range&) {
                }
                Vorplex::PagedTabMenu* tabs = shop->PagedTabMenu();
                if (!header || !tabs) {
                    StepFailed("no tab for the shop's page");
                    co_return;
                }
                tap->SetPosition(*header);
                tap->Show();
                // The event numbers menus from one while the index counts from zero: a type at
                // index 1 is awaited as menu 2.
                const int number =
                    AssemlblingSystem::AssemblingSystem::GetMenuIndexFromType(step.itemType) + 1;
                menuListener.Listen(tabs->OnMenuStartedChanging, tabs, [this, number](int menuNumber) {
                    if (menuNumber == number) isMenuSelected = true;
                });
                co_await Engine::WaitUntil([this] { return isMenuSelected; });
                menuListener.Stop();
                tap->Hide();
                co_await Engine::WaitForSeconds(kAfterTabDelay);
                break;
            }

            case Step::Kind::StartButton: {
                HyperCasualButton* start = menu->StartButton();
                if (!start) {
                    StepFailed("no Start button");
                    co_return;
                }
                tap->SetPosition(*start);
                tap->Show();
                // Cleared right before listening, so a press remembered from an earlier start of
                // the tutorial does not count.
                isStartButtonClicked = false;
                // The menu's own Start event rather than the button's: the menu drops every listener of
                // its button when it closes, which a valid robot makes it do in the middle of that very
                // click, before a later listener of the button would hear it.
                startListener.Listen(menu->OnStartButtonClicked, menu,
                                     [this] { isStartButtonClicked = true; });
                co_await Engine::WaitUntil([this] { return isStartButtonClicked; });
                startListener.Stop();
                tap->Hide();
                break;
            }
        }
    }
    // Reached only when the loop has run through every step. The flag gets into the player's
    // progress at the next Save.
    isAssemblingTutorialCompleted = true;
    Engine::Log::Info("Tutorial completed.");
}

Engine::Routine TutorialManager::SpinTutorial() {
    // Game time, so the delay runs with the time scale; it has to pass before the pause below sets
    // that scale to 0.
    co_await Engine::WaitForSeconds(kSpinHintDelay);
    TutorialViewVideo* view = uiFactory->UI()->HUD()->tutorialViewVideoSpin.Get();
    if (!view) co_return;
    view->Show();
    timeController->PauseTime();
    // Waits on a condition rather than on seconds, because game time stands still here. The second
    // test ends the wait when the view goes inactive without being closed, which would otherwise
    // keep the game paused.
    co_await Engine::WaitUntil(
        [view] { return view->IsClosed() || !view->gameObject()->activeInHierarchy(); });
    // Time resumes on both ways out of the wait, before the check that may end the routine.
    timeController->PlayNormalTime();
    // The view vanished without the player closing it, so the tutorial stays uncompleted and can
    // be shown on a later run.
    if (!view->IsClosed()) co_return;
    view->Hide();
    isSpinTutorialCompleted = true;
}

Engine::Routine TutorialManager::HeadTutorial() {
    // The assembler and robot are fetched anew at each check, so the wait copes with there being
    // none yet and follows a robot that is replaced meanwhile.
    co_await Engine::WaitUntil([this] {
        RobotAssembler* assembler = assemblingSystemAdapter->RobotAssembler();
        const Robot* robot = assembler ? assembler->CurrentRobot() : nullptr;
        return robot && robot->IsOnlyBodyLeft();
    });
    TutorialViewVideo* view = uiFactory->UI()->HUD()->tutorialViewVideoHead.Get();
    if (!view) co_return;
    view->Show();
    timeController->PauseTime();
    // Same wait as in SpinTutorial: closed by the player counts as completed, merely gone inactive
    // does not.
    co_await Engine::WaitUntil(
        [view] { return view->IsClosed() || !view->gameObject()->activeInHierarchy(); });
    timeController->PlayNormalTime();
    if (!view->IsClosed()) co_return;
    view->Hide();
    isHeadTutorialCompleted = true;
}

}  // namespace Vorplex
