#pragma once

#include <vector>

#include "Tutorials/TutorialView.h"

namespace Vorplex {

// A finger cutting along a line: from the first point to the last, then back almost at once, over and over.
class TutorialViewCut : public TutorialView {
    ENGINE_COMPONENT(TutorialViewCut)

    std::vector<Engine::Weak<Engine::RectTransform>> points;
    // The points' positions in the hint's own rectangle, taken when it initialises.
    std::vector<Engine::Vector2> path;

    void Initialize() override;
    void Play() override;
    void Stop() override;

    void RemapReferences(const Engine::CloneMap& map) override;
};

}  // namespace Vorplex
