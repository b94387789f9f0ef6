#pragma once

namespace Engine {

// Whether a ray or sphere cast sees trigger colliders.
enum class QueryTriggerInteraction { Ignore, Collide };

}  // namespace Engine
