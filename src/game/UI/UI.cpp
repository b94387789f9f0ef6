/*
 * Ties the windows to the services they need and gives the game one place to open them from.
 * Construct hands the services on, and the Show methods all go through OpenAnimated, whose open
 * event makes the other open windows close themselves. Awake settles the canvas references and the
 * banner strip. Windows are held weakly and may be absent, in which case the calls for them do
 * nothing.
 */
#include "UI/UI.h"

#include "UI/UIWindow.h"
#include "UI/Windows/CompletedWindow.h"
#include "UI/Windows/GameOverWindow.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Vorplex {

// The windows have to be set before this call: one that is missing now is skipped, and assigning
// it later does not pass it the services.
void UI::Construct(IUIFactory* uiFactory_, ICurrencyController* currencyController_,
                   ILevelsGenerator* levelsGenerator_, IInputController* inputController_,
                   IAssetsProvider* assetsProvider_) {
    uiFactory = uiFactory_;
    currencyController = currencyController_;
    levelsGenerator = levelsGenerator_;
    inputController = inputController_;
    assetsProvider = assetsProvider_;
    // The popup would otherwise look the input service up in the registry when it starts.
    if (Vorplex::MainMenu* menu = MainMenu(); menu && menu->InfoPopup() && inputController_)
        menu->InfoPopup()->Construct(inputController_);
    // The type is written with its namespace because inside this class the plain name means the
    // accessor method.
    if (Vorplex::HUD* hudWindow = HUD()) hudWindow->Construct(inputController_, assetsProvider_);
    if (Vorplex::CompletedWindow* window = CompletedWindow())
        window->Construct(this, currencyController_, levelsGenerator_);
    if (Vorplex::GameOverWindow* window = GameOverWindow())
        window->Construct(this, currencyController_, levelsGenerator_);
    isConstructed = true;
}

void UI::Awake() {
    // Without an assigned canvas the one this root sits on (or under) is used.
    if (!canvas) canvas = GetComponentInParent<Engine::Canvas>();
    // Replaces a rect assigned earlier whenever a canvas is known, so the two always belong
    // together after creation.
    if (canvas) canvasRectTransform = canvas->GetComponent<Engine::RectTransform>();
    // Both branches act, so the content area and the banner object match the flag whatever state
    // the template was saved in.
    if (showBannerOnStart)
        ShowBannerPlace();
    else
        HideBannerPlace();
}

void UI::OpenAnimated(UIWindow* window) {
    // A null window raises no open event, so whatever is open stays open.
    if (window) window->OpenAnimated();
}

void UI::ShowMainMenu() {
    OpenAnimated(mainMenu.Get());
}
void UI::ShowHUD() {
    OpenAnimated(hud.Get());
}
void UI::ShowCompletedWindow() {
    OpenAnimated(completedWindow.Get());
}
void UI::ShowGameOverWindow() {
    OpenAnimated(gameOverWindow.Get());
}
void UI::ShowSettingsWindow() {
    OpenAnimated(settingsWindow.Get());
}

void UI::ShowBannerPlace() {
    if (Engine::RectTransform* c = content.Get()) {
        // Only the vertical offsets are set and the horizontal ones are read back unchanged. With
        // a bannerOffset of 100 the content's bottom edge rises 100 units above its anchor, while
        // the top edge sits exactly on its own.
        c->SetOffsetMin({c->offsetMin().x, bannerOffset});
        c->SetOffsetMax({c->offsetMax().x, 0.f});
    }
    if (banner) banner->gameObject()->SetActive(true);
}

void UI::HideBannerPlace() {
    if (Engine::RectTransform* c = content.Get()) {
        c->SetOffsetMin({c->offsetMin().x, 0.f});
        c->SetOffsetMax({c->offsetMax().x, 0.f});
    }
    if (banner) banner->gameObject()->SetActive(false);
}

void UI::MakeInteractive() {
    if (graphicRaycaster) graphicRaycaster->blocksRaycasts = true;
}

void UI::MakeNonInteractive() {
    // A plain flag, not a count: one MakeInteractive undoes any number of these calls.
    if (graphicRaycaster) graphicRaycaster->blocksRaycasts = false;
}

void UI::SetCanvas(Engine::Canvas* value) {
    canvas = value;
}
void UI::SetContent(Engine::RectTransform* value) {
    content = value;
}
void UI::SetMainMenu(Vorplex::MainMenu* value) {
    mainMenu = value;
}
void UI::SetHUD(Vorplex::HUD* value) {
    hud = value;
}
void UI::SetCompletedWindow(Vorplex::CompletedWindow* value) {
    completedWindow = value;
}
void UI::SetGameOverWindow(Vorplex::GameOverWindow* value) {
    gameOverWindow = value;
}
void UI::SetSettingsWindow(Vorplex::SettingsWindow* value) {
    settingsWindow = value;
}
void UI::SetCanvasRectTransform(Engine::RectTransform* value) {
    canvasRectTransform = value;
}

void UI::RemapReferences(const Engine::CloneMap& map) {
    // Each weak reference of the class is listed here; a new one must be added too, or a cloned
    // interface would go on pointing at the original's object.
    map.Remap(graphicRaycaster);
    map.Remap(banner);
    map.Remap(canvas);
    map.Remap(content);
    map.Remap(particles);
    map.Remap(mainMenu);
    map.Remap(hud);
    map.Remap(completedWindow);
    map.Remap(gameOverWindow);
    map.Remap(settingsWindow);
    map.Remap(canvasRectTransform);
}

}  // namespace Vorplex
