#pragma once

#include "UI/UIWindowGroups.h"
#include "UI/Windows/RewardWindow.h"

namespace Vorplex {

class FakeLeaderboard;

// The window of a completed level: the leaderboard climb first (group 1), then, 1.5 s after it, the
// reward with the multiplier pointer (group 0).
class CompletedWindow : public RewardWindow<UIWindowGroups> {
    ENGINE_COMPONENT(CompletedWindow)

    static constexpr std::size_t kRewardGroup = 0;
    static constexpr std::size_t kLeaderboardGroup = 1;
    static constexpr float kRewardDelay = 1.5f;
    static constexpr float kRewardFade = 0.2f;

    CompletedWindow() = default;
    CompletedWindow(const CompletedWindow& other)
        : RewardWindow(other), fakeLeaderboard(other.fakeLeaderboard) {}

    // Template wiring; none shows the reward at once.
    Engine::Weak<Vorplex::FakeLeaderboard> fakeLeaderboard;

    // Raised at the claim, before its animation.
    Engine::Event<> OnFinishButtonClicked;

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Open() override;
    void OnClaimed() override { OnFinishButtonClicked.Raise(); }
};

}  // namespace Vorplex
