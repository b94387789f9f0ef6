/*
 * Resolves the other collider's object, or null when no collider is set.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"

namespace Engine {

GameObject* Collision::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}

}  // namespace Engine
