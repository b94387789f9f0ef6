/*
 * Turns the list of titles into the objects of a paged tab menu. Build makes a page under the
 * scroll content and a tab under the strip for each title, fills in the tab's header while the tab
 * is inactive, and hands the pair to the menu. Layout then has the menu place everything, and can
 * be called again by itself. The scene hierarchy holds the new objects; the menu keeps only weak
 * references to them.
 */
#include "PagedTabMenu/PagedTabMenuBuilder.h"

#include "PagedTabMenu/PagedTabMenu.h"
#include "PagedTabMenu/PagedTabMenuHeader.h"
#include "PagedTabMenu/PagedTabMenuScrollRect.h"
#include "UI/HyperCasualButton.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vorplex {

namespace {

// With the anchors on the parent's opposite corners, the rectangle follows the parent's size, and
// sizeDelta becomes a difference from that size instead of a size of its own.
Engine::RectTransform* Stretched(Engine::GameObject* parent, std::string name) {
    Engine::GameObject* o = parent->CreateChild(std::move(name));
    auto* rect = o->AddComponent<Engine::RectTransform>();
    rect->anchorMin = {0.f, 0.f};
    rect->anchorMax = {1.f, 1.f};
    return rect;
}

}  // namespace

void PagedTabMenuBuilder::Build() {
    PagedTabMenu* menu = pagedTabMenu.Get();
    // Without the menu, its scroll content or its strip, nothing is created at all. A second call
    // would append another full set of pages and tabs.
    if (!menu || !menu->menusScrollRect || !menu->menusScrollRect->content || !menu->headersRect) return;
    Engine::GameObject* content = menu->menusScrollRect->content->gameObject();
    Engine::GameObject* strip = menu->headersRect->gameObject();
    for (const std::string& title : titles) {
        Engine::RectTransform* page = Stretched(content, title);

        Engine::RectTransform* tab = Stretched(strip, title);
        Engine::GameObject* tabObject = tab->gameObject();
        // Wired before it wakes: the tab takes its colours then.
        tabObject->SetActive(false);
        // The press squashes the face; the tab itself is left to whatever marks the current tab by its
        // size, so the two never fight over one scale.
        Engine::RectTransform* face = Stretched(tabObject, "Face");
        Engine::GameObject* faceObject = face->gameObject();
        Engine::GameObject* bgObject = faceObject;
        if (tabInset > 0.f) {
            Engine::RectTransform* bgRect = Stretched(faceObject, "Bg");
            // Relative to the stretched anchors: an inset of 8 makes the background 16 narrower
            // and 16 lower than the face, so 8 stays free on each side when the pivot is centred.
            bgRect->sizeDelta = {-2.f * tabInset, -2.f * tabInset};
            bgObject = bgRect->gameObject();
        }
        auto* bg = bgObject->AddComponent<Engine::Image>();
        bg->sprite = headerSprite;
        bg->color = headerColor;
        // Must be on the tab before it wakes, because the header looks it up once, in Awake.
        tabObject->AddComponent<Engine::CanvasGroup>();
        auto* button = tabObject->AddComponent<HyperCasualButton>();
        button->baseRect = face;
        // The background's colour belongs to the header (current tab or not); the press tints the label.
        auto* label = Stretched(faceObject, "Label")->gameObject()->AddComponent<Engine::Text>();
        label->text = title;
        label->fontSize = labelSize;
        label->color = labelColor;
        label->bold = boldLabels;
        // The label lies over the background, so it is kept out of hit testing and presses land on
        // the background.
        label->raycastTarget = false;
        button->texts = {label};
        auto* header = tabObject->AddComponent<PagedTabMenuHeader>();
        header->bg = bg;
        header->text = label;
        header->button = button;
        header->highlightColor = highlightColor;
        if (addIndicators) {
            Engine::GameObject* badge = tabObject->CreateChild("ShopIndicator");
            auto* rect = badge->AddComponent<Engine::RectTransform>();
            rect->anchorMin = rect->anchorMax = {1.f, 1.f};
            rect->sizeDelta = {indicatorSize, indicatorSize};
            // Both anchors sit on the top-right corner, so this is an offset from it. A size of 36
            // moves the badge 12.6 left and down; with a centred pivot it still sticks out 5.4
            // past the corner.
            rect->anchoredPosition = {-indicatorSize * 0.35f, -indicatorSize * 0.35f};
            auto* image = badge->AddComponent<Engine::Image>();
            image->sprite = indicatorSprite;
            image->color = indicatorColor;
            image->raycastTarget = false;
            badge->SetActive(false);
            header->shopIndicator = badge;
        }
        // On waking, the header saves the background's current colour as its resting colour and
        // then paints the highlight, so bg, headerColor and highlightColor have to be set by now.
        tabObject->SetActive(true);

        // The order of these calls gives the pages their numbers, and the header's button must
        // already be set because AddMenu wires it.
        menu->AddMenu({page, header});
    }
    Layout();
}

// Passes the menu's own header size back to it, so no setting changes; the call is made for the
// layout it triggers.
void PagedTabMenuBuilder::Layout() {
    PagedTabMenu* menu = pagedTabMenu.Get();
    if (!menu) return;
    // Sizes the strip, then lays out pages and tabs.
    menu->SetHeaderSize(menu->headerWidth, menu->headerHeight);
}

void PagedTabMenuBuilder::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(pagedTabMenu);
}

}  // namespace Vorplex
