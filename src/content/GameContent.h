#pragma once

#include <memory>
#include <vector>

#include "ContentData.h"
#include "engine/platform/AssetAddressing.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace Vorplex::AssemlblingSystem {
class AssemblePartShopData;
}

namespace Content {

// The game's scenes and templates, built from the data in assets/. Keeps the templates that scenes
// point at (the user interface) alive for the run.
class GameContent {
public:
    explicit GameContent(ContentData data);

    // Registers the scenes "Initial" and "Main" and the addressable level and effect templates.
    void Register(Engine::SceneManager& scenes, Engine::AssetAddressing& assets);

    const ContentData& Data() const { return data_; }
    // The main scene gets the developer tools (the debug panel and the overlay); off unless asked for.
    void SetDeveloperTools(bool enabled) { developerTools_ = enabled; }
    const Engine::GameObject& UiTemplate() const { return *uiTemplate_; }

    static constexpr const char* InitialSceneName = "Initial";
    static constexpr const char* MainSceneName = "Main";

private:
    void BuildInitialScene(Engine::Scene& scene) const;
    void BuildMainScene(Engine::Scene& scene) const;
    std::unique_ptr<Engine::GameObject> BuildUiTemplate() const;
    static std::unique_ptr<Engine::GameObject> BuildLevelTemplate(const LevelData& level);

    ContentData data_;
    bool developerTools_ = false;
    std::unique_ptr<Engine::GameObject> uiTemplate_;
    std::unique_ptr<Engine::GameObject> shopItemTemplate_;
    std::unique_ptr<Engine::GameObject> robotTemplate_;
    std::unique_ptr<Engine::GameObject> recordFlagTemplate_;
    std::vector<std::shared_ptr<const Vorplex::AssemlblingSystem::AssemblePartShopData>> catalogue_;
};

}  // namespace Content
