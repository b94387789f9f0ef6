/*
 * Builds a working shop scene for tests and drives it frame by frame with simulated mouse input.
 * SetUp goes from the services to the menu to the card template and last to the shop, since each
 * later part uses the earlier ones. Tests then make item data with Part, turn it into cards
 * through the shop, and change gold or tap elements. The helpers at the end read back what a
 * player would see on the buy buttons and tab markers. Nothing advances by itself: a frame passes
 * only through Mouse, Idle, Tap or the base fixture's Frame.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../../engine/ui/UiFixture.h"
#include "Infrastructure/ServicesLocator.h"
#include "PagedTabMenu/PagedTabMenu.h"
#include "PagedTabMenu/PagedTabMenuBuilder.h"
#include "PagedTabMenu/PagedTabMenuHeader.h"
#include "PagedTabMenu/PagedTabMenuScrollRect.h"
#include "Services/CurrencyController/CurrencyController.h"
#include "Shop/Shop.h"
#include "Shop/ShopItem.h"
#include "Shop/ShopItemData.h"
#include "ShopItemContent.h"
#include "UI/HyperCasualButton.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// A shop on a four-page tab menu (bodies, heads, arms, legs) made with the menu's builder; each page
// holds a title and, second, the place for cards; each tab has a marker that starts shown. The gold
// service is registered with the services locator before the shop is created, and the cards come from
// the game's own card template.
class ShopFixture : public UiFixture {
protected:
    using Type = Vorplex::Shop::ShopItemData::Type;

    // Has to match the number of titles given to the builder in BuildMenu, because Indicators
    // indexes the menu's pages from 0 up to this count.
    static constexpr int kPages = 4;

    // A derived fixture that overrides this must call it first, as the scene, the menu and the
    // services do not exist before.
    void SetUp() override {
        UiFixture::SetUp();
        scene->CreateObject("EventSystem")->AddComponent<Engine::EventSystem>();

        Engine::GameObject* services = scene->CreateObject("Services");
        locator = services->AddComponent<Vorplex::ServicesLocator>();
        // The locator is initialized before anything is registered with it.
        locator->Initialize();
        currency = services->CreateChild("CurrencyController")->AddComponent<Vorplex::CurrencyController>();
        locator->RegisterService<Vorplex::ICurrencyController>(currency);

        BuildMenu();

        cardTemplate = Content::BuildShopItemTemplate();
        // A recognizable colour, so a test can tell that a card went back to its template's
        // background and not to some default.
        cardTemplate->GetComponent<Vorplex::Shop::ShopItem>()->bg->color = kTemplateBg;
        shop = scene->CreateObject("Shop")->AddComponent<Vorplex::Shop::Shop>();
        shop->SetPagedTabMenu(menu);
        shop->shopItemPrefab = cardTemplate->GetComponent<Vorplex::Shop::ShopItem>();
    }

    // The root stays inactive while its parts are wired and is switched on at the end, so the menu
    // becomes active with its header strip, viewport and pages already in place.
    void BuildMenu() {
        Engine::RectTransform* root = Add("Menu", {1000.f, 1600.f});
        root->gameObject()->SetActive(false);
        menu = root->gameObject()->AddComponent<Vorplex::PagedTabMenu>();
        Engine::RectTransform* strip = Add(root->gameObject(), "Headers", {800.f, 100.f}, {0.f, -50.f});
        strip->anchorMin = strip->anchorMax = {0.5f, 1.f};
        menu->headersRect = strip;
        Engine::RectTransform* view = Add(root->gameObject(), "Viewport", {1000.f, 1400.f}, {0.f, -100.f});
        view->gameObject()->AddComponent<Engine::Graphic>();
        scroll = view->gameObject()->AddComponent<Vorplex::PagedTabMenuScrollRect>();
        scroll->vertical = false;
        Engine::RectTransform* content = Add(view->gameObject(), "Content", {});
        content->anchorMin = {0.f, 0.f};
        content->anchorMax = {1.f, 1.f};
        // Pivoting on the left edge makes the content's position refer to its left side, where the
        // first page begins.
        content->pivot = {0.f, 0.5f};
        scroll->content = content;
        menu->menusRect = view;
        menu->menusScrollRect = scroll;

        auto* builder = root->gameObject()->AddComponent<Vorplex::PagedTabMenuBuilder>();
        builder->pagedTabMenu = menu;
        builder->titles = {"Bodies", "Heads", "Arms", "Legs"};
        // Must run before the loop below, which walks the pages that the builder adds to the menu.
        builder->Build();
        for (const auto& page : menu->menus) {
            Add(page.menu->gameObject(), "Title", {400.f, 80.f}, {0.f, 600.f});
            // Added after the title so that it is child 1 of the page; cards are expected under
            // that index, and swapping the two would put them in the title.
            Engine::RectTransform* items = Add(page.menu->gameObject(), "Items", {});
            items->anchorMin = {0.f, 0.f};
            items->anchorMax = {1.f, 1.f};
            Engine::GameObject* marker = page.header->gameObject()->CreateChild("Indicator");
            marker->AddComponent<Engine::RectTransform>()->sizeDelta = {30.f, 30.f};
            page.header->shopIndicator = marker;
        }
        root->gameObject()->SetActive(true);
        // Lets the layout settle before a test reads any rectangle.
        Idle(2);
    }

    // Makes item data whose name and image follow from the id: id 7 gives the name "Part 7" and
    // the image "Part7". The amounts are the pieces owned at the start and the most that may be
    // owned, so 1 and 3 leave two to buy.
    static std::shared_ptr<Vorplex::Shop::ShopItemData> Part(int id, Type type, int initialAmount,
                                                             int maxAmount, std::uint64_t price,
                                                             bool locked = false) {
        auto data = std::make_shared<Vorplex::Shop::ShopItemData>();
        data->SetId(id);
        data->SetItemType(type);
        data->SetInitialAmount(initialAmount);
        data->SetMaxAmount(maxAmount);
        data->SetPrice(price);
        data->SetIsInitiallyLocked(locked);
        data->SetName("Part " + std::to_string(id));
        data->SetImage("Part" + std::to_string(id));
        return data;
    }

    Vorplex::Currency& Gold() { return currency->Gold(); }

    // Reads the marker's own active flag, so the state of its parents does not matter.
    bool IndicatorShown(int page) const {
        return menu->menus[std::size_t(page)].header->shopIndicator->activeSelf();
    }
    std::vector<bool> Indicators() const {
        std::vector<bool> shown;
        for (int i = 0; i < kPages; ++i) shown.push_back(IndicatorShown(i));
        return shown;
    }
    static std::string BuyText(const Vorplex::Shop::ShopItem* card) { return card->buyButton->Text()->text; }
    static bool BuyLive(const Vorplex::Shop::ShopItem* card) { return card->buyButton->isInteractive; }

    // Runs one frame with the given pointer state. BeginFrame comes first so that the new position
    // and button count as this frame's change, which is how a press or a release is noticed.
    void Mouse(Engine::Vector2 at, bool held) {
        Engine::Input::State().BeginFrame();
        Engine::Input::State().SetMousePosition(at);
        Engine::Input::State().SetMouseButton(held);
        Frame();
    }
    // Passes frames without setting a pointer position or button, for layout and animations to
    // move on.
    void Idle(int frames) {
        for (int i = 0; i < frames; ++i) {
            Engine::Input::State().BeginFrame();
            Frame();
        }
    }
    // A tap in the middle of a laid-out element.
    void Tap(const Engine::Component* target) {
        // A frame first, so that the rectangle read next is up to date for elements just created
        // or moved.
        Idle(1);
        const Engine::Vector2 at = target->GetComponent<Engine::RectTransform>()->ScreenRect().center();
        // Press and release take a frame each at the same point, which makes them a click and not
        // a drag.
        Mouse(at, true);
        Mouse(at, false);
    }

    static constexpr Engine::Color kTemplateBg{1.f, 0.95f, 0.85f, 1.f};

    Vorplex::ServicesLocator* locator = nullptr;
    Vorplex::CurrencyController* currency = nullptr;
    Vorplex::PagedTabMenu* menu = nullptr;
    Vorplex::PagedTabMenuScrollRect* scroll = nullptr;
    // The fixture owns the template, and the shop only refers to it as its prefab, so it has to
    // stay alive as long as cards are made. The raw pointers around it refer to components on
    // scene objects.
    std::unique_ptr<Engine::GameObject> cardTemplate;
    Vorplex::Shop::Shop* shop = nullptr;
};
