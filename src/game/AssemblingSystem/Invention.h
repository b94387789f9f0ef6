#pragma once

#include "engine/scene/Component.h"

namespace Vorplex::AssemlblingSystem {

// What the player builds on the grid: the robot derives from it.
class Invention : public Engine::Component {
protected:
    Invention() = default;
    Invention(const Invention&) = default;
};

}  // namespace Vorplex::AssemlblingSystem
