#include "LayoutDump.h"

#include <nlohmann/json.hpp>

#include "Infrastructure/GameStateMachine.h"
#include "Infrastructure/ServicesLocator.h"
#include "engine/core/TypeName.h"
#include "engine/platform/AtomicFile.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace App {
namespace {

void DumpTree(const Engine::GameObject& object, float screenHeight, nlohmann::json& out) {
    if (!object.activeInHierarchy()) return;
    if (const auto* rt = object.GetComponent<Engine::RectTransform>()) {
        Engine::Rect r = rt->ScreenRectTopLeft(screenHeight);
        nlohmann::json e = {{"path", object.Path()},
                            {"rect", {r.x, r.y, r.width, r.height}},
                            {"active", true},
                            {"interactable", Engine::CanvasGroup::InteractableAt(&object)}};
        if (const auto* text = object.GetComponent<Engine::Text>()) e["text"] = text->PlainText();
        out.push_back(std::move(e));
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) DumpTree(*object.GetChild(i), screenHeight, out);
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
    doc["ui"] = nlohmann::json::array();
    for (const Engine::Canvas* canvas : Engine::Canvas::Enabled())
        if (!canvas->IsNested()) DumpTree(*canvas->gameObject(), static_cast<float>(screenHeight), doc["ui"]);
    // The grid's cells and the shop's cards join the dump when they exist.
    doc["cells"] = nlohmann::json::array();
    doc["shop"] = nlohmann::json::array();
    return doc.dump(2);
}

bool WriteLayoutDump(const std::string& path, std::uint64_t frame, int screenWidth, int screenHeight,
                     std::string* error) {
    return Engine::WriteFileAtomically(path, LayoutDumpJson(frame, screenWidth, screenHeight) + "\n", error);
}

}  // namespace App
