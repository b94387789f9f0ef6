#include "UI/Windows/MainMenu.h"

#include "engine/scene/CloneMap.h"

namespace Vorplex {

void MainMenu::Awake() {
    // A copied menu must not unsubscribe its original's tokens from its own buttons.
    startToken = 0;
    settingsToken = 0;
    UIWindow::Awake();
}

void MainMenu::ActivateStartButton() {
    if (HyperCasualButton* button = startButton.Get()) button->Activate();
}

void MainMenu::DeactivateStartButton() {
    if (HyperCasualButton* button = startButton.Get()) button->Deactivate();
}

void MainMenu::SignEvents() {
    // Opening an open menu again must not double the handlers.
    if (HyperCasualButton* button = startButton.Get()) {
        button->OnClickUp().Unsubscribe(startToken);
        startToken = button->OnClickUp().Subscribe([this] { OnStartButtonClick(); });
    }
    if (HyperCasualButton* button = settingsButton.Get()) {
        button->OnClickUp().Unsubscribe(settingsToken);
        settingsToken = button->OnClickUp().Subscribe([this] { OnSettingsButtonClick(); });
    }
}

void MainMenu::RemoveEvents() {
    if (HyperCasualButton* button = startButton.Get()) button->OnClickUp().Clear();
    if (HyperCasualButton* button = settingsButton.Get()) button->OnClickUp().Clear();
    startToken = 0;
    settingsToken = 0;
}

void MainMenu::OnStartButtonClick() {
    OnStartButtonClicked.Raise();
}

void MainMenu::OnSettingsButtonClick() {
    OnSettingsButtonClicked.Raise();
    // A second tap before the menu has closed does nothing.
    if (HyperCasualButton* button = settingsButton.Get()) button->OnClickUp().Unsubscribe(settingsToken);
    settingsToken = 0;
}

void MainMenu::RemapReferences(const Engine::CloneMap& map) {
    UIWindow::RemapReferences(map);
    map.Remap(settingsButton);
    map.Remap(startButton);
    map.Remap(infoPopup);
    map.Remap(tutorialViewMerge);
    map.Remap(tutorialViewTap);
}

}  // namespace Vorplex
