/*
 * Writes one leaderboard row's state straight into the UI parts it refers to. Those references are
 * weak and looked up on each call, so a row lacking a part skips that step and still fills the
 * others. Nothing here resets itself: a reused row keeps its tint, frame colour and hidden content
 * until the matching setter is called again.
 */
#include "FakeLeaderboard/FakeLeaderboardItem.h"

#include "UI/Currency/Counter.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vorplex {

void FakeLeaderboardItem::Initialize(const PlayerInfo& playerInfo, std::int32_t rank) {
    SetPlayerInfo(playerInfo);
    if (Counter* counter = rankCounter.Get()) counter->SetCountQuiet(rank);
}

// Leaves the icon's colour alone, so a tint set for an earlier picture also colours the new one
// until SetIconColor changes it.
void FakeLeaderboardItem::SetPlayerInfo(const PlayerInfo& playerInfo) {
    if (Engine::Image* image = icon.Get()) image->sprite = playerInfo.Country;
    if (Engine::Text* text = username.Get()) text->text = playerInfo.Username;
}

void FakeLeaderboardItem::SetIconColor(const Engine::Color& color) {
    if (Engine::Image* image = icon.Get()) image->color = color;
}

void FakeLeaderboardItem::HideContent() {
    if (Engine::GameObject* object = content.Get()) object->SetActive(false);
}

void FakeLeaderboardItem::ShowContent() {
    if (Engine::GameObject* object = content.Get()) object->SetActive(true);
}

void FakeLeaderboardItem::SetHighlighted(bool highlighted) {
    if (Engine::Image* image = frame.Get()) image->color = highlighted ? highlightColor : frameColor;
}

void FakeLeaderboardItem::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(content);
    map.Remap(icon);
    map.Remap(username);
    map.Remap(rankCounter);
    map.Remap(frame);
}

}  // namespace Vorplex
