#pragma once

#include <cstdint>

#include "FakeLeaderboard/PlayerInfo.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Vorplex {

class Counter;

// One row of the leaderboard: a frame, and over it the rank, a flag (or the player's rank-change icon)
// and a name.
class FakeLeaderboardItem : public Engine::Component {
    ENGINE_COMPONENT(FakeLeaderboardItem)

    // Everything of the row but its frame.
    Engine::Weak<Engine::GameObject> content;
    Engine::Weak<Engine::Image> icon;
    Engine::Weak<Engine::Text> username;
    Engine::Weak<Counter> rankCounter;
    // The frame takes highlightColor on the player's row and frameColor on everyone else's.
    Engine::Weak<Engine::Image> frame;
    Engine::Color frameColor;
    Engine::Color highlightColor;

    Counter* RankCounter() const { return rankCounter.Get(); }

    void Initialize(const PlayerInfo& playerInfo, std::int32_t rank);
    void SetPlayerInfo(const PlayerInfo& playerInfo);
    void SetIconColor(const Engine::Color& color);
    void HideContent();
    void ShowContent();
    void SetHighlighted(bool highlighted);

    void RemapReferences(const Engine::CloneMap& map) override;
};

}  // namespace Vorplex
