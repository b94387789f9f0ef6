#pragma once

#include "SpinsProgressBar/SpinsProgressBar.h"
#include "Tutorials/TutorialViewVideo.h"
#include "UI/HyperCasualButton.h"
#include "UI/ProgressBar.h"
#include "UI/UIWindow.h"
#include "engine/core/Event.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

namespace Vorplex {

class IInputController;
class IAssetsProvider;

// The window open during the run: level number, distance, the progress bar towards the finish, the
// spin counter, the home button and the first level's video hints. It changes no game state: the run state
// calls its setters every frame and listens to OnHomeButtonClicked.
class HUD : public UIWindow {
    ENGINE_COMPONENT(HUD)

    // Set by the template.
    Engine::Weak<Engine::Text> levelText;
    Engine::Weak<Engine::Text> distanceTextField;
    Engine::Weak<Vorplex::ProgressBar> progressBar;
    Engine::Weak<HyperCasualButton> homeButton;
    // The first level's clips: how to turn the robot back, and what happens when only the body is left.
    Engine::Weak<TutorialViewVideo> tutorialViewVideoSpin;
    Engine::Weak<TutorialViewVideo> tutorialViewVideoHead;

    Engine::Event<> OnHomeButtonClicked;

    void Construct(IInputController* inputController, IAssetsProvider* assetsProvider);
    void SetLevel(int level);
    // Whole world units, truncated towards zero: 12.9 shows "12M".
    void SetDistance(float distance);

    HyperCasualButton* HomeButton() const { return homeButton.Get(); }
    Vorplex::ProgressBar* ProgressBar() const { return progressBar.Get(); }
    Vorplex::SpinsProgressBar* SpinsProgressBar() const { return spinsProgressBar.Get(); }
    void SetSpinsProgressBar(Vorplex::SpinsProgressBar* value) { spinsProgressBar = value; }

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void SignEvents() override;
    void RemoveEvents() override;

private:
    void OnHomeButtonClick();

    Engine::Weak<Vorplex::SpinsProgressBar> spinsProgressBar;
    Engine::Subscription<> homeClick;
};

}  // namespace Vorplex
