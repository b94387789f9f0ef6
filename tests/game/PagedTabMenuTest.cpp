#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "../engine/ui/UiFixture.h"
#include "PagedTabMenu/PagedTabMenu.h"
#include "PagedTabMenu/PagedTabMenuHeader.h"
#include "PagedTabMenu/PagedTabMenuScrollRect.h"
#include "UI/HyperCasualButton.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

using namespace Engine;
using Vorplex::HyperCasualButton;
using Vorplex::PagedTabMenu;
using Vorplex::PagedTabMenuHeader;
using Vorplex::PagedTabMenuScrollRect;

namespace {

constexpr int kPages = 4;
// The pages' viewport is 1000 wide around the screen centre; the tab strip of 200-wide tabs sits above it
// with its anchor at x 540, y 1710.
constexpr float kPageWidth = 1000.f;
constexpr float kTabY = 1710.f;
constexpr float kPageY = 900.f;

float PageAt(int number) {
    return float(number - 1) / float(kPages - 1);
}
float TabAt(int number) {
    return float(2 * (number - 1) + 1) / float(2 * kPages);
}

class PagedTabMenuTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        scene->CreateObject("EventSystem")->AddComponent<EventSystem>();
        RectTransform* root = Add("Menu", {kPageWidth, 1600.f});
        root->gameObject()->SetActive(false);
        menu = root->gameObject()->AddComponent<PagedTabMenu>();

        RectTransform* strip = Add(root->gameObject(), "Headers", {200.f * kPages, 100.f}, {0.f, -50.f});
        strip->anchorMin = strip->anchorMax = {0.5f, 1.f};
        menu->headersRect = strip;

        RectTransform* view = Add(root->gameObject(), "Viewport", {kPageWidth, 1400.f}, {0.f, -100.f});
        view->gameObject()->AddComponent<Graphic>();
        scroll = view->gameObject()->AddComponent<PagedTabMenuScrollRect>();
        scroll->vertical = false;
        RectTransform* content = Add(view->gameObject(), "Content", {});
        content->anchorMin = {0.f, 0.f};
        content->anchorMax = {1.f, 1.f};
        content->pivot = {0.f, 0.5f};
        scroll->content = content;
        menu->menusRect = view;
        menu->menusScrollRect = scroll;

        for (int i = 0; i < kPages; ++i) {
            RectTransform* page = Add(content->gameObject(), "Page", {});
            page->gameObject()->AddComponent<Image>();
            RectTransform* tab = Add(strip->gameObject(), "Tab", {});
            auto* image = tab->gameObject()->AddComponent<Image>();
            tab->gameObject()->AddComponent<CanvasGroup>();
            auto* button = tab->gameObject()->AddComponent<HyperCasualButton>();
            button->baseRect = tab;
            auto* header = tab->gameObject()->AddComponent<PagedTabMenuHeader>();
            header->bg = image;
            header->button = button;
            headers.push_back(header);
            menu->AddMenu({page, header});
        }
        menu->OnMenuStartedChanging.Subscribe([this](int n) { started.push_back(n); });
        menu->OnMenuChanged.Subscribe([this](int n) { changed.push_back(n); });
        menu->OnHeaderClick.Subscribe([this] { ++headerClicks; });
        menu->OnDragEnd.Subscribe([this] { ++dragEnds; });
    }

    void Begin(int page) {
        menu->defaultMenuIndex = page - 1;
        menu->gameObject()->SetActive(true);
        Idle(2);
    }
    void Mouse(Vector2 at, bool held) {
        Input::State().BeginFrame();
        Input::State().SetMousePosition(at);
        Input::State().SetMouseButton(held);
        Frame();
    }
    void Idle(int frames) {
        for (int i = 0; i < frames; ++i) {
            Input::State().BeginFrame();
            Frame();
        }
    }
    void Tap(Vector2 at) {
        Mouse(at, true);
        Mouse(at, false);
    }
    // Drags `travel` pixels across in 20-pixel frames, then releases after a last move of `flick`.
    void Swipe(float startX, float travel, Vector2 flick) {
        Vector2 at{startX, kPageY};
        Mouse(at, true);
        const float step = travel > 0.f ? 20.f : -20.f;
        for (float moved = 0.f; moved != travel; moved += step) {
            at.x += step;
            Mouse(at, true);
        }
        Mouse(at + flick, false);
    }
    void ExpectSettledOn(int number) {
        EXPECT_EQ(menu->currentState, PagedTabMenu::State::free);
        EXPECT_EQ(menu->GetCurrentMenuNumber(), number);
        EXPECT_EQ(menu->CurrentMenuIndex(), number - 1);
        EXPECT_NEAR(menu->ScrollPosition(), PageAt(number), 1e-5f);
        EXPECT_NEAR(menu->headersRect->pivot.x, TabAt(number), 1e-5f);
    }

    PagedTabMenu* menu = nullptr;
    PagedTabMenuScrollRect* scroll = nullptr;
    std::vector<PagedTabMenuHeader*> headers;
    std::vector<int> started;
    std::vector<int> changed;
    int headerClicks = 0;
    int dragEnds = 0;
};

TEST_F(PagedTabMenuTest, LaysOutFourPagesAndJumpsWithoutEvents) {
    Begin(1);
    EXPECT_NEAR(menu->screenStep, 1.f / 3.f, 1e-6f);
    EXPECT_NEAR(menu->headerStep, 1.f / 8.f, 1e-6f);
    EXPECT_FLOAT_EQ(scroll->content->sizeDelta.x, 3.f * kPageWidth);
    EXPECT_FLOAT_EQ(menu->menus[1].menu->anchorMin.x, 0.25f);
    EXPECT_FLOAT_EQ(menu->menus[1].menu->anchorMax.x, 0.5f);
    ExpectSettledOn(1);

    menu->SetCurrentMenu(3);
    ExpectSettledOn(3);
    EXPECT_EQ(menu->CurrentMenu().header.Get(), headers[2]);
    Idle(30);
    ExpectSettledOn(3);
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(changed.empty());
}

TEST_F(PagedTabMenuTest, AnimatedJumpRaisesMenuChangedOnArrival) {
    Begin(1);
    menu->SetCurrentMenuAnimated(3);
    EXPECT_EQ(menu->currentState, PagedTabMenu::State::snaping);
    Idle(1);
    EXPECT_TRUE(changed.empty());
    EXPECT_GT(menu->ScrollPosition(), 0.f);
    EXPECT_LT(menu->ScrollPosition(), PageAt(3));
    Idle(180);
    EXPECT_EQ(changed, std::vector<int>{3});
    EXPECT_TRUE(started.empty());
    ExpectSettledOn(3);
}

struct SwipeCase {
    const char* name;
    int startPage;
    float startX;
    float travel;
    Vector2 flick;  // the pointer's movement in the frame it is released
    int page;
};

void PrintTo(const SwipeCase& c, std::ostream* os) {
    *os << c.name;
}

class PagedTabMenuSwipeTest : public PagedTabMenuTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(PagedTabMenuSwipeTest, SnapsToThePageTheFlickPicks) {
    const SwipeCase& c = GetParam();
    Begin(c.startPage);
    Swipe(c.startX, c.travel, c.flick);
    // The pages followed the finger.
    EXPECT_GT(std::fabs(menu->ScrollPosition() - PageAt(c.startPage)), 0.03f);
    EXPECT_EQ(dragEnds, 1);
    EXPECT_EQ(started, std::vector<int>{c.page});
    EXPECT_EQ(menu->CurrentMenuIndex(), c.page - 1);
    Idle(180);
    EXPECT_EQ(changed, std::vector<int>{c.page});
    ExpectSettledOn(c.page);
}

INSTANTIATE_TEST_SUITE_P(
    PagedTabMenuFlicks, PagedTabMenuSwipeTest,
    ::testing::Values(SwipeCase{"Nudge3pxBackToNearest", 2, 900.f, -200.f, {-3.f, 0.f}, 2},
                      SwipeCase{"Flick50pxOnePage", 2, 900.f, -200.f, {-50.f, 0.f}, 3},
                      SwipeCase{"Flick250pxTwoPages", 2, 900.f, -200.f, {-250.f, 0.f}, 4},
                      SwipeCase{"Flick250pxStopsAtLast", 3, 900.f, -200.f, {-250.f, 0.f}, 4},
                      SwipeCase{"FastFlickStopsAtFirst", 2, 200.f, 200.f, {250.f, 0.f}, 1},
                      SwipeCase{"MostlyCrosswaysIsNoFlick", 2, 900.f, -200.f, {-50.f, -80.f}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct TapCase {
    const char* name;
    int tab;
    int page;
    std::vector<int> changed;
};

void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

class PagedTabMenuTapTest : public PagedTabMenuTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(PagedTabMenuTapTest, TabTapRaisesAndMoves) {
    const TapCase& c = GetParam();
    Begin(1);
    // With page 1 current, tab k's centre is (k - 1) tab widths right of the strip's anchor.
    Tap({540.f + 200.f * float(c.tab - 1), kTabY});
    EXPECT_EQ(headerClicks, 1);
    EXPECT_EQ(started, std::vector<int>{c.tab});
    Idle(240);
    EXPECT_EQ(changed, c.changed);
    ExpectSettledOn(c.page);
}

INSTANTIATE_TEST_SUITE_P(PagedTabMenuTabs, PagedTabMenuTapTest,
                         ::testing::Values(TapCase{"CurrentTabStartsNoMotion", 1, 1, {}},
                                           TapCase{"OtherTabMovesThere", 3, 3, {3}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FadeCase {
    const char* name;
    int page;
    std::vector<float> alphas;
};

void PrintTo(const FadeCase& c, std::ostream* os) {
    *os << c.name;
}

class PagedTabMenuFadeTest : public PagedTabMenuTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(PagedTabMenuFadeTest, TabsFadeWithDistance) {
    const FadeCase& c = GetParam();
    menu->fadeHeaders = true;
    menu->visibleHeaders = 1;
    Begin(1);
    menu->SetCurrentMenuAnimated(c.page);
    Idle(240);
    for (int k = 0; k < kPages; ++k) {
        const CanvasGroup* group = headers[std::size_t(k)]->canvasGroup.Get();
        EXPECT_NEAR(group->alpha, c.alphas[std::size_t(k)], 1e-4f) << "tab " << k + 1;
        EXPECT_EQ(group->interactable, c.alphas[std::size_t(k)] > 0.1f) << "tab " << k + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(PagedTabMenuFading, PagedTabMenuFadeTest,
                         ::testing::Values(FadeCase{"OnFirst", 1, {1.f, 0.5f, 0.f, 0.f}},
                                           FadeCase{"OnThird", 3, {0.f, 0.5f, 1.f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PagedTabMenuTest, FadedTabTakesNoTap) {
    menu->fadeHeaders = true;
    menu->visibleHeaders = 1;
    Begin(1);
    Tap({540.f + 400.f, kTabY});
    Idle(60);
    EXPECT_EQ(headerClicks, 0);
    ExpectSettledOn(1);
}

}  // namespace
