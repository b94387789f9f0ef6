#include "UI/Windows/HUD.h"

#include <charconv>
#include <cmath>

#include "engine/scene/CloneMap.h"
#include "engine/ui/Text.h"

namespace Vorplex {

namespace {

// The texts change every frame of the run: formatted in place, so that allocates nothing.
void SetNumber(Engine::Text* text, int value, char suffix) {
    if (!text) return;
    char buffer[16];
    char* end = std::to_chars(buffer, buffer + sizeof buffer - 1, value).ptr;
    if (suffix) *end++ = suffix;
    text->text.assign(buffer, end);
}

}  // namespace

void HUD::Construct(IInputController*, IAssetsProvider* assetsProvider) {
    // The input controller is not needed here; the video hints make their clip players through the assets
    // provider.
    if (TutorialViewVideo* video = tutorialViewVideoSpin.Get()) video->Construct(assetsProvider);
    if (TutorialViewVideo* video = tutorialViewVideoHead.Get()) video->Construct(assetsProvider);
}

void HUD::SetLevel(int level) {
    SetNumber(levelText.Get(), level, '\0');
}

void HUD::SetDistance(float distance) {
    SetNumber(distanceTextField.Get(), static_cast<int>(std::trunc(distance)), 'M');
}

void HUD::SignEvents() {
    // Listening again replaces the old listener, so opening an open HUD does not double it.
    if (HyperCasualButton* button = homeButton.Get())
        homeClick.Listen(button->OnClickUp(), button, [this] { OnHomeButtonClick(); });
}

void HUD::RemoveEvents() {
    homeClick.Stop();
}

void HUD::OnHomeButtonClick() {
    OnHomeButtonClicked.Raise();
    // A second tap before the HUD has closed does nothing.
    homeClick.Stop();
}

void HUD::RemapReferences(const Engine::CloneMap& map) {
    UIWindow::RemapReferences(map);
    map.Remap(levelText);
    map.Remap(distanceTextField);
    map.Remap(progressBar);
    map.Remap(homeButton);
    map.Remap(spinsProgressBar);
    map.Remap(tutorialViewVideoSpin);
    map.Remap(tutorialViewVideoHead);
}

}  // namespace Vorplex
