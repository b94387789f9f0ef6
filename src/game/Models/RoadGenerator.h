#pragma once

#include "engine/scene/Component.h"

namespace Vorplex {

// On the road of a course: the road's pieces are laid out when the course is made, so all the run needs
// from it is where the road ends in the finish gate.
class RoadGenerator : public Engine::Component {
    ENGINE_COMPONENT(RoadGenerator)

    // The finish gate's point on the road.
    Engine::Transform* Finish = nullptr;

    void RemapReferences(const Engine::CloneMap& map) override;
};

}  // namespace Vorplex
