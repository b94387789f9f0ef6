#pragma once

#include <optional>

#include "PagedTabMenu/PagedTabMenu.h"
#include "engine/core/Subscription.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Vorplex::Shop {

// Scales the tab of the page the menu is moving to up to its highlighted size (and the previous one
// back), tinting it with the tab's own highlight. Nothing is highlighted until the first page change.
class SelectedTabHighlighter : public Engine::Component {
    ENGINE_COMPONENT(SelectedTabHighlighter)

    SelectedTabHighlighter() = default;

    Engine::Weak<Vorplex::PagedTabMenu> pagedTabMenu;
    float highlightedScale = 1.1f;
    // Kept with the scales for the content; the tabs carry their own colours.
    Engine::Color highlightedColor{1.f, 1.f, 1.f, 1.f};
    float dehighlightedScale = 1.f;
    Engine::Color dehighlightedColor{1.f, 1.f, 1.f, 1.f};
    std::optional<Vorplex::PagedTabMenu::Menu> highlightedMenu;

    void HighlightMenu(const Vorplex::PagedTabMenu::Menu& menu);
    void DehighlightMenu(const Vorplex::PagedTabMenu::Menu& menu);
    // The page number is not needed: the menu's current page is already the target.
    void PagedTabMenu_OnMenuChanged(int newMenuIndex);

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Scales the page's tab to `scale` over 0.1 s; the tween is id'd with the page.
    void ScaleHeader(const Vorplex::PagedTabMenu::Menu& menu, float scale);

    Engine::Subscription<int> menuListener_;
};

}  // namespace Vorplex::Shop
