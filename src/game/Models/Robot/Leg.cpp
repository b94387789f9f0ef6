#include "Models/Robot/Leg.h"

namespace Vorplex {

void Leg::OnDestroyed() {
    // Nothing on the grid; the robot gives the run's reaction.
}

}  // namespace Vorplex
