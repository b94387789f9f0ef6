#pragma once

#include <cstdint>
#include <functional>

#include "AttractableParticlesSystemUI/AttractableParticlesSystemUI.h"
#include "Services/CurrencyController/ICurrencyController.h"
#include "Services/LevelsGenerator/ILevelsGenerator.h"
#include "Services/SoundManager/SoundCue.h"
#include "UI/Currency/CurrencyView.h"
#include "UI/HyperCasualButton.h"
#include "UI/TapOnTimeView.h"
#include "UI/UI.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vorplex {

// What both result windows do with a run's reward: show the level and the reward, let the pointer swing
// over the multiplier zones, and on the one claim per opening credit the reward times the zone, fly the
// coins, count the reward text down and then report OnRewardReceived.
template <typename Window>
class RewardWindow : public Window {
public:
    // Template wiring.
    Engine::Weak<Engine::Text> levelText;
    Engine::Weak<CurrencyView> rewardView;
    Engine::Weak<HyperCasualButton> multiRewardButton;
    Engine::Weak<TapOnTimeView> tapOnTimeView;
    // Seconds of real time between the end of the count-down and OnRewardReceived.
    float delayAfterRewardReceived = 0.5f;

    // Once per opening: the reward is credited and its animation is over.
    Engine::Event<> OnRewardReceived;

    void Construct(Vorplex::UI* ui_, ICurrencyController* currencyController_,
                   ILevelsGenerator* levelsGenerator_) {
        ui = ui_;
        currencyController = currencyController_;
        levelsGenerator = levelsGenerator_;
    }

    void UpdateInfo() {
        if (Engine::Text* text = levelText.Get())
            text->text =
                "LEVEL " + std::to_string(levelsGenerator ? levelsGenerator->CurrentLevelNumber() : 1);
        if (CurrencyView* view = rewardView.Get()) view->SetText("+" + std::to_string(Reward(1)));
        shownMultiplier = 0;
    }
    void ActivateAllButtons() {
        if (HyperCasualButton* button = multiRewardButton.Get()) button->Activate();
    }
    void DeactivateAllButtons() {
        if (HyperCasualButton* button = multiRewardButton.Get()) button->Deactivate();
    }

    // The multiplier a claim now would take: the zone under the pointer, x1 where no zone holds it (the
    // zones are meant to cover the whole arc; a gap must not pay a negative or wrapped amount).
    std::uint64_t CurrentMultiplier() const {
        const TapOnTimeView* view = tapOnTimeView.Get();
        const std::int32_t m = view ? view->GetCurrentMultiplier() : 1;
        return m > 0 ? static_cast<std::uint64_t>(m) : 1u;
    }

    void RemapReferences(const Engine::CloneMap& map) override {
        Window::RemapReferences(map);
        map.Remap(levelText);
        map.Remap(rewardView);
        map.Remap(multiRewardButton);
        map.Remap(tapOnTimeView);
    }

protected:
    RewardWindow() { this->UseCallbacks(Engine::kUpdate); }
    RewardWindow(const RewardWindow& other)
        : Window(other),
          levelText(other.levelText),
          rewardView(other.rewardView),
          multiRewardButton(other.multiRewardButton),
          tapOnTimeView(other.tapOnTimeView),
          delayAfterRewardReceived(other.delayAfterRewardReceived),
          ui(other.ui),
          currencyController(other.currencyController),
          levelsGenerator(other.levelsGenerator) {}

    // The opening's steps both windows share: the claim button live, a fresh reward, the pointer
    // swinging from its start, the texts.
    void OpenReward() {
        ActivateAllButtons();
        if (currencyController) currencyController->GenerateLevelReward(1);
        if (TapOnTimeView* view = tapOnTimeView.Get()) view->PlayArrow();
        UpdateInfo();
    }

    // The claim button's text and the reward follow the pointer until the claim.
    void Update() override {
        HyperCasualButton* button = multiRewardButton.Get();
        if (!tapOnTimeView || !button || !button->isInteractive) return;
        const std::uint64_t m = CurrentMultiplier();
        // Written only when the zone changes, so a swinging pointer formats nothing per frame.
        if (m == shownMultiplier) return;
        shownMultiplier = m;
        if (Engine::Text* label = button->Text()) label->text = "Claim x" + std::to_string(m);
        if (CurrencyView* view = rewardView.Get()) view->SetText("+" + std::to_string(Reward(m)));
    }

    void SignEvents() override {
        if (HyperCasualButton* button = multiRewardButton.Get())
            claimClick = button->OnClickUp().Subscribe([this] { OnClaim(); });
    }
    void RemoveEvents() override {
        if (HyperCasualButton* button = multiRewardButton.Get()) button->OnClickUp().Clear();
        claimClick = 0;
    }

    // After the gold is credited, before the animations: the completed window tells of the claim.
    virtual void OnClaimed() {}

private:
    std::uint64_t Reward(std::uint64_t multiplier) const {
        return currencyController ? currencyController->LevelReward() * multiplier : 0;
    }

    void OnClaim() {
        // The button goes dead at the claim; a second finger or a double click finds nothing to claim.
        HyperCasualButton* button = multiRewardButton.Get();
        if (!button || !button->isInteractive) return;
        const std::uint64_t m = CurrentMultiplier();
        if (currencyController) currencyController->AddLevelReward(m);
        if (TapOnTimeView* view = tapOnTimeView.Get()) view->StopArrow();
        DeactivateAllButtons();
        CurrencyView* view = rewardView.Get();
        if (ui && view)
            if (AttractableParticlesSystemUI* coins = ui->AttractableParticlesSystemUI())
                if (const auto* rect = view->gameObject()->template GetComponent<Engine::RectTransform>())
                    coins->Play(coins->WorldPointOf(*rect));
        PlaySoundCue(SoundCue::Coins);
        OnClaimed();
        if (view)
            view->SetText(0, 1.f, [this] { RewardCounted(); });
        else
            RewardCounted();
    }

    void RewardCounted() {
        Engine::Tweens::Kill(this);
        Engine::Tweens::DelayedCall(
            delayAfterRewardReceived, [this] { OnRewardReceived.Raise(); }, true)
            .SetId(this)
            .SetLink(this->gameObject());
    }

    Vorplex::UI* ui = nullptr;
    ICurrencyController* currencyController = nullptr;
    ILevelsGenerator* levelsGenerator = nullptr;
    Engine::EventToken claimClick = 0;
    std::uint64_t shownMultiplier = 0;
};

}  // namespace Vorplex
