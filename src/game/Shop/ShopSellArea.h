#pragma once

#include "engine/scene/Component.h"

namespace Vorplex::Shop {

// Marks the shop's sell area object, so it can be told apart from the grid's sell areas.
class ShopSellArea : public Engine::Component {
    ENGINE_COMPONENT(ShopSellArea)

    ShopSellArea() = default;
};

}  // namespace Vorplex::Shop
