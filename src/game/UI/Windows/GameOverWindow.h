#pragma once

#include "UI/UIWindow.h"
#include "UI/Windows/RewardWindow.h"

namespace Vorplex {

// The window of a failed level: how far the robot got, and the reward with the multiplier pointer.
class GameOverWindow : public RewardWindow<UIWindow> {
    ENGINE_COMPONENT(GameOverWindow)

    GameOverWindow() = default;
    GameOverWindow(const GameOverWindow& other)
        : RewardWindow(other), distanceTextField(other.distanceTextField) {}

    // Template wiring.
    Engine::Weak<Engine::Text> distanceTextField;

    // "{0}M", truncated towards zero.
    void SetDistance(float distanceTraveled);

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Open() override { OpenReward(); }
};

}  // namespace Vorplex
