#pragma once

#include "ContentData.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {
class CompletedWindow;
class GameOverWindow;
}  // namespace Vorplex

namespace Content {

// The two result windows in the user-interface template: a panel over a shade, the level and the
// reward, the multiplier pointer over its zones and the claim button; the completed window holds the
// leaderboard in a group of its own, the game-over window the distance reached.
Vorplex::CompletedWindow* BuildCompletedWindow(Engine::GameObject* content, const ContentData& data);
Vorplex::GameOverWindow* BuildGameOverWindow(Engine::GameObject* content, const ContentData& data);

}  // namespace Content
