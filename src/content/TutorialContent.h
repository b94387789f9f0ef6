#pragma once

namespace Engine {
class AssetAddressing;
}  // namespace Engine

namespace Vorplex {
class HUD;
class MainMenu;
}  // namespace Vorplex

namespace Content {

// The first level's hints: the dragging and tapping fingers on the main menu, the two clip panels on the
// HUD, and the clips themselves, drawn by our own code frame by frame.
void BuildMainMenuHints(Vorplex::MainMenu* menu);
void BuildVideoHints(Vorplex::HUD* hud);
// The clip players' templates, by their asset references.
void RegisterTutorialVideos(Engine::AssetAddressing& assets);

inline constexpr const char* kSpinVideoAsset = "video.tutorial.spin";
inline constexpr const char* kHeadVideoAsset = "video.tutorial.head";

}  // namespace Content
