/*
 * Drives a paged tab menu with simulated mouse frames and checks which page it settles on, where
 * the tab strip stands and which events it raises. The fixture builds the menu switched off, so a
 * test can change settings and add pages before Begin activates it. Event handlers record into the
 * fixture's lists and counters, which the tests compare after enough idle frames for the motion to
 * end. Pages and tabs are numbered from 1 in events and test tables, while CurrentMenuIndex and
 * the menus list count from 0. The parameterised suites run one gesture over a table of named
 * cases.
 */
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "../engine/ui/UiFixture.h"
#include "PagedTabMenu/PagedTabMenu.h"
#include "PagedTabMenu/PagedTabMenuBuilder.h"
#include "PagedTabMenu/PagedTabMenuHeader.h"
#include "PagedTabMenu/PagedTabMenuScrollRect.h"
#include "PagedTabMenu/ScrollRectNested.h"
#include "UI/HyperCasualButton.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;
using Vorplex::HyperCasualButton;
using Vorplex::PagedTabMenu;
using Vorplex::PagedTabMenuBuilder;
using Vorplex::PagedTabMenuHeader;
using Vorplex::PagedTabMenuScrollRect;
using Vorplex::ScrollRectNested;

namespace {

constexpr int kPages = 4;
// The pages' viewport is 1000 wide around the screen centre; the tab strip of 200-wide tabs sits above it
// with its anchor at x 540, y 1710.
constexpr float kPageWidth = 1000.f;
constexpr float kTabY = 1710.f;
constexpr float kPageY = 900.f;

// The normalised scroll position of a page. The content is four pages wide but scrolls over only
// three widths, so pages 1 to 4 lie at 0, 1/3, 2/3 and 1.
float PageAt(int number) {
    return float(number - 1) / float(kPages - 1);
}
// The strip's pivot that brings a tab's centre onto the anchor. Four tabs give eight halves, and
// the centres fall on the odd ones: 1/8, 3/8, 5/8 and 7/8.
float TabAt(int number) {
    return float(2 * (number - 1) + 1) / float(2 * kPages);
}

class PagedTabMenuTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        scene->CreateObject("EventSystem")->AddComponent<EventSystem>();
        RectTransform* root = Add("Menu", {kPageWidth, 1600.f});
        // Switched off before the component is added, so the menu does not wake until Begin has
        // set its default page.
        root->gameObject()->SetActive(false);
        menu = root->gameObject()->AddComponent<PagedTabMenu>();

        RectTransform* strip = Add(root->gameObject(), "Headers", {200.f * kPages, 100.f}, {0.f, -50.f});
        // With both anchors on one point, sizeDelta is the strip's real size, and moving the pivot
        // slides the strip. On an 800-wide strip, pivot 1/8 is 100 pixels from the left edge, the
        // middle of the first 200-wide tab.
        strip->anchorMin = strip->anchorMax = {0.5f, 1.f};
        menu->headersRect = strip;

        RectTransform* view = Add(root->gameObject(), "Viewport", {kPageWidth, 1400.f}, {0.f, -100.f});
        view->gameObject()->AddComponent<Graphic>();
        scroll = view->gameObject()->AddComponent<PagedTabMenuScrollRect>();
        scroll->vertical = false;
        RectTransform* content = Add(view->gameObject(), "Content", {});
        // Stretched anchors make sizeDelta the size beyond the viewport's own, which is why the
        // tests expect three page widths for four pages.
        content->anchorMin = {0.f, 0.f};
        content->anchorMax = {1.f, 1.f};
        content->pivot = {0.f, 0.5f};
        scroll->content = content;
        menu->menusRect = view;
        menu->menusScrollRect = scroll;

        content_ = content;
        menu->OnMenuStartedChanging.Subscribe([this](int n) { started.push_back(n); });
        menu->OnMenuChanged.Subscribe([this](int n) { changed.push_back(n); });
        menu->OnHeaderClick.Subscribe([this] { ++headerClicks; });
        menu->OnDragEnd.Subscribe([this] { ++dragEnds; });
    }

    void AddPagesByHand() {
        for (int i = 0; i < kPages; ++i) {
            RectTransform* page = Add(content_->gameObject(), "Page", {});
            page->gameObject()->AddComponent<Image>();
            RectTransform* tab = Add(menu->headersRect->gameObject(), "Tab", {});
            auto* image = tab->gameObject()->AddComponent<Image>();
            tab->gameObject()->AddComponent<CanvasGroup>();
            auto* button = tab->gameObject()->AddComponent<HyperCasualButton>();
            button->baseRect = tab;
            auto* header = tab->gameObject()->AddComponent<PagedTabMenuHeader>();
            header->bg = image;
            header->button = button;
            // Kept in page order, so headers[2] is the tab of page 3.
            headers.push_back(header);
            menu->AddMenu({page, header});
        }
    }
    // A vertical list filling `page` that hands sideways drags to the menu.
    ScrollRectNested* AddNestedList(int page) {
        GameObject* parent = menu->menus[std::size_t(page - 1)].menu->gameObject();
        RectTransform* view = Add(parent, "List", {});
        view->anchorMin = {0.f, 0.f};
        view->anchorMax = {1.f, 1.f};
        view->gameObject()->AddComponent<Graphic>();
        auto* nested = view->gameObject()->AddComponent<ScrollRectNested>();
        nested->horizontal = false;
        // Stretched in height, so 600 is what the list has beyond its view: the room it needs to
        // scroll.
        RectTransform* items = Add(view->gameObject(), "Items", {0.f, 600.f});
        items->anchorMin = {0.f, 0.f};
        items->anchorMax = {1.f, 1.f};
        items->pivot = {0.5f, 1.f};
        nested->content = items;
        // The link through which sideways drags reach the menu.
        nested->pagedTabMenu = menu;
        return nested;
    }
    // Wakes the menu (with four hand-made pages unless some were added) and settles it on `page`.
    void Begin(int page) {
        // Pages that a test or the builder has already added are kept; a second set would make
        // eight.
        if (menu->menus.empty()) AddPagesByHand();
        // Has to be set before activation, since the menu takes its first page from it. The field
        // counts from 0.
        menu->defaultMenuIndex = page - 1;
        menu->gameObject()->SetActive(true);
        Idle(2);
    }
    void Mouse(Vector2 at, bool held) {
        // The pointer is set between BeginFrame and Frame, so the frame that runs next sees the
        // new position and button together.
        Input::State().BeginFrame();
        Input::State().SetMousePosition(at);
        Input::State().SetMouseButton(held);
        Frame();
    }
    // Lets time pass with the pointer left where the last Mouse call put it.
    void Idle(int frames) {
        for (int i = 0; i < frames; ++i) {
            Input::State().BeginFrame();
            Frame();
        }
    }
    void Tap(Vector2 at) {
        // Press and release share one position on two successive frames, so there is no movement
        // to be taken for a drag.
        Mouse(at, true);
        Mouse(at, false);
    }
    // Drags `travel` pixels across in 20-pixel frames, then releases after a last move of `flick`.
    void Swipe(Vector2 at, Vector2 travel, Vector2 flick) {
        // For example, from x 900 with a travel of -200 and a flick of -50, the pointer is held
        // down to x 700 in ten moves and let go at 650. The flick belongs to the release frame
        // alone, which keeps a slow drag and a quick release separate in the tables.
        Mouse(at, true);
        for (int i = 0; i < 10; ++i) {
            at += travel * 0.1f;
            Mouse(at, true);
        }
        Mouse(at + flick, false);
    }
    // Ties the menu's separate records of its place together. For page 3 they are number 3, index
    // 2, scroll position 2/3 and pivot 5/8, with no snap still running.
    void ExpectSettledOn(int number) {
        EXPECT_EQ(menu->currentState, PagedTabMenu::State::free);
        EXPECT_EQ(menu->GetCurrentMenuNumber(), number);
        EXPECT_EQ(menu->CurrentMenuIndex(), number - 1);
        EXPECT_NEAR(menu->ScrollPosition(), PageAt(number), 1e-5f);
        EXPECT_NEAR(menu->headersRect->pivot.x, TabAt(number), 1e-5f);
    }

    // The page fills the viewport on screen (after a frame's layout).
    void ExpectPageShown(int number) {
        const Vector2 page = menu->menus[std::size_t(number - 1)].menu->ScreenRect().center();
        const Vector2 view = menu->menusRect->ScreenRect().center();
        EXPECT_NEAR(page.x, view.x, 0.5f);
        EXPECT_NEAR(page.y, view.y, 0.5f);
    }

    PagedTabMenu* menu = nullptr;
    PagedTabMenuScrollRect* scroll = nullptr;
    RectTransform* content_ = nullptr;
    // Filled by AddPagesByHand only, so it stays empty when the builder makes the tabs.
    std::vector<PagedTabMenuHeader*> headers;
    // Numbers raised when a swipe or a tab tap picks its target, before the pages get there.
    std::vector<int> started;
    // Numbers raised on arrival.
    std::vector<int> changed;
    int headerClicks = 0;
    int dragEnds = 0;
};

TEST_F(PagedTabMenuTest, LaysOutFourPagesAndJumpsWithoutEvents) {
    Begin(1);
    // One page is 1 / (4 - 1) of the scroll range; the header step is half a tab, 1 / (2 * 4) of
    // the strip.
    EXPECT_NEAR(menu->screenStep, 1.f / 3.f, 1e-6f);
    EXPECT_NEAR(menu->headerStep, 1.f / 8.f, 1e-6f);
    EXPECT_FLOAT_EQ(scroll->content->sizeDelta.x, 3.f * kPageWidth);
    // Each page takes a quarter of the content, so page 2 spans 0.25 to 0.5.
    EXPECT_FLOAT_EQ(menu->menus[1].menu->anchorMin.x, 0.25f);
    EXPECT_FLOAT_EQ(menu->menus[1].menu->anchorMax.x, 0.5f);
    ExpectSettledOn(1);

    // The jump is complete when the call returns: no frame runs before the check.
    menu->SetCurrentMenu(3);
    ExpectSettledOn(3);
    EXPECT_EQ(menu->CurrentMenu().header.Get(), headers[2]);
    // Thirty more frames would show an event or a drift that comes late.
    Idle(30);
    ExpectSettledOn(3);
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(changed.empty());
}

TEST_F(PagedTabMenuTest, AnimatedJumpRaisesMenuChangedOnArrival) {
    Begin(1);
    menu->SetCurrentMenuAnimated(3);
    EXPECT_EQ(menu->currentState, PagedTabMenu::State::snaping);
    // One frame in, the pages must be strictly between 1 and 3: moving, but not there and not yet
    // reported.
    Idle(1);
    EXPECT_TRUE(changed.empty());
    EXPECT_GT(menu->ScrollPosition(), 0.f);
    EXPECT_LT(menu->ScrollPosition(), PageAt(3));
    Idle(180);
    EXPECT_EQ(changed, std::vector<int>{3});
    // A jump asked for by code raises the arrival only, unlike a swipe or a tap.
    EXPECT_TRUE(started.empty());
    ExpectSettledOn(3);
}

TEST_F(PagedTabMenuTest, ResizedViewportKeepsTheCurrentPage) {
    Begin(3);
    // The page width changes under a settled menu. The content's extra width has to follow, to 3 *
    // 800 = 2400, while the normalised position of page 3 stays 2/3.
    menu->menusRect->sizeDelta.x = 800.f;
    Idle(2);
    EXPECT_FLOAT_EQ(scroll->content->sizeDelta.x, 3.f * 800.f);
    ExpectSettledOn(3);
    ExpectPageShown(3);
}

TEST_F(PagedTabMenuTest, StoppedMenuIgnoresSwipesUntilReleased) {
    Begin(2);
    menu->SetStopMovement(true);
    Swipe({900.f, kPageY}, {-200.f, 0.f}, {-50.f, 0.f});
    Idle(60);
    // The whole drag is refused, not just its snap: no drag end is raised and the pages stay at
    // 1/3.
    EXPECT_EQ(dragEnds, 0);
    EXPECT_NEAR(menu->ScrollPosition(), PageAt(2), 1e-5f);
    menu->SetStopMovement(false);
    // The same swipe as before now turns the page, so only the stop flag made the difference.
    Swipe({900.f, kPageY}, {-200.f, 0.f}, {-50.f, 0.f});
    Idle(180);
    EXPECT_EQ(changed, std::vector<int>{3});
    ExpectSettledOn(3);
}

struct SwipeCase {
    const char* name;
    int startPage;
    float startX;
    float travel;
    Vector2 flick;  // the pointer's movement in the frame it is released
    // The page it must end on, counted from 1 like startPage.
    int page;
};

// GoogleTest finds this overload through the argument's type and prints the case's name in
// messages instead of the struct's raw bytes.
void PrintTo(const SwipeCase& c, std::ostream* os) {
    *os << c.name;
}

class PagedTabMenuSwipeTest : public PagedTabMenuTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(PagedTabMenuSwipeTest, SnapsToThePageTheFlickPicks) {
    const SwipeCase& c = GetParam();
    Begin(c.startPage);
    // A travel of 200 is about 0.067 of the 3000-pixel scroll range, well over the 0.03 that the
    // next check asks for.
    Swipe({c.startX, kPageY}, {c.travel, 0.f}, c.flick);
    // The pages followed the finger.
    EXPECT_GT(std::fabs(menu->ScrollPosition() - PageAt(c.startPage)), 0.03f);
    EXPECT_EQ(dragEnds, 1);
    // The target is chosen on release: the event and the index already name it while the pages are
    // still on their way.
    EXPECT_EQ(started, std::vector<int>{c.page});
    EXPECT_EQ(menu->CurrentMenuIndex(), c.page - 1);
    Idle(180);
    EXPECT_EQ(changed, std::vector<int>{c.page});
    ExpectSettledOn(c.page);
    ExpectPageShown(c.page);
}

TEST_F(PagedTabMenuTest, VerticalPagesRunDownwardsAndTurnWithAnUpwardFlick) {
    menu->menusOrientation = PagedTabMenu::MenusOrientations::Vertical;
    scroll->horizontal = false;
    scroll->vertical = true;
    // The orientation and the scroll axes are set first because waking the menu lays out its
    // pages.
    Begin(2);
    // The first page is at the top, where y is greatest, so it spans 0.75 to 1. The scroll
    // position still grows with the page number, so page 2 is at 1/3 as in the horizontal menu.
    EXPECT_FLOAT_EQ(menu->menus[0].menu->anchorMin.y, 0.75f);
    EXPECT_FLOAT_EQ(scroll->content->sizeDelta.y, 3.f * menu->menusRect->rect().height);
    ExpectSettledOn(2);
    ExpectPageShown(2);
    // Moving the finger up pulls the lower page into view, so page 2 gives way to page 3.
    Swipe({540.f, 700.f}, {0.f, 200.f}, {0.f, 50.f});
    EXPECT_EQ(started, std::vector<int>{3});
    Idle(180);
    ExpectSettledOn(3);
    ExpectPageShown(3);
}

// A release of 3 pixels is too small for a flick, so the nearest page wins: 200 of 1000 pixels is
// under half a page, and page 2 returns. 50 pixels turn one page and 250 turn two, held within the
// ends: 3 + 2 stops at 4, and 2 - 2 stops at 1. In the crossways case the 80 pixels of height
// outweigh the 50 of width, so it does not count as a flick.
INSTANTIATE_TEST_SUITE_P(
    PagedTabMenuFlicks, PagedTabMenuSwipeTest,
    ::testing::Values(SwipeCase{"Nudge3pxBackToNearest", 2, 900.f, -200.f, {-3.f, 0.f}, 2},
                      SwipeCase{"Flick50pxOnePage", 2, 900.f, -200.f, {-50.f, 0.f}, 3},
                      SwipeCase{"Flick250pxTwoPages", 2, 900.f, -200.f, {-250.f, 0.f}, 4},
                      SwipeCase{"Flick250pxStopsAtLast", 3, 900.f, -200.f, {-250.f, 0.f}, 4},
                      SwipeCase{"FastFlickStopsAtFirst", 2, 200.f, 200.f, {250.f, 0.f}, 1},
                      SwipeCase{"MostlyCrosswaysIsNoFlick", 2, 900.f, -200.f, {-50.f, -80.f}, 2},
                      // The elastic return still has speed when the pages arrive; they must stay put.
                      SwipeCase{"PulledPastTheFirstComesBackAndStays", 1, 200.f, 300.f, {0.f, 0.f}, 1},
                      SwipeCase{"PulledPastTheLastComesBackAndStays", 4, 800.f, -300.f, {0.f, 0.f}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

struct TapCase {
    const char* name;
    int tab;
    int page;
    // The arrivals expected; empty when the tap causes no motion.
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
    // Raised even for the tab that is already current, although no arrival follows it then.
    EXPECT_EQ(started, std::vector<int>{c.tab});
    Idle(240);
    EXPECT_EQ(changed, c.changed);
    ExpectSettledOn(c.page);
}

// Tab 3 is tapped at x 540 + 2 * 200 = 940. The last argument names each test after its case;
// GoogleTest needs such names to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(PagedTabMenuTabs, PagedTabMenuTapTest,
                         ::testing::Values(TapCase{"CurrentTabStartsNoMotion", 1, 1, {}},
                                           TapCase{"OtherTabMovesThere", 3, 3, {3}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FadeCase {
    const char* name;
    int page;
    // The expected alpha of each tab, in tab order.
    std::vector<float> alphas;
};

void PrintTo(const FadeCase& c, std::ostream* os) {
    *os << c.name;
}

class PagedTabMenuFadeTest : public PagedTabMenuTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(PagedTabMenuFadeTest, TabsFadeWithDistance) {
    const FadeCase& c = GetParam();
    menu->fadeHeaders = true;
    // With one visible neighbour the expected alphas follow 1 - distance / 2: the current tab 1,
    // the next 0.5, and 0 from two tabs away.
    menu->visibleHeaders = 1;
    Begin(1);
    menu->SetCurrentMenuAnimated(c.page);
    Idle(240);
    for (int k = 0; k < kPages; ++k) {
        const CanvasGroup* group = headers[std::size_t(k)]->canvasGroup.Get();
        EXPECT_NEAR(group->alpha, c.alphas[std::size_t(k)], 1e-4f) << "tab " << k + 1;
        // Touch follows the fade: a tab at 0.5 still takes taps, one at 0 does not.
        EXPECT_EQ(group->interactable, c.alphas[std::size_t(k)] > 0.1f) << "tab " << k + 1;
    }
}

// On page 3, tab 1 is two away and gets 0, while tabs 2 and 4 are both next to it and get 0.5.
INSTANTIATE_TEST_SUITE_P(PagedTabMenuFading, PagedTabMenuFadeTest,
                         ::testing::Values(FadeCase{"OnFirst", 1, {1.f, 0.5f, 0.f, 0.f}},
                                           FadeCase{"OnThird", 3, {0.f, 0.5f, 1.f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PagedTabMenuTest, FadedTabTakesNoTap) {
    menu->fadeHeaders = true;
    menu->visibleHeaders = 1;
    Begin(1);
    // Tab 3 is under this point, but two tabs from the current one its alpha is 0.
    Tap({540.f + 400.f, kTabY});
    Idle(60);
    EXPECT_EQ(headerClicks, 0);
    ExpectSettledOn(1);
}

struct NestedCase {
    const char* name;
    Vector2 travel;
    Vector2 flick;
    int page;
    // Whether the list, rather than the menu, is to take the drag.
    bool listScrolls;
};

void PrintTo(const NestedCase& c, std::ostream* os) {
    *os << c.name;
}

class PagedTabMenuNestedTest : public PagedTabMenuTest, public ::testing::WithParamInterface<NestedCase> {};

TEST_P(PagedTabMenuNestedTest, ListHandsSidewaysDragsToTheMenu) {
    const NestedCase& c = GetParam();
    // The pages must exist before a list can be put on page 2; Begin then leaves them as they are.
    AddPagesByHand();
    ScrollRectNested* list = AddNestedList(2);
    Begin(2);
    Swipe({700.f, 600.f}, c.travel, c.flick);
    Idle(180);
    // One drag has one taker: either the menu reports its end or the list's content moves, not
    // both.
    EXPECT_EQ(dragEnds, c.listScrolls ? 0 : 1);
    EXPECT_EQ(list->content->anchoredPosition.y > 1.f, c.listScrolls);
    // The hand-over lasts for a single drag, so the next one is judged afresh.
    EXPECT_FALSE(list->routeToParent);
    ExpectSettledOn(c.page);
}

INSTANTIATE_TEST_SUITE_P(
    PagedTabMenuNested, PagedTabMenuNestedTest,
    ::testing::Values(NestedCase{"SidewaysTurnsThePage", {-200.f, 0.f}, {-50.f, 0.f}, 3, false},
                      NestedCase{"UpwardsScrollsTheList", {0.f, 200.f}, {0.f, 50.f}, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A button over a whole page that hands its drags to the pages' scroll view, as a shop card's buy button
// does: a swipe that starts on it pages the menu like any other and ends snapped on a page, and is no click.
struct ButtonSwipeCase {
    const char* name;
    Vector2 travel;
    Vector2 flick;
    int page;
};

void PrintTo(const ButtonSwipeCase& c, std::ostream* os) {
    *os << c.name;
}

class PagedTabMenuButtonSwipeTest : public PagedTabMenuTest,
                                    public ::testing::WithParamInterface<ButtonSwipeCase> {};

TEST_P(PagedTabMenuButtonSwipeTest, ASwipeFromAButtonOnAPageEndsSnappedOnAPage) {
    const ButtonSwipeCase& c = GetParam();
    AddPagesByHand();
    RectTransform* rect = Add(menu->menus[1].menu->gameObject(), "Button", {});
    rect->anchorMin = {0.f, 0.f};
    // The button covers all of page 2, so the swipe is bound to start on it.
    rect->anchorMax = {1.f, 1.f};
    rect->gameObject()->AddComponent<Image>();
    auto* button = rect->gameObject()->AddComponent<HyperCasualButton>();
    button->baseRect = rect;
    // Passes the button's drags to the pages; the swipe would otherwise stay with the button.
    button->SetScrollRect(scroll);
    int clicks = 0;
    button->OnClickUp().Subscribe([&] { ++clicks; });
    Begin(2);

    Swipe({700.f, 600.f}, c.travel, c.flick);
    Idle(180);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(dragEnds, 1);
    EXPECT_EQ(started, std::vector<int>{c.page});
    ExpectSettledOn(c.page);
    // The page's place on screen is read after one more frame, so that the layout has caught up.
    Idle(1);
    ExpectPageShown(c.page);
}

// Without a flick the nearest page wins: 700 of 1000 pixels is past half and goes on to page 3,
// 300 is short of it and returns to 2. With one, 50 pixels turn one page either way and 250 turn
// two.
INSTANTIATE_TEST_SUITE_P(
    PagedTabMenuButtonSwipes, PagedTabMenuButtonSwipeTest,
    ::testing::Values(ButtonSwipeCase{"SlowDragPastHalfAPageComesToRest", {-700.f, 0.f}, {0.f, 0.f}, 3},
                      ButtonSwipeCase{"SlowDragShortOfHalfAPageGoesBack", {-300.f, 0.f}, {0.f, 0.f}, 2},
                      ButtonSwipeCase{"FlickTurnsOnePage", {-200.f, 0.f}, {-50.f, 0.f}, 3},
                      ButtonSwipeCase{"FastFlickTurnsTwo", {-200.f, 0.f}, {-250.f, 0.f}, 4},
                      ButtonSwipeCase{"FlickBackTurnsOneBack", {200.f, 0.f}, {50.f, 0.f}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PagedTabMenuTest, BuilderMakesLabelledTabsThatWork) {
    auto* builder = menu->gameObject()->AddComponent<PagedTabMenuBuilder>();
    builder->pagedTabMenu = menu;
    builder->titles = {"Bodies", "Heads", "Arms", "Legs"};
    // Builds while the menu is still switched off, which spares Begin from adding pages by hand.
    builder->Build();
    ASSERT_EQ(menu->menus.size(), 4u);
    EXPECT_EQ(menu->menus[3].header->text->text, "Legs");
    EXPECT_FLOAT_EQ(menu->headersRect->sizeDelta.x, 4.f * menu->headerWidth);
    EXPECT_FLOAT_EQ(menu->menus[2].menu->anchorMin.x, 0.5f);
    Begin(1);
    // One 200-wide tab to the right of the anchor: tab 2.
    Tap({540.f + 200.f, kTabY});
    Idle(240);
    EXPECT_EQ(changed, std::vector<int>{2});
    ExpectSettledOn(2);
}

}  // namespace
