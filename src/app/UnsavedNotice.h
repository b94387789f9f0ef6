#pragma once

#include <string>

namespace Engine {
class SceneManager;
}

namespace App {

// The notice shown for a whole run whose data folder cannot be written: a thin strip along the top of
// the screen, in front of everything and deaf to the pointer, so the game stays playable beneath it.
inline const std::string kUnsavedNoticeText = "Progress is not saved: the data folder cannot be written";

void ShowUnsavedNotice(Engine::SceneManager& scenes);

}  // namespace App
