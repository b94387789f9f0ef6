/*
 * Describes what is on the screen as one JSON document, for programs that need to find or check
 * things without looking at pixels. LayoutDumpJson gathers the parts: DumpTree walks the enabled
 * canvases, and a helper each reads the board, the shop, the camera and the robot, looking its
 * object up afresh on every call. What is missing becomes an empty list, an empty string or null,
 * not an error. Positions use window pixels with the origin top-left, so the helpers that measure
 * them need screenHeight.
 */
#include "LayoutDump.h"

#include <nlohmann/json.hpp>

#include "AssemblingSystem/AssemblingSystemAdapter.h"
#include "AssemblingSystem/RobotAssembler.h"
#include "Grid/Cell.h"
#include "Grid/Grid.h"
#include "Infrastructure/GameStateMachine.h"
#include "Infrastructure/ServicesLocator.h"
#include "Models/Robot/Robot.h"
#include "Models/VirtualCamera.h"
#include "Services/CameraManager/CameraManager.h"
#include "Shop/Shop.h"
#include "Shop/ShopItem.h"
#include "UI/HyperCasualButton.h"
#include "engine/core/TypeName.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/AtomicFile.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace App {
namespace {

// Goes depth first, so a parent comes before its children in the list. An inactive object ends its
// whole branch, while an active one without a RectTransform adds no entry but still has its
// children visited.
void DumpTree(const Engine::GameObject& object, float screenHeight, nlohmann::json& out) {
    if (!object.activeInHierarchy()) return;
    if (const auto* rt = object.GetComponent<Engine::RectTransform>()) {
        Engine::Rect r = rt->ScreenRectTopLeft(screenHeight);
        nlohmann::json e = {{"path", object.Path()},
                            {"rect", {r.x, r.y, r.width, r.height}},
                            {"active", true},
                            {"interactable", Engine::CanvasGroup::InteractableAt(&object)}};
        if (const auto* text = object.GetComponent<Engine::Text>()) e["text"] = text->PlainText();
        // What a tool needs to tell a highlighted element from the others.
        if (const auto* image = object.GetComponent<Engine::Image>())
            e["color"] = {image->color.r, image->color.g, image->color.b, image->color.a};
        out.push_back(std::move(e));
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) DumpTree(*object.GetChild(i), screenHeight, out);
}

// Takes the first match in the order of the scene's roots, or null when there is no manager, no
// active scene or no match. Objects held by a scene other than the active one are not searched.
template <class T>
T* FindInActiveScene() {
    Engine::Scene* scene =
        Engine::SceneManager::Current() ? Engine::SceneManager::Current()->GetActiveScene() : nullptr;
    if (!scene) return nullptr;
    for (std::size_t i = 0; i < scene->rootCount(); ++i)
        if (T* found = scene->GetRoot(i)->GetComponentInChildren<T>()) return found;
    return nullptr;
}

nlohmann::json Rect(const Engine::RectTransform* rt, float screenHeight) {
    if (!rt) return nullptr;
    const Engine::Rect r = rt->ScreenRectTopLeft(screenHeight);
    return {r.x, r.y, r.width, r.height};
}

// Each cell with its centre in window pixels (origin top-left), as the camera sees it now.
nlohmann::json Cells(float screenHeight) {
    nlohmann::json out = nlohmann::json::array();
    auto* grid = FindInActiveScene<Vorplex::Grid::Grid>();
    Engine::Camera* camera = Engine::Camera::Main();
    if (!grid || !camera) return out;
    const auto& cells = grid->Cells();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Vorplex::Grid::Cell* cell = cells[i].Get();
        // A skipped cell leaves a gap in the numbers: index stays the place in the grid's own
        // list, not in this output.
        if (!cell) continue;
        const Engine::Vector3 p = camera->WorldToScreenPoint(cell->Position());
        // The camera's y grows upwards and the dump's downwards: in a window 1000 pixels high, a
        // point at y 300 is written as 700.
        out.push_back({{"index", i},
                       {"screen", {p.x, screenHeight - p.y}},
                       {"free", cell->IsFree()},
                       {"locked", cell->IsLocked()}});
    }
    return out;
}

nlohmann::json ShopCards(float screenHeight) {
    nlohmann::json out = nlohmann::json::array();
    auto* shop = FindInActiveScene<Vorplex::Shop::Shop>();
    if (!shop) return out;
    for (const auto& weak : shop->CurrentItems()) {
        const Vorplex::Shop::ShopItem* card = weak.Get();
        if (!card || !card->Data()) continue;
        const auto& data = *card->Data();
        nlohmann::json e = {
            {"id", data.Id()},
            {"type", Vorplex::Shop::ShopItemData::TypeName(data.ItemType())},
            {"name", data.Name()},
            {"amount", card->Amount()},
            {"price", card->Price()},
            {"rect", Rect(card->gameObject()->GetComponent<Engine::RectTransform>(), screenHeight)}};
        // The select, buy and buyInteractable keys are absent when the card has no such button,
        // whereas a button without a RectTransform keeps its key with null.
        if (const auto* select = card->selectButton.Get())
            e["select"] = Rect(select->gameObject()->GetComponent<Engine::RectTransform>(), screenHeight);
        if (const auto* buy = card->buyButton.Get()) {
            e["buy"] = Rect(buy->gameObject()->GetComponent<Engine::RectTransform>(), screenHeight);
            e["buyInteractable"] = buy->isInteractive;
        }
        out.push_back(std::move(e));
    }
    return out;
}

// The robot of the run, for tools that steer or check one; null while there is none.
nlohmann::json RobotState() {
    auto* locator = Vorplex::ServicesLocator::Instance();
    auto* adapter = locator ? locator->GetService<Vorplex::AssemblingSystemAdapter>() : nullptr;
    Vorplex::RobotAssembler* assembler = adapter ? adapter->RobotAssembler() : nullptr;
    const Vorplex::Robot* robot = assembler ? assembler->CurrentRobot() : nullptr;
    if (!robot) return nullptr;
    const Engine::Vector3 p = robot->Position();
    const Engine::Rigidbody* body = robot->Body();
    // Without a body the velocity is zero and the angle is that of the robot's own transform; with
    // one, both come from the body.
    const Engine::Vector3 v = body ? body->velocity() : Engine::Vector3{};
    const Engine::Transform& t = body ? *body->transform() : *robot->transform();
    return {{"position", {p.x, p.y, p.z}},  {"velocity", {v.x, v.y, v.z}},
            {"angle", t.eulerAngles().z},   {"spins", robot->SpinsCount()},
            {"parts", robot->PartsCount()}, {"headShot", robot->IsHeadShot()}};
}

// The index of the virtual camera shown (0 the grid, 1 the run, 2 the finish); null without one.
nlohmann::json SelectedCamera() {
    auto* locator = Vorplex::ServicesLocator::Instance();
    // The service is asked for by its interface but read as a CameraManager; another
    // implementation would give null here.
    auto* cameras =
        locator ? dynamic_cast<Vorplex::CameraManager*>(locator->GetService<Vorplex::ICameraManager>())
                : nullptr;
    if (!cameras) return nullptr;
    int best = -1, bestPriority = 0;
    for (int i = 0; i < cameras->VirtualCamerasCount(); ++i) {
        const Vorplex::VirtualCamera* camera = cameras->GetCamera(i);
        // The strict comparison leaves a tie with the lower index: priorities 10, 20, 20 select
        // camera 1. The first camera found is taken whatever its priority, so negative ones can
        // win too.
        if (camera && (best < 0 || camera->Priority() > bestPriority)) {
            best = i;
            bestPriority = camera->Priority();
        }
    }
    return best < 0 ? nlohmann::json(nullptr) : nlohmann::json(best);
}

}  // namespace

std::string LayoutDumpJson(std::uint64_t frame, int screenWidth, int screenHeight) {
    nlohmann::json doc;
    doc["frame"] = frame;
    doc["screen"] = {{"width", screenWidth}, {"height", screenHeight}};
    std::string state;
    if (auto* locator = Vorplex::ServicesLocator::Instance())
        if (auto* machine = locator->GetService<Vorplex::GameStateMachine>())
            if (auto* current = machine->CurrentState()) state = Engine::ShortTypeName(typeid(*current));
    doc["state"] = state;
    // Made an array first, so the key holds [] and not null when no canvas is enabled.
    doc["ui"] = nlohmann::json::array();
    // A nested canvas lies in the tree of an outer one; starting from it as well would list its
    // elements twice.
    for (const Engine::Canvas* canvas : Engine::Canvas::Enabled())
        if (!canvas->IsNested()) DumpTree(*canvas->gameObject(), static_cast<float>(screenHeight), doc["ui"]);
    doc["cells"] = Cells(static_cast<float>(screenHeight));
    doc["shop"] = ShopCards(static_cast<float>(screenHeight));
    doc["camera"] = SelectedCamera();
    doc["robot"] = RobotState();
    // The keys come out in alphabetical order, because nlohmann::json keeps its objects sorted.
    // Text must be valid UTF-8, or dump throws.
    return doc.dump(2);
}

bool WriteLayoutDump(const std::string& path, std::uint64_t frame, int screenWidth, int screenHeight,
                     std::string* error) {
    return Engine::WriteFileAtomically(path, LayoutDumpJson(frame, screenWidth, screenHeight) + "\n", error);
}

}  // namespace App
