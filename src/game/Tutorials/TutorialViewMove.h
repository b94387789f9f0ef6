#pragma once

#include <vector>

#include "Tutorials/TutorialView.h"

namespace Vorplex {

// A finger following a smooth curve through all its points (Catmull-Rom), evenly, over and over.
class TutorialViewMove : public TutorialView {
    ENGINE_COMPONENT(TutorialViewMove)

    std::vector<Engine::Weak<Engine::RectTransform>> points;
    // The points' positions in the hint's own rectangle, taken when it initialises.
    std::vector<Engine::Vector2> path;

    void Initialize() override;
    void Play() override;
    void Stop() override;

    void RemapReferences(const Engine::CloneMap& map) override;
};

}  // namespace Vorplex
