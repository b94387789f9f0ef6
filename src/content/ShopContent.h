#pragma once

#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"

namespace Engine {
class CanvasGroup;
class Graphic;
}
namespace Vorplex::Shop {
class ShopItem;
}

namespace Content {

// The shop's canvas in the grid scene: a panel along the bottom of the screen with the shop and its paged
// tab menu of four pages (body, head, arm, leg). Each page holds a hint line and, as its second child,
// the row ("Items") that takes the page's cards. Over the pages lies the sell area's overlay, shown while
// a part is dragged. The shop makes its cards from `cardTemplate` (none: a shop without cards).
struct ShopCanvas {
    std::unique_ptr<Engine::GameObject> root;
    Engine::CanvasGroup* sellOverlay = nullptr;
    // The pages' hints, under the overlay's drop label.
    std::vector<Engine::Graphic*> hints;
};
ShopCanvas BuildShopCanvas(Vorplex::Shop::ShopItem* cardTemplate = nullptr);

namespace ShopLayout {
// Reference-canvas units.
inline constexpr float PanelHeight = 760.f;
inline constexpr float TabWidth = 230.f;
inline constexpr float TabHeight = 104.f;
}  // namespace ShopLayout

}  // namespace Content
