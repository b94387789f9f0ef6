#include "UiContent.h"

#include "CurrencyContent.h"
#include "HudContent.h"
#include "MainMenuContent.h"
#include "ResultWindowsContent.h"
#include "SettingsWindowContent.h"
#include "TutorialContent.h"
#include "UI/UI.h"
#include "UI/UIWindow.h"
#include "UiStyle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Content {

using namespace UiStyle;
using Engine::GameObject;
using Vorplex::UIWindow;

namespace {

// Drawn over the shop canvas of the grid scene and under the loading curtain.
constexpr int kUiSortingOrder = 10;
constexpr float kBannerHeight = 160.f;

// The strip at the bottom kept free for a banner advert; shown only when the publisher asks for it.
Engine::RectTransform* AddBanner(GameObject* root) {
    Engine::RectTransform* banner = AddRect(root, "Banner", {0.f, kBannerHeight});
    banner->anchorMin = {0.f, 0.f};
    banner->anchorMax = {1.f, 0.f};
    banner->pivot = {0.5f, 0.f};
    banner->gameObject()->AddComponent<Engine::Image>()->color = {0.12f, 0.14f, 0.2f, 1.f};
    banner->gameObject()->SetActive(false);
    return banner;
}

}  // namespace

std::unique_ptr<GameObject> BuildUiTemplate(const ContentData& data) {
    DefineShapes();
    auto root = GameObject::Create("UI");
    auto* rootRect = root->AddComponent<Engine::RectTransform>();
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->sortingOrder = kUiSortingOrder;
    // Everything of the portrait layout stays on screen, whatever the window's shape.
    canvas->scaleMode = Engine::Canvas::ScaleMode::Expand;
    auto* ui = root->AddComponent<Vorplex::UI>();
    ui->graphicRaycaster = root->AddComponent<Engine::CanvasGroup>();
    ui->SetCanvas(canvas);
    ui->SetCanvasRectTransform(rootRect);
    ui->bannerOffset = kBannerHeight;
    ui->banner = AddBanner(root.get());

    GameObject* content = AddStretched(root.get(), "Content")->gameObject();
    ui->SetContent(content->GetComponent<Engine::RectTransform>());

    // Every window starts closed; the game's states open the one they need.
    ui->SetMainMenu(BuildMainMenu(content));
    ui->SetHUD(BuildHud(content));
    ui->SetCompletedWindow(BuildCompletedWindow(content, data));
    ui->SetGameOverWindow(BuildGameOverWindow(content, data));
    ui->SetSettingsWindow(BuildSettingsWindow(content));
    BuildMainMenuHints(ui->MainMenu());
    BuildVideoHints(ui->HUD());

    // Over the windows: the counters, then the coins that fly into the gold one.
    const TopBar bar = BuildTopBar(root.get(), data);
    ui->SetAttractableParticlesSystemUI(BuildRewardParticles(root.get(), bar.goldIcon, data));
    return root;
}

}  // namespace Content
