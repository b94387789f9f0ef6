#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "FakeLeaderboard/LeaderBoardData.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class ScrollRect;
}

namespace Vorplex {

class FakeLeaderboardItem;

// The completed window's leaderboard. No server feeds it: the player's rank is one number in the
// preferences store, started at random and moved by a random amount each time the board is prepared;
// the other rows get random names and flags. Playing scrolls the list while a floating copy of the
// player's row counts from the old rank to the new one, then the copy goes and the player's own row in
// the list shows.
class FakeLeaderboard : public Engine::Component {
    ENGINE_COMPONENT(FakeLeaderboard)

    static constexpr const char* saveKey = "fake.lb.rank";

    // Shared by every copy of the board, like an asset.
    std::shared_ptr<LeaderBoardData> data;
    // The rows of the list, top to bottom; at least three.
    std::vector<Engine::Weak<FakeLeaderboardItem>> items;
    // Shown and hidden through its parent object.
    Engine::Weak<FakeLeaderboardItem> frontPlayerItem;
    Engine::Weak<Engine::ScrollRect> scrollRect;

    // Prepares the board if it is not prepared, then animates it; onComplete runs once the player's row
    // shows in the list.
    void Play(std::function<void()> onComplete);
    // The same, preparing the board again first if it was prepared for the other direction.
    void Play(bool up, std::function<void()> onComplete);
    void Initialize();
    // Moves the stored rank (climbing or falling) and fills the rows for the next animation.
    void Initialize(bool up);
    void Show();
    void Hide();
    // Stores a fresh random starting rank.
    void ResetRank();

    // The stored rank, or a fresh random starting rank while none is stored.
    std::int32_t CurrentRank() const;
    // The rank before the last preparation.
    std::int32_t PreviousRank() const { return previousRank; }
    bool IsInitialized() const { return isInitialized; }
    bool IsUp() const { return isUp; }
    // The row that holds the player in this animation.
    FakeLeaderboardItem* TargetPlayerItem() const;

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Awake() override;

private:
    void StoreRank(std::int32_t rank) const;
    void SetFrontRowShown(bool shown);
    void SetScroll(float vertical);
    float Scroll() const;

    Engine::Weak<FakeLeaderboardItem> targetPlayerItem;
    bool isInitialized = false;
    bool isUp = true;
    Engine::Vector3 initialScale{1.f, 1.f, 1.f};
    std::int32_t previousRank = 0;
};

}  // namespace Vorplex
