#pragma once

namespace Engine {

// Discrete checks contacts at the step's poses only; the continuous modes also sweep fast bodies so they
// do not tunnel through thin colliders (both use the same swept-sphere test).
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousSpeculative };

}  // namespace Engine
