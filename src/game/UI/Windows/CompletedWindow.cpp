/*
 * Opens on the leaderboard when one is wired and, once its play reports back, schedules the fade
 * to the reward group; without a board the reward shows directly.
 */
#include "UI/Windows/CompletedWindow.h"

#include "FakeLeaderboard/FakeLeaderboard.h"

namespace Vorplex {

void CompletedWindow::Open() {
    // Comes before the choice of group, so both paths find the reward prepared.
    OpenReward();
    Vorplex::FakeLeaderboard* board = fakeLeaderboard.Get();
    if (!board) {
        ShowGroup(kRewardGroup);
        return;
    }
    ShowGroup(kLeaderboardGroup);
    board->Play([this] {
        Engine::Tweens::Kill(this);
        Engine::Tweens::DelayedCall(
            kRewardDelay, [this] { ShowGroup(kRewardGroup, kRewardFade); }, true)
            .SetId(this)
            .SetLink(gameObject());
    });
}

void CompletedWindow::RemapReferences(const Engine::CloneMap& map) {
    RewardWindow::RemapReferences(map);
    map.Remap(fakeLeaderboard);
}

}  // namespace Vorplex
