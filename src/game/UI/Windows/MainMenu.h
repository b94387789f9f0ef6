#pragma once

#include "Tutorials/TutorialViewMerge.h"
#include "Tutorials/TutorialViewTap.h"
#include "UI/HyperCasualButton.h"
#include "UI/InfoPopup.h"
#include "UI/UIWindow.h"
#include "engine/core/Event.h"
#include "engine/scene/Object.h"

namespace Vorplex {

// The window open while the robot is assembled: the Start button, the settings button and the popup that
// tells why the robot cannot start yet. It changes no game state: the assembling state listens to its
// events and calls its setters. It carries the first level's hints (a finger dragging, a finger tapping).
class MainMenu : public UIWindow {
    ENGINE_COMPONENT(MainMenu)

    Engine::Weak<HyperCasualButton> settingsButton;
    Engine::Weak<TutorialViewMerge> tutorialViewMerge;
    Engine::Weak<TutorialViewTap> tutorialViewTap;

    Engine::Event<> OnSettingsButtonClicked;
    Engine::Event<> OnStartButtonClicked;

    HyperCasualButton* StartButton() const { return startButton.Get(); }
    void SetStartButton(HyperCasualButton* button) { startButton = button; }
    Vorplex::InfoPopup* InfoPopup() const { return infoPopup.Get(); }
    void SetInfoPopup(Vorplex::InfoPopup* popup) { infoPopup = popup; }

    // Start shakes and takes presses / stops shaking and greys out.
    void ActivateStartButton();
    void DeactivateStartButton();

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Awake() override;
    void SignEvents() override;
    // Drops every listener of both buttons, the tutorial's on Start included.
    void RemoveEvents() override;

private:
    void OnStartButtonClick();
    void OnSettingsButtonClick();

    Engine::Weak<HyperCasualButton> startButton;
    Engine::Weak<Vorplex::InfoPopup> infoPopup;
    Engine::EventToken startToken = 0;
    Engine::EventToken settingsToken = 0;
};

}  // namespace Vorplex
