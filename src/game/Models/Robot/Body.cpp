#include "Models/Robot/Body.h"

namespace Vorplex {

void Body::OnDestroyed() {
    // Nothing on the grid; the robot gives the run's reaction.
}

}  // namespace Vorplex
