#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerHandler.h"

namespace Engine {
class Mask;
class RectTransform;
}  // namespace Engine

namespace Vorplex {

class PagedTabMenuHeader;
class PagedTabMenuScrollRect;

// A row of pages the player swipes between, with a strip of tabs (one per page) that jump to a page when
// tapped. The pages snap into place, the strip slides to keep the current tab centred, and tabs far from
// the current page fade out. Pages are numbered from 1. Drags on the pages bubble up to this component,
// which hands them on to the pages' scroll view and picks the page to snap to when they end.
class PagedTabMenu : public Engine::Component, public Engine::PointerHandler {
    ENGINE_COMPONENT(PagedTabMenu)

    struct Menu {
        Engine::Weak<Engine::RectTransform> menu;
        Engine::Weak<PagedTabMenuHeader> header;
    };
    enum class State { snaping = 0, movingHeader = 1, movingRect = 2, free = 3 };
    enum class HeaderPositions { Top = 0, Bottom = 1, Left = 2, Right = 3 };
    enum class MenusOrientations { Horizontal = 0, Vertical = 1 };

    PagedTabMenu();

    Engine::Weak<Engine::Mask> headersMask;
    Engine::Weak<Engine::Mask> menusMask;
    // Add pages with AddMenu so their tabs are wired.
    std::vector<Menu> menus;
    // Per-frame interpolation factors, 0..1.
    float headerSmoothness = 0.2f;
    float menusSmoothness = 0.2f;
    // Neighbouring tabs on each side that stay visible when fading.
    int visibleHeaders = 1;
    // Counted from 0.
    int defaultMenuIndex = 0;
    bool headersEnabled = true;
    bool fadeHeaders = false;
    bool freezeHeaders = false;
    float headerWidth = 200.f;
    float headerHeight = 100.f;
    State currentState = State::free;
    HeaderPositions headerPosition = HeaderPositions::Top;
    MenusOrientations menusOrientation = MenusOrientations::Horizontal;
    Engine::Weak<Engine::RectTransform> headersRect;
    Engine::Weak<Engine::RectTransform> menusRect;
    Engine::Weak<PagedTabMenuScrollRect> menusScrollRect;

    float screenStep = 0.f;
    float headerStep = 0.f;
    float targetScrollRectNormPos = 0.f;
    float headerTargetXPos = 0.f;
    float savedHorizontalNormalizedPosition = 0.f;
    Engine::Vector2 cachedMenusRectSize;

    Engine::Event<> OnHeaderClick;
    Engine::Event<> OnDragEnd;
    // The target page's number.
    Engine::Event<int> OnMenuStartedChanging;
    // The page arrived at.
    Engine::Event<int> OnMenuChanged;

    // Appends a page and wires its tab's button to jump to it.
    void AddMenu(const Menu& menu);

    // The current (or target) page; empty when there are none.
    Menu CurrentMenu() const;
    int CurrentMenuIndex() const { return currentIndex_; }
    void SetCurrentMenu(int number);
    void SetCurrentMenuAnimated(int number);
    // The page nearest the scroll position.
    int GetCurrentMenuNumber() const;
    void HeaderClickHandler(int number);

    std::uint32_t HandledPointerEvents() const override {
        return Engine::kBeginDrag | Engine::kDrag | Engine::kEndDrag;
    }
    void OnBeginDrag(const Engine::PointerEventData& e) override;
    void OnDrag(const Engine::PointerEventData& e) override;
    void OnEndDrag(const Engine::PointerEventData& e) override;

    // The strip's position as its pivot along the strip (the current tab is centred at the strip's
    // anchor); the smoothed form moves a fraction t of the way.
    void MoveHeader(float targetPivotPos);
    void MoveHeader(float targetPivotPos, float smooth);
    // The pages' scroll position, 0 (first page) to 1 (last).
    void MoveScrollRect(float target);
    void MoveScrollRect(float target, float t);
    float ScrollPosition() const;
    // The strip's pivot along the strip.
    float HeaderPosition() const;

    void ExpandMenus();
    void ExpandHeaders();
    // Re-lays out the pages when the viewport changed size; returns whether it did.
    bool CheckIfMenuSizeChanged();

    bool StopMovement() const { return stopMovement_; }
    // Switches the pages' scroll view and this widget off until set back.
    void SetStopMovement(bool stop);

    // Configuration; each lays the widget out again on the current page.
    void SetHeadersEnabled(bool enabled);
    void SetHeaderSize(float width, float height);
    void SetHeaderPosition(HeaderPositions position);
    void SetMenusOrientation(MenusOrientations orientation);
    void SetFadeHeaders(bool fade);
    void SetFreezeHeaders(bool freeze);

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Start() override;
    void Update() override;

private:
    bool Horizontal() const { return menusOrientation == MenusOrientations::Horizontal; }
    bool HorizontalStrip() const {
        return headerPosition == HeaderPositions::Top || headerPosition == HeaderPositions::Bottom;
    }
    int MenuCount() const { return int(menus.size()); }
    // The strip position that centres the current tab for a scroll position.
    float HeaderFor(float p) const { return headerStep + p * (1.f - 2.f * headerStep); }
    int PageIndexAt(float p) const;
    void UpdateSteps();
    void FadeHeaders(float p, bool now);
    void Relayout();
    void UpdateMovingHeader();
    void UpdateSnapping();
    // The pages exactly at `target`, and still.
    void SettleOn(float target);

    int currentIndex_ = 0;
    bool stopMovement_ = false;
};

}  // namespace Vorplex
