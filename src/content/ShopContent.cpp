#include "ShopContent.h"

#include "PagedTabMenu/PagedTabMenu.h"
#include "PagedTabMenu/PagedTabMenuBuilder.h"
#include "PagedTabMenu/PagedTabMenuScrollRect.h"
#include "Shop/SelectedTabHighlighter.h"
#include "Shop/Shop.h"
#include "Shop/ShopItem.h"
#include "Shop/ShopSellArea.h"
#include "UI/GridPhasePanel.h"
#include "UiStyle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Content {

using namespace UiStyle;
using Engine::GameObject;
using Engine::Vector2;

namespace {

// Under the windows of the user interface, so popups and the settings cover the shop.
constexpr int kShopSortingOrder = 5;
// The panel reaches below the screen's edge so only its top corners show rounded.
constexpr float kBelowEdge = 40.f;
constexpr float kHeaderGap = 24.f;

struct PageLook {
    const char* title;
    const char* hint;
};
constexpr PageLook kPages[] = {
    {"Body", "Every robot is built around one body"},
    {"Head", "Put a head on top of the body"},
    {"Arm", "Arms beside the body spin you faster"},
    {"Leg", "Legs under the body make you bounce"},
};

// The page's hint: the drop label takes its place while a part is dragged.
Engine::Text* FillPage(GameObject* page, const PageLook& look) {
    Engine::Text* hint =
        AddLabel(page, "Hint", look.hint, 40.f, Palette::InkSoft, {0.f, 60.f}, {0.f, -10.f}, false);
    Engine::RectTransform* hintRect = hint->rectTransform();
    hintRect->anchorMin = {0.f, 1.f};
    hintRect->anchorMax = {1.f, 1.f};
    hintRect->pivot = {0.5f, 1.f};

    // The cards sit in one centred row below the hint.
    Engine::RectTransform* items = AddStretched(page, "Items");
    items->SetOffsetMax({0.f, -80.f});
    auto* row = items->gameObject()->AddComponent<Engine::HorizontalLayoutGroup>();
    row->spacing = 28.f;
    row->padding = {24.f, 24.f, 10.f, 20.f};
    row->childAlignment = Engine::TextAnchor::MiddleCenter;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    return hint;
}

// Over the whole panel while a part is dragged: dropping there puts the part back on its card.
Engine::CanvasGroup* AddSellOverlay(GameObject* panel) {
    Engine::RectTransform* rect = AddStretched(panel, "SellAreaOverlay");
    rect->SetOffsetMin({0.f, kBelowEdge});
    GameObject* overlay = rect->gameObject();
    overlay->AddComponent<Vorplex::Shop::ShopSellArea>();
    auto* group = overlay->AddComponent<Engine::CanvasGroup>();
    group->alpha = 0.f;
    // Seen, never touched: the release that drops the part must reach the game.
    group->blocksRaycasts = false;
    group->interactable = false;
    // Over the panel's own shadow: a second one under the shade would only darken it, and as the shade
    // fades in and out with every drag a software renderer would blur it over the whole shop each frame.
    auto* shade = overlay->AddComponent<Engine::Image>();
    shade->sprite = "PanelCover";
    shade->color = {Palette::Pink.r, Palette::Pink.g, Palette::Pink.b, 0.8f};
    // On a deeper pill of its own over the hint, in the gap between the tabs and the cards, where no
    // card's title or count shows through it.
    Engine::Image* pill =
        AddImage(overlay, "LabelBack", "Tab", {0.84f, 0.2f, 0.4f, 1.f}, {860.f, 124.f}, {0.f, -130.f});
    Anchor(pill->gameObject()->GetComponent<Engine::RectTransform>(), {0.5f, 1.f}, {0.5f, 1.f});
    AddLabel(pill->gameObject(), "Label", "Drop here to put it back", 60.f, Palette::White, {840.f, 110.f});
    return group;
}

}  // namespace

ShopCanvas BuildShopCanvas(Vorplex::Shop::ShopItem* cardTemplate) {
    DefineShapes();
    auto root = GameObject::Create("ShopCanvas");
    root->AddComponent<Engine::RectTransform>();
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->sortingOrder = kShopSortingOrder;
    canvas->scaleMode = Engine::Canvas::ScaleMode::Expand;
    // Only the grid phase shows the shop.
    root->AddComponent<Vorplex::GridPhasePanel>()->canvasGroup = root->AddComponent<Engine::CanvasGroup>();

    Engine::RectTransform* panel =
        AddRect(root.get(), "Shop", {0.f, ShopLayout::PanelHeight + kBelowEdge}, {0.f, -kBelowEdge});
    panel->anchorMin = {0.f, 0.f};
    panel->anchorMax = {1.f, 0.f};
    panel->pivot = {0.5f, 0.f};
    auto* panelImage = panel->gameObject()->AddComponent<Engine::Image>();
    panelImage->sprite = "Panel";
    panelImage->color = Palette::Panel;

    Engine::RectTransform* menuRect = AddStretched(panel->gameObject(), "PagedTabMenu");
    menuRect->SetOffsetMin({0.f, kBelowEdge});
    GameObject* menuObject = menuRect->gameObject();
    auto* menu = menuObject->AddComponent<Vorplex::PagedTabMenu>();
    menu->freezeHeaders = true;
    menu->headerWidth = ShopLayout::TabWidth;
    menu->headerHeight = ShopLayout::TabHeight;

    Engine::RectTransform* headers = AddRect(menuObject, "Headers", {}, {0.f, -kHeaderGap});
    Anchor(headers, {0.5f, 1.f}, {0.5f, 1.f});
    menu->headersRect = headers;

    // The pages scroll sideways inside a clipped viewport under the tabs.
    Engine::RectTransform* viewport = AddStretched(menuObject, "Viewport");
    viewport->SetOffsetMax({0.f, -(ShopLayout::TabHeight + 2.f * kHeaderGap)});
    GameObject* viewportObject = viewport->gameObject();
    // Invisible, but it takes the touches that swipe the pages.
    viewportObject->AddComponent<Engine::Image>()->color = {1.f, 1.f, 1.f, 0.f};
    viewportObject->AddComponent<Engine::Mask>()->showMaskGraphic = false;
    auto* scroll = viewportObject->AddComponent<Vorplex::PagedTabMenuScrollRect>();
    scroll->vertical = false;
    scroll->viewport = viewport;
    Engine::RectTransform* pages = AddStretched(viewportObject, "Content");
    pages->pivot = {0.f, 0.5f};
    scroll->content = pages;
    menu->menusRect = viewport;
    menu->menusScrollRect = scroll;

    auto* builder = menuObject->AddComponent<Vorplex::PagedTabMenuBuilder>();
    builder->pagedTabMenu = menu;
    for (const PageLook& look : kPages) builder->titles.emplace_back(look.title);
    builder->headerSprite = "Tab";
    // The current tab in the full blue, the others in a pale one: told apart at a glance.
    builder->headerColor = Palette::TabIdle;
    builder->highlightColor = Palette::Blue;
    builder->labelColor = Palette::White;
    builder->labelSize = 46.f;
    builder->boldLabels = true;
    builder->tabInset = 8.f;
    builder->addIndicators = true;
    builder->indicatorSprite = "Badge";
    builder->indicatorColor = Palette::Red;
    builder->Build();
    ShopCanvas result;
    for (std::size_t i = 0; i < std::size(kPages); ++i)
        result.hints.push_back(FillPage(menu->menus[i].menu->gameObject(), kPages[i]));

    // The shop and its tab highlighter wake with the panel, once the menu is complete.
    GameObject* panelObject = panel->gameObject();
    panelObject->SetActive(false);
    auto* shop = panelObject->AddComponent<Vorplex::Shop::Shop>();
    shop->SetPagedTabMenu(menu);
    shop->shopItemPrefab = cardTemplate;
    auto* highlighter = panelObject->AddComponent<Vorplex::Shop::SelectedTabHighlighter>();
    highlighter->pagedTabMenu = menu;
    highlighter->highlightedScale = 1.08f;
    highlighter->dehighlightedScale = 0.94f;
    panelObject->SetActive(true);

    result.sellOverlay = AddSellOverlay(panelObject);
    result.root = std::move(root);
    return result;
}

}  // namespace Content
