#pragma once

#include "engine/scene/Component.h"

namespace Vorplex {

// On every course surface tagged "Ground": how strongly a leg landing on it jumps.
class RoadTile : public Engine::Component {
    ENGINE_COMPONENT(RoadTile)

    // Above 1 on bouncy pads.
    float BounceForceMultiplier = 1.f;
};

}  // namespace Vorplex
