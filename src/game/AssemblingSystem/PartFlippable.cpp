/*
 * Mirrors a part through the sign of its local x scale; the absolute value makes repeated calls
 * harmless: -1.5 becomes 1.5 for left and stays -1.5 for right.
 */
#include "AssemblingSystem/PartFlippable.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace Vorplex::AssemlblingSystem {

void PartFlippable::SetLeft() {
    isLeft = true;
    Engine::Vector3 scale = transform()->localScale();
    scale.x = std::abs(scale.x);
    transform()->SetLocalScale(scale);
}

void PartFlippable::SetRight() {
    isLeft = false;
    Engine::Vector3 scale = transform()->localScale();
    scale.x = -std::abs(scale.x);
    transform()->SetLocalScale(scale);
}

}  // namespace Vorplex::AssemlblingSystem
