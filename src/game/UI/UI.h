#pragma once

#include "AttractableParticlesSystemUI/AttractableParticlesSystemUI.h"
#include "UI/UIWindow.h"
#include "UI/Windows/HUD.h"
#include "UI/Windows/MainMenu.h"
#include "UI/Windows/SettingsWindow.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class Canvas;
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace Vorplex {

class CompletedWindow;
class GameOverWindow;
class IUIFactory;
class ICurrencyController;
class ILevelsGenerator;
class IInputController;
class IAssetsProvider;

// The root of the user interface, on the canvas: holds the game's windows and opens them. Closing is
// never asked for: opening a window closes the others.
class UI : public Engine::Component {
    ENGINE_COMPONENT(UI)

    // Set by the user-interface template.
    // While its raycasts are blocked off, the whole user interface ignores touches.
    Engine::Weak<Engine::CanvasGroup> graphicRaycaster;
    Engine::Weak<Engine::RectTransform> banner;
    bool showBannerOnStart = false;
    // Canvas units kept free at the bottom of Content while the banner place shows.
    float bannerOffset = 0.f;

    void Construct(IUIFactory* uiFactory_, ICurrencyController* currencyController_,
                   ILevelsGenerator* levelsGenerator_, IInputController* inputController_,
                   IAssetsProvider* assetsProvider_);
    bool IsConstructed() const { return isConstructed; }

    void ShowMainMenu();
    void ShowHUD();
    void ShowCompletedWindow();
    void ShowGameOverWindow();
    void ShowSettingsWindow();

    void ShowBannerPlace();
    void HideBannerPlace();

    void MakeInteractive();
    void MakeNonInteractive();

    Engine::Canvas* Canvas() const { return canvas.Get(); }
    void SetCanvas(Engine::Canvas* value);
    // The area holding all windows.
    Engine::RectTransform* Content() const { return content.Get(); }
    void SetContent(Engine::RectTransform* value);
    // The flying rewards (coins into the gold counter).
    Vorplex::AttractableParticlesSystemUI* AttractableParticlesSystemUI() const { return particles.Get(); }
    void SetAttractableParticlesSystemUI(Vorplex::AttractableParticlesSystemUI* value) { particles = value; }
    Vorplex::MainMenu* MainMenu() const { return mainMenu.Get(); }
    void SetMainMenu(Vorplex::MainMenu* value);
    Vorplex::HUD* HUD() const { return hud.Get(); }
    void SetHUD(Vorplex::HUD* value);
    Vorplex::CompletedWindow* CompletedWindow() const { return completedWindow.Get(); }
    void SetCompletedWindow(Vorplex::CompletedWindow* value);
    Vorplex::GameOverWindow* GameOverWindow() const { return gameOverWindow.Get(); }
    void SetGameOverWindow(Vorplex::GameOverWindow* value);
    Vorplex::SettingsWindow* SettingsWindow() const { return settingsWindow.Get(); }
    void SetSettingsWindow(Vorplex::SettingsWindow* value);
    // The canvas's own rect, for turning world points into canvas points.
    Engine::RectTransform* CanvasRectTransform() const { return canvasRectTransform.Get(); }
    void SetCanvasRectTransform(Engine::RectTransform* value);

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Awake() override;

private:
    static void OpenAnimated(UIWindow* window);

    Engine::Weak<Engine::Canvas> canvas;
    Engine::Weak<Engine::RectTransform> content;
    Engine::Weak<Vorplex::AttractableParticlesSystemUI> particles;
    Engine::Weak<Vorplex::MainMenu> mainMenu;
    Engine::Weak<Vorplex::HUD> hud;
    Engine::Weak<Vorplex::CompletedWindow> completedWindow;
    Engine::Weak<Vorplex::GameOverWindow> gameOverWindow;
    Engine::Weak<Vorplex::SettingsWindow> settingsWindow;
    Engine::Weak<Engine::RectTransform> canvasRectTransform;

    IUIFactory* uiFactory = nullptr;
    ICurrencyController* currencyController = nullptr;
    ILevelsGenerator* levelsGenerator = nullptr;
    IInputController* inputController = nullptr;
    IAssetsProvider* assetsProvider = nullptr;
    bool isConstructed = false;
};

}  // namespace Vorplex
