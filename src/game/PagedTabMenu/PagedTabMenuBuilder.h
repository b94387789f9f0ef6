#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Vorplex {

class PagedTabMenu;

// Authoring for a paged tab menu: makes one page and one tab per title under the menu's scroll content
// and tab strip, sizes the strip from the tab size, and lays the rectangles out so a screen can be put
// together (and its pages filled) before the menu starts.
class PagedTabMenuBuilder : public Engine::Component {
    ENGINE_COMPONENT(PagedTabMenuBuilder)

    PagedTabMenuBuilder() = default;

    Engine::Weak<PagedTabMenu> pagedTabMenu;
    std::vector<std::string> titles;
    std::string headerSprite;
    Engine::Color headerColor{1.f, 1.f, 1.f, 1.f};
    Engine::Color highlightColor{1.f, 0.85f, 0.3f, 1.f};
    Engine::Color labelColor{0.f, 0.f, 0.f, 1.f};
    float labelSize = 36.f;
    bool boldLabels = false;
    // Space left free around each tab's background inside its slot, so neighbouring tabs stand apart.
    float tabInset = 0.f;
    // A small badge at each tab's top-right corner, hidden until the tab's header shows it.
    bool addIndicators = false;
    std::string indicatorSprite = "Circle";
    Engine::Color indicatorColor{0.93f, 0.27f, 0.27f, 1.f};
    float indicatorSize = 36.f;

    // Adds the pages and tabs for `titles` to the menu (which must not have started yet).
    void Build();
    // Places pages and tabs for the current configuration.
    void Layout();

    void RemapReferences(const Engine::CloneMap& map) override;
};

}  // namespace Vorplex
