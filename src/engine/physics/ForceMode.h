#pragma once

namespace Engine {

// How AddForce and AddTorque read their vector. Force and Impulse act through the body's mass (or inertia
// for torques); Acceleration and VelocityChange ignore it. Force and Acceleration act over the next fixed
// step; Impulse and VelocityChange change the velocity at once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

}  // namespace Engine
