/*
 * Moves a scroll view of equal pages together with a strip of headers. A page position runs from 0
 * at the first page to 1 at the last; pages are numbered from 1 for callers and from 0 in
 * currentIndex_. A header click, the end of a drag and SetCurrentMenuAnimated record a target and
 * a state, and Update then closes in on the target frame by frame and raises OnMenuChanged on
 * arrival. SetCurrentMenu jumps at once and raises nothing itself. Laying out the pages resets the
 * scroll content, so the current page has to be set again afterwards.
 */
#include "PagedTabMenu/PagedTabMenu.h"

#include <algorithm>
#include <cmath>

#include "PagedTabMenu/PagedTabMenuHeader.h"
#include "PagedTabMenu/PagedTabMenuScrollRect.h"
#include "UI/BaseButton.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace Vorplex {

namespace {

// Rounds halves to the even neighbour (the default rounding mode).
long RoundEven(float value, float scale = 1.f) {
    // The scale sets the precision of a comparison: at 1000, both 0.3333 and 0.3331 become 333 and
    // count as equal.
    return std::lrint(double(value) * double(scale));
}

// Pulled past an end of the pages. The position at an end page is worked out from pixel places and can
// come out a rounding step beyond it (1.00000012 at the last page in a landscape window): that is not
// past it.
bool Past(float p) {
    constexpr float kRounding = 1e-4f;
    return p < -kRounding || p > 1.f + kRounding;
}

}  // namespace

PagedTabMenu::PagedTabMenu() {
    UseCallbacks(Engine::kUpdate);
}

void PagedTabMenu::AddMenu(const Menu& menu) {
    menus.push_back(menu);
    UpdateSteps();
    // Taken after the push, so it is the new page's number counted from 1, as HeaderClickHandler
    // expects.
    const int number = MenuCount();
    PagedTabMenuHeader* header = menu.header.Get();
    BaseButton* button = header ? header->button.Get() : nullptr;
    if (!button) return;
    // The button may outlive this menu, so the handler holds a weak reference and tests it before
    // the call.
    Engine::Weak<PagedTabMenu> self(this);
    button->OnClickUp().Subscribe([self, number] {
        if (self) self->HeaderClickHandler(number);
    });
}

PagedTabMenu::Menu PagedTabMenu::CurrentMenu() const {
    if (currentIndex_ < 0 || currentIndex_ >= MenuCount()) return {};
    return menus[std::size_t(currentIndex_)];
}

void PagedTabMenu::UpdateSteps() {
    const int n = MenuCount();
    // One page has no step between pages; it simply stays at the start.
    screenStep = n > 1 ? 1.f / float(n - 1) : 0.f;
    // Half the width of one header as a share of the strip. With four pages the headers are
    // centred at 0.125, 0.375, 0.625 and 0.875, while the pages sit at 0, 1/3, 2/3 and 1.
    headerStep = n > 0 ? 1.f / (2.f * float(n)) : 0.f;
}

void PagedTabMenu::Start() {
    UpdateSteps();
    currentState = State::free;
    if (headersMask) headersMask->SetEnabled(true);
    if (menusMask) menusMask->SetEnabled(true);
    // Both layouts come before SetCurrentMenu, which would otherwise have its scroll position
    // reset by ExpandMenus.
    ExpandMenus();
    ExpandHeaders();
    SetCurrentMenu(defaultMenuIndex + 1);
}

float PagedTabMenu::ScrollPosition() const {
    if (!menusScrollRect) return 0.f;
    const Engine::Vector2 n = menusScrollRect->normalizedPosition();
    // Vertical scrolling counts from the bottom, so it is flipped to keep 0 at the first page.
    return Horizontal() ? n.x : 1.f - n.y;
}

float PagedTabMenu::HeaderPosition() const {
    if (!headersRect) return 0.f;
    return HorizontalStrip() ? headersRect->pivot.x : 1.f - headersRect->pivot.y;
}

int PagedTabMenu::PageIndexAt(float p) const {
    // With fewer than two pages screenStep is 0 and must not be divided by.
    if (MenuCount() < 2) return 0;
    // With four pages, 0.6 divided by 1/3 is 1.8, which gives index 2.
    return std::clamp(int(RoundEven(p / screenStep)), 0, MenuCount() - 1);
}

void PagedTabMenu::MoveScrollRect(float target) {
    if (!menusScrollRect) return;
    Engine::Vector2 n = menusScrollRect->normalizedPosition();
    if (Horizontal())
        n.x = target;
    else
        n.y = 1.f - target;
    menusScrollRect->SetNormalizedPosition(n);
}

void PagedTabMenu::SettleOn(float target) {
    MoveScrollRect(target);
    // The arrival test rounds, so the pages may arrive while the scroll view's elastic return still has
    // speed; left alone, that speed would carry them on past the page.
    if (menusScrollRect) menusScrollRect->SetVelocity({});
}

void PagedTabMenu::MoveScrollRect(float target, float t) {
    const float p = ScrollPosition();
    // Pulled past an end, the scroll view's elastic return brings the pages back first; setting the
    // position now would clamp it and make the pages jump.
    if (Past(p)) return;
    // Covers a share of the distance that is left, so the steps shrink: with t at 0.2, going from
    // 0 to 1 passes 0.2 and then 0.36. It nears the target without landing on it, which is why
    // arrival is tested on rounded values.
    MoveScrollRect(p + (target - p) * std::clamp(t, 0.f, 1.f));
}

void PagedTabMenu::MoveHeader(float targetPivotPos) {
    if (!freezeHeaders && headersRect) {
        if (HorizontalStrip())
            headersRect->pivot.x = targetPivotPos;
        else
            headersRect->pivot.y = 1.f - targetPivotPos;
    }
    // Outside the check above, so frozen headers still fade with the pages.
    FadeHeaders(ScrollPosition(), true);
}

void PagedTabMenu::MoveHeader(float targetPivotPos, float smooth) {
    if (!freezeHeaders && headersRect) {
        const float t = std::clamp(smooth, 0.f, 1.f);
        if (HorizontalStrip())
            headersRect->pivot.x += (targetPivotPos - headersRect->pivot.x) * t;
        else
            headersRect->pivot.y += ((1.f - targetPivotPos) - headersRect->pivot.y) * t;
    }
    FadeHeaders(ScrollPosition(), false);
}

void PagedTabMenu::FadeHeaders(float p, bool now) {
    if (!fadeHeaders) return;
    const int n = MenuCount();
    for (int k = 1; k <= n; ++k) {
        PagedTabMenuHeader* header = menus[std::size_t(k - 1)].header.Get();
        if (!header) continue;
        if (now)
            header->ChangeAlphaWithScrollRectNow(p, k, n, visibleHeaders);
        else
            header->ChangeAlphaWithScrollRect(p, k, n, visibleHeaders);
    }
}

void PagedTabMenu::SetCurrentMenu(int number) {
    const int n = MenuCount();
    if (n == 0) return;
    const int i = n == 1 ? 0 : std::clamp(number - 1, 0, n - 1);
    const float p = screenStep * float(i);
    MoveScrollRect(p);
    // Speed left from a drag would carry the pages off the position just set.
    if (menusScrollRect) menusScrollRect->SetVelocity({});
    currentIndex_ = i;
    if (headersEnabled) MoveHeader(HeaderFor(p));
    currentState = State::free;
}

void PagedTabMenu::SetCurrentMenuAnimated(int number) {
    const int n = MenuCount();
    if (n == 0) return;
    const int i = std::clamp(number - 1, 0, n - 1);
    // Nothing moves yet: UpdateSnapping brings the pages here and lets the strip follow them.
    targetScrollRectNormPos = screenStep * float(i);
    currentIndex_ = i;
    currentState = State::snaping;
}

int PagedTabMenu::GetCurrentMenuNumber() const {
    if (MenuCount() == 0) return 0;
    // Read from where the pages are, so during a movement it can differ from currentIndex_, which
    // already names the target.
    return PageIndexAt(ScrollPosition()) + 1;
}

void PagedTabMenu::HeaderClickHandler(int number) {
    const int n = MenuCount();
    if (number < 1 || number > n) return;
    const int i = number - 1;
    // A click on the current page's header starts no movement, but both events below are still
    // raised.
    if (i != currentIndex_) {
        currentIndex_ = i;
        targetScrollRectNormPos = screenStep * float(i);
        // The centre of the header, rounded to thousandths. For index 1 of four pages it is 0.125
        // + 0.25 = 0.375.
        headerTargetXPos = float(RoundEven(headerStep + 2.f * headerStep * float(i), 1000.f)) / 1000.f;
        currentState = State::movingHeader;
    }
    OnHeaderClick.Raise();
    OnMenuStartedChanging.Raise(number);
}

void PagedTabMenu::OnBeginDrag(const Engine::PointerEventData& e) {
    // A flick is counted from where the drag began, not from where the pages were let go.
    savedHorizontalNormalizedPosition = ScrollPosition();
    currentState = State::movingRect;
    // The qualified call runs the base scroll view's own handler, whatever a derived class
    // overrides.
    if (menusScrollRect) menusScrollRect->ScrollRect::OnBeginDrag(e);
}

void PagedTabMenu::OnDrag(const Engine::PointerEventData& e) {
    if (menusScrollRect) menusScrollRect->ScrollRect::OnDrag(e);
}

void PagedTabMenu::OnEndDrag(const Engine::PointerEventData& e) {
    const int n = MenuCount();
    const float p = ScrollPosition();
    if (n >= 2) {
        // The movement along the paging direction has to exceed the movement across it, or the
        // release does not count as a flick.
        const float along = std::fabs(Horizontal() ? e.delta.x : e.delta.y);
        const float across = std::fabs(Horizontal() ? e.delta.y : e.delta.x);
        // Dragging right or down brings back an earlier page, so d is 1 there and is subtracted
        // below.
        const float d = Horizontal() ? (e.delta.x > 0.f ? 1.f : -1.f) : (e.delta.y > 0.f ? -1.f : 1.f);
        const float s = savedHorizontalNormalizedPosition;
        float t = p;
        // Pulled past an end: the end page, once the elastic return has brought the pages back.
        if (Past(p))
            t = p < 0.f ? 0.f : 1.f;
        else if (along > across && along > 5.f && along < 200.f)
            t = s - d * screenStep;
        else if (along > 200.f && along > across)
            t = s - 2.f * d * screenStep;
        // With four pages and a start at 1/3, a last movement of -30 along x gives 2/3, index 2;
        // -250 gives 1, index 3. A slow release keeps t at the current position and so picks the
        // nearest page. The clamp holds a flick beyond the last page at that page.
        const int index = std::clamp(int(RoundEven(t / screenStep)), 0, n - 1);
        targetScrollRectNormPos = float(index) * screenStep;
        currentIndex_ = index;
        currentState = State::snaping;
    }
    if (menusScrollRect) {
        menusScrollRect->ScrollRect::OnEndDrag(e);
        // The snap moves the pages; inertia would fight it.
        menusScrollRect->SetVelocity({});
    }
    OnDragEnd.Raise();
    // Announces the page being moved to; OnMenuChanged follows when the pages have arrived.
    OnMenuStartedChanging.Raise(n >= 2 ? PageIndexAt(targetScrollRectNormPos) + 1 : 1);
}

void PagedTabMenu::ExpandMenus() {
    const int n = MenuCount();
    for (int i = 0; i < n; ++i) {
        Engine::RectTransform* page = menus[std::size_t(i)].menu.Get();
        if (Horizontal()) {
            if (!page) continue;
            page->anchorMin = {float(i) / float(n), 0.f};
            page->anchorMax = {float(i + 1) / float(n), 1.f};
        } else {
            // Anchors count up from the bottom, so the pages are taken in reverse and the first
            // one ends up on top.
            page = menus[std::size_t(n - 1 - i)].menu.Get();
            if (!page) continue;
            page->anchorMin = {0.f, float(i) / float(n)};
            page->anchorMax = {1.f, float(i + 1) / float(n)};
        }
        page->pivot = {0.5f, 0.5f};
    }
    Engine::RectTransform* content = menusScrollRect ? menusScrollRect->content.Get() : nullptr;
    Engine::RectTransform* view = menusRect.Get();
    if (!content || !view) return;
    const Engine::Vector2 viewSize = view->rect().size();
    // sizeDelta is added to the area the anchors span. If the content is stretched over a view 400
    // wide, four pages add 1200 for a total of 1600.
    const float pages = float(std::max(n - 1, 0));
    if (Horizontal()) {
        content->anchoredPosition.x = 0.f;
        content->sizeDelta = {pages * viewSize.x, 0.f};
    } else {
        content->anchoredPosition.y = 0.f;
        content->sizeDelta = {0.f, pages * viewSize.y};
    }
    // CheckIfMenuSizeChanged compares the view with this size to know when to lay out again.
    cachedMenusRectSize = viewSize;
}

void PagedTabMenu::ExpandHeaders() {
    const int n = MenuCount();
    for (int i = 0; i < n; ++i) {
        // The strip has its own direction, independent of the pages'; a vertical one is also
        // filled from the bottom, hence the reversed order.
        PagedTabMenuHeader* header = menus[std::size_t(HorizontalStrip() ? i : n - 1 - i)].header.Get();
        Engine::RectTransform* rect = header ? header->RectTransform() : nullptr;
        if (!rect) continue;
        rect->anchoredPosition = {};
        rect->sizeDelta = {};
        rect->pivot = {0.5f, 0.5f};
        if (HorizontalStrip()) {
            rect->anchorMin = {float(i) / float(n), 0.f};
            rect->anchorMax = {float(i + 1) / float(n), 1.f};
        } else {
            rect->anchorMin = {0.f, float(i) / float(n)};
            rect->anchorMax = {1.f, float(i + 1) / float(n)};
        }
    }
}

bool PagedTabMenu::CheckIfMenuSizeChanged() {
    if (!menusRect) return false;
    const Engine::Vector2 size = menusRect->rect().size();
    const Engine::Vector2 diff = size - cachedMenusRectSize;
    // Squared lengths are compared, so differences below 0.00001 are ignored as rounding.
    if (diff.x * diff.x + diff.y * diff.y < 1e-10f) return false;
    // The page is read before the layout resets the content's position.
    const int number = PageIndexAt(ScrollPosition()) + 1;
    ExpandMenus();
    // Also sets the state to free, so a resize ends a running animation at the page nearest to
    // view.
    SetCurrentMenu(number);
    return true;
}

void PagedTabMenu::Update() {
    if (CheckIfMenuSizeChanged()) return;
    switch (currentState) {
        case State::movingRect:
            // The strip follows a drag at one and a half times its usual rate, to stay close to
            // the finger.
            if (headersEnabled) MoveHeader(HeaderFor(ScrollPosition()), 1.5f * headerSmoothness);
            break;
        case State::movingHeader:
            UpdateMovingHeader();
            break;
        case State::snaping:
            UpdateSnapping();
            break;
        case State::free:
            break;
    }
}

void PagedTabMenu::UpdateMovingHeader() {
    const bool strip = headersEnabled && !freezeHeaders;
    // Here the strip heads for the clicked header on its own, without following the pages. When
    // frozen it stays put, and the call only updates the fading.
    if (strip || freezeHeaders) MoveHeader(headerTargetXPos, headerSmoothness);
    MoveScrollRect(targetScrollRectNormPos, menusSmoothness);
    const bool pageArrived =
        RoundEven(ScrollPosition(), 1000.f) == RoundEven(targetScrollRectNormPos, 1000.f);
    const bool stripArrived =
        !strip || RoundEven(HeaderPosition(), 1000.f) == RoundEven(headerTargetXPos, 1000.f);
    // The slower of the two decides; a strip that is hidden or frozen counts as arrived.
    if (!pageArrived || !stripArrived) return;
    SettleOn(targetScrollRectNormPos);
    if (strip) MoveHeader(headerTargetXPos);
    // Set before the event, so a handler that starts another movement does not have its state
    // overwritten.
    currentState = State::free;
    OnMenuChanged.Raise(GetCurrentMenuNumber());
}

void PagedTabMenu::UpdateSnapping() {
    const bool strip = headersEnabled && !freezeHeaders;
    MoveScrollRect(targetScrollRectNormPos, menusSmoothness);
    // Read after the move, so the strip aims at where the pages are now.
    const float p = ScrollPosition();
    if (strip || freezeHeaders) MoveHeader(HeaderFor(p), headerSmoothness);
    const bool pageArrived = RoundEven(p, 1000.f) == RoundEven(targetScrollRectNormPos, 1000.f);
    // Compared in hundredths, coarser than the pages, because the strip trails a target that is
    // itself still moving.
    const bool stripArrived = !strip || RoundEven(HeaderPosition(), 100.f) == RoundEven(HeaderFor(p), 100.f);
    if (!pageArrived || !stripArrived) return;
    SettleOn(targetScrollRectNormPos);
    if (strip) MoveHeader(HeaderFor(targetScrollRectNormPos));
    currentState = State::free;
    OnMenuChanged.Raise(GetCurrentMenuNumber());
}

void PagedTabMenu::SetStopMovement(bool stop) {
    stopMovement_ = stop;
    if (menusScrollRect) menusScrollRect->SetEnabled(!stop);
    // Disabling this component halts Update as well. The state and target are kept, so an
    // unfinished movement can go on once enabled again.
    SetEnabled(!stop);
}

void PagedTabMenu::Relayout() {
    UpdateSteps();
    if (headersRect) headersRect->gameObject()->SetActive(headersEnabled);
    // Taken from currentIndex_, because the new layout is about to reset the scroll position. A
    // movement under way ends directly at its target page.
    const int number = currentIndex_ + 1;
    ExpandMenus();
    ExpandHeaders();
    SetCurrentMenu(number);
}

void PagedTabMenu::SetHeadersEnabled(bool enabled) {
    headersEnabled = enabled;
    Relayout();
}

void PagedTabMenu::SetHeaderSize(float width, float height) {
    headerWidth = width;
    headerHeight = height;
    if (Engine::RectTransform* strip = headersRect.Get())
        strip->sizeDelta = HorizontalStrip() ? Engine::Vector2{width * float(MenuCount()), height}
                                             : Engine::Vector2{width, height * float(MenuCount())};
    Relayout();
}

void PagedTabMenu::SetHeaderPosition(HeaderPositions position) {
    headerPosition = position;
    // Applies the stored size again, since the side that is multiplied by the page count depends
    // on the strip's direction.
    SetHeaderSize(headerWidth, headerHeight);
}

void PagedTabMenu::SetMenusOrientation(MenusOrientations orientation) {
    menusOrientation = orientation;
    if (menusScrollRect) {
        // Scrolling is allowed along one axis only, the one the pages are laid out on.
        menusScrollRect->horizontal = Horizontal();
        menusScrollRect->vertical = !Horizontal();
    }
    Relayout();
}

void PagedTabMenu::SetFadeHeaders(bool fade) {
    fadeHeaders = fade;
    // With fading off, FadeHeaders returns early and would leave the headers at their last alpha,
    // so their look is restored here.
    if (!fade)
        for (const Menu& m : menus)
            if (m.header) m.header->ResetAppearance();
    Relayout();
}

void PagedTabMenu::SetFreezeHeaders(bool freeze) {
    freezeHeaders = freeze;
    Relayout();
}

void PagedTabMenu::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(headersMask);
    map.Remap(menusMask);
    for (Menu& m : menus) {
        map.Remap(m.menu);
        map.Remap(m.header);
    }
    map.Remap(headersRect);
    map.Remap(menusRect);
    map.Remap(menusScrollRect);
}

}  // namespace Vorplex
