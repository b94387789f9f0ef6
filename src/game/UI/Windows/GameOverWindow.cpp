#include "UI/Windows/GameOverWindow.h"

#include <cmath>
#include <string>

namespace Vorplex {

void GameOverWindow::SetDistance(float distanceTraveled) {
    Engine::Text* text = distanceTextField.Get();
    if (!text) return;
    // A stored distance that is not a number shows as nothing travelled.
    const float d = std::isfinite(distanceTraveled) && distanceTraveled > 0.f ? distanceTraveled : 0.f;
    text->text = std::to_string(static_cast<long long>(std::trunc(d))) + "M";
}

void GameOverWindow::RemapReferences(const Engine::CloneMap& map) {
    RewardWindow::RemapReferences(map);
    map.Remap(distanceTextField);
}

}  // namespace Vorplex
