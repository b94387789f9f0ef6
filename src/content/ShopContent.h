#pragma once

#include <memory>

#include "engine/scene/GameObject.h"

namespace Content {

// The shop's canvas in the grid scene: a panel along the bottom of the screen with a paged tab menu of
// four pages (body, head, arm, leg). Each page holds a hint line and, as its second child, the row
// ("Items") that takes the page's cards.
std::unique_ptr<Engine::GameObject> BuildShopCanvas();

namespace ShopLayout {
// Reference-canvas units.
inline constexpr float PanelHeight = 760.f;
inline constexpr float TabWidth = 230.f;
inline constexpr float TabHeight = 104.f;
}  // namespace ShopLayout

}  // namespace Content
