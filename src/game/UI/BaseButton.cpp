/*
 * Turns pointer events into clicks and failed releases, and passes drags to a live parent scroll
 * view. A press sets the flags, leaving or dragging spoils them, and the release reads them to
 * pick the outcome. Derived buttons supply the visuals through hooks.
 */
#include "UI/BaseButton.h"

#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ScrollRect.h"

namespace Vorplex {

BaseButton::BaseButton() {
    UseCallbacks(Engine::kUpdate);
}

void BaseButton::SetScrollRect(Engine::ScrollRect* scrollRect) {
    parentScrollRect = scrollRect;
}

void BaseButton::OnPointerDown(const Engine::PointerEventData&) {
    if (!isInteractive) {
        // A press made while dead must not turn into a click if the button comes alive before release.
        isHovered = false;
        return;
    }
    isClicked = false;
    isHovered = true;
    isDragged = false;
    Down();
    onClickDown.Raise();
}

// Only a new press sets isHovered again here, so sliding off and back on doesn't rescue the click.
void BaseButton::OnPointerExit(const Engine::PointerEventData&) {
    if (isInteractive) isHovered = false;
}

void BaseButton::OnPointerUp(const Engine::PointerEventData&) {
    if (isInteractive && isHovered && !isDragged) {
        Up();
        // Set before the event is raised, so listeners already see IsClicked as true.
        isClicked = true;
        onClicked.Raise();
    } else if (isInteractive) {
        FailedUp();
    } else {
        FailedInactiveUp();
    }
}

// Drags are passed on even while the button is not interactive, so a list can be scrolled from a
// dead button too.
void BaseButton::OnBeginDrag(const Engine::PointerEventData& e) {
    if (Engine::ScrollRect* s = LiveScrollRect()) s->OnBeginDrag(e);
    if (dragCheck) isDragged = true;
}

void BaseButton::OnDrag(const Engine::PointerEventData& e) {
    if (Engine::ScrollRect* s = LiveScrollRect()) s->OnDrag(e);
    if (dragCheck) isDragged = true;
}

void BaseButton::OnEndDrag(const Engine::PointerEventData& e) {
    if (Engine::ScrollRect* s = LiveScrollRect()) s->OnEndDrag(e);
    if (dragCheck) isDragged = true;
}

// Despite its name, isInteractiveChanged holds the state last applied to the visuals. It starts
// true, so a button made non-interactive before its first update gets ToNonInteractive then, while
// an interactive one gets no call.
void BaseButton::Update() {
    if (isInteractive == isInteractiveChanged) return;
    isInteractiveChanged = isInteractive;
    if (isInteractive)
        ToInteractive();
    else
        ToNonInteractive();
}

// Gives null for a scroll view that is gone or inactive, itself or through a parent.
Engine::ScrollRect* BaseButton::LiveScrollRect() const {
    Engine::ScrollRect* s = parentScrollRect.Get();
    return s && s->gameObject()->activeInHierarchy() ? s : nullptr;
}

void BaseButton::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(parentScrollRect);
}

}  // namespace Vorplex
