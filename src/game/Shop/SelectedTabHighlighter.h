#pragma once

#include <optional>

#include "PagedTabMenu/PagedTabMenu.h"
#include "engine/core/Subscription.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Vorplex::Shop {

// Scales the tab of the page the menu is moving to up to its highlighted size and tints it with the
// tab's highlight; every other tab goes to the dehighlighted size and its own colour. It follows the
// menu's current page from the first frame, so the current tab stands out also before any page change
// and after a jump that raises no event.
class SelectedTabHighlighter : public Engine::Component {
    ENGINE_COMPONENT(SelectedTabHighlighter)

    SelectedTabHighlighter();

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
    void Update() override;

private:
    // The current page highlighted, every other one dehighlighted.
    void Follow();
    // Scales the page's tab to `scale` over 0.1 s; the tween is id'd with the page.
    void ScaleHeader(const Vorplex::PagedTabMenu::Menu& menu, float scale);

    Engine::Subscription<int> menuListener_;
    // The menu's page index last followed; -1 before the first.
    int followedIndex_ = -1;
};

}  // namespace Vorplex::Shop
