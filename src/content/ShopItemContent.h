#pragma once

#include <memory>

#include "engine/scene/GameObject.h"

namespace Content {

// The shop's card template (about 300 x 380 reference units): a rounded white card with the part's
// name, its picture with the amount in a pill, a green buy button with the gold price, and a dark lock
// cover. Its objects are wired to a ShopItem on the root, which the shop copies for every part kind.
std::unique_ptr<Engine::GameObject> BuildShopItemTemplate();

}  // namespace Content
