/*
 * Turns the pointer's state into handler calls once a frame. Process reads the first touch or the
 * mouse, RaycastAll lists the objects under it front to back, and FindHandler climbs from the
 * front one to a component that takes the event. The press, click and drag targets are chosen when
 * the pointer goes down and kept until release, so a drag still reaches its target after the
 * pointer has left it. Deliver skips a weak handle that yields null.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {
Weak<EventSystem> current;

// Front to back: the last child first, each child's subtree before its parent.
void Collect(GameObject& object, Vector2 point, std::vector<GameObject*>& hits) {
    if (!object.activeInHierarchy()) return;
    const RectTransform* rt = RectTransform::Of(object);
    const Mask* mask = rt ? rt->SiblingParts().mask : object.GetComponent<Mask>();
    if (mask && !mask->enabled()) mask = nullptr;
    const bool inside = rt && rt->ContainsScreenPoint(point);
    // A plain mask lets its children be hit only inside its rectangle, an inverted one only
    // outside it. Without a mask, children are tested even when the point misses the parent, since
    // they may extend past it.
    const bool childrenReachable = !mask || !rt || (mask->inverted ? !inside : inside);
    if (childrenReachable)
        for (std::size_t i = object.childCount(); i-- > 0;) Collect(*object.GetChild(i), point, hits);
    if (!inside || (mask && mask->inverted)) return;
    const Graphic* g = rt ? rt->SiblingParts().graphic : object.GetComponent<Graphic>();
    if (g && g->isActiveAndEnabled() && g->raycastTarget && CanvasGroup::BlocksRaycastsAt(&object))
        hits.push_back(&object);
}

template <typename F>
void Deliver(const Weak<Component>& target, F&& f) {
    if (Component* c = target.Get())
        if (auto* h = dynamic_cast<PointerHandler*>(c)) f(*h);
}
}  // namespace

EventSystem::EventSystem(const EventSystem& other) : Component(other), dragThreshold(other.dragThreshold) {}

EventSystem::~EventSystem() {
    Unsubscribe();
}

EventSystem* EventSystem::Current() {
    return current.Get();
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<GameObject*>& hits) const {
    // Front canvases first: higher orders, then the later enabled.
    canvasOrder_.assign(Canvas::Enabled().rbegin(), Canvas::Enabled().rend());
    // A stable insertion sort: there are only a few canvases, and std::stable_sort would allocate a
    // buffer on every pointer check.
    for (std::size_t i = 1; i < canvasOrder_.size(); ++i) {
        // Canvases enabled as A, B, C with orders 0, 5, 0 start reversed as C, B, A and end as B,
        // C, A. The strict comparison leaves equal orders in place, so the later enabled stays in
        // front.
        Canvas* c = canvasOrder_[i];
        std::size_t j = i;
        for (; j > 0 && canvasOrder_[j - 1]->sortingOrder < c->sortingOrder; --j)
            canvasOrder_[j] = canvasOrder_[j - 1];
        canvasOrder_[j] = c;
    }
    for (Canvas* canvas : canvasOrder_)
        if (!canvas->IsNested()) Collect(*canvas->gameObject(), screenPoint, hits);
}

bool EventSystem::IsPointerOverUI(Vector2 screenPoint) const {
    // Small and reused: the per-frame pointer checks must not allocate.
    static std::vector<GameObject*> hits;
    hits.clear();
    RaycastAll(screenPoint, hits);
    return !hits.empty();
}

// One matching bit of kind is enough: the drag search passes three flags and accepts a handler
// with just one. A handler that is disabled or not interactable is passed over, and the climb goes
// on to the ancestors.
Component* EventSystem::FindHandler(GameObject* object, PointerEvents kind) {
    for (GameObject* o = object; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && c->isActiveAndEnabled() && (h->HandledPointerEvents() & kind) &&
                CanvasGroup::InteractableAt(o))
                return c.get();
        }
    }
    return nullptr;
}

void EventSystem::Process() {
    if (Current() != this) return;
    const Input& input = Input::State();
    bool down, up, held;
    if (input.TouchCount() > 0) {
        const Touch& t = input.GetTouch(0);
        data_.position = t.position;
        data_.pointerId = t.fingerId;
        down = t.phase == TouchPhase::Began;
        up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        held = !up;
    } else {
        data_.position = input.MousePosition();
        data_.pointerId = -1;
        down = input.GetMouseButtonDown();
        up = input.GetMouseButtonUp();
        held = input.GetMouseButton();
    }
    data_.delta = hasLast_ ? data_.position - lastPosition_ : Vector2{};
    lastPosition_ = data_.position;
    hasLast_ = true;

    hits_.clear();
    RaycastAll(data_.position, hits_);
    GameObject* hit = hits_.empty() ? nullptr : hits_.front();
    data_.current = hit;
    data_.pressed = pressedObject_.Get();
    data_.dragging = dragging_;

    // Exits go to the component found here, so a handler must report kPointerEnter to get them as
    // well. Moving between two children that share one handler above them sends nothing.
    Component* hover = FindHandler(hit, kPointerEnter);
    if (hover != hovered_.Get()) {
        Deliver(hovered_, [this](PointerHandler& h) { h.OnPointerExit(data_); });
        hovered_ = hover;
        Deliver(hovered_, [this](PointerHandler& h) { h.OnPointerEnter(data_); });
    }

    if (down && !pressing_) {
        pressing_ = true;
        dragging_ = false;
        data_.pressPosition = data_.position;
        // Each kind finds its own nearest handler, so a child can take the click while an ancestor
        // takes the drag.
        pressTarget_ = FindHandler(hit, kPointerDown);
        clickTarget_ = FindHandler(hit, kPointerClick);
        dragTarget_ = FindHandler(hit, static_cast<PointerEvents>(kBeginDrag | kDrag | kEndDrag));
        Component* pressed = pressTarget_ ? pressTarget_.Get() : clickTarget_.Get();
        pressedObject_ = pressed ? pressed->gameObject() : hit;
        data_.pressed = pressedObject_.Get();
        data_.dragging = false;
        Deliver(pressTarget_, [this](PointerHandler& h) { h.OnPointerDown(data_); });
    }

    // The release frame counts too, so a quick move that ends in this frame can still drag. Travel
    // is measured from the press in squared pixels: with a threshold of 10, a move of (6, 8) gives
    // 36 + 64 = 100 and begins the drag.
    if (pressing_ && (held || up)) {
        if (!dragging_ && dragTarget_ &&
            (data_.position - data_.pressPosition).SqrMagnitude() >= dragThreshold * dragThreshold) {
            dragging_ = data_.dragging = true;
            Deliver(dragTarget_, [this](PointerHandler& h) { h.OnBeginDrag(data_); });
        }
        if (dragging_ && data_.delta != Vector2{})
            Deliver(dragTarget_, [this](PointerHandler& h) { h.OnDrag(data_); });
    }

    if (up && pressing_) {
        Deliver(pressTarget_, [this](PointerHandler& h) { h.OnPointerUp(data_); });
        // A click needs the release to land on the same handler as the press. Without a drag
        // target dragging_ stays false, so the distance travelled does not matter then.
        if (!dragging_ && clickTarget_ && FindHandler(hit, kPointerClick) == clickTarget_.Get())
            Deliver(clickTarget_, [this](PointerHandler& h) { h.OnPointerClick(data_); });
        if (dragging_) Deliver(dragTarget_, [this](PointerHandler& h) { h.OnEndDrag(data_); });
        pressing_ = dragging_ = data_.dragging = false;
        pressTarget_.Reset();
        clickTarget_.Reset();
        dragTarget_.Reset();
        pressedObject_.Reset();
    }
    // Fingers only hover while they touch.
    if (up && data_.pointerId >= 0) {
        Deliver(hovered_, [this](PointerHandler& h) { h.OnPointerExit(data_); });
        hovered_.Reset();
    }
}

void EventSystem::OnEnable() {
    current = Weak<EventSystem>(this);
    runtime_ = Runtime::Current();
    if (runtime_) token_ = runtime_->OnInput.Subscribe([this] { Process(); });
}

void EventSystem::OnDisable() {
    // An event system enabled later may already be current and must stay so.
    if (current.Get() == this) current.Reset();
    Unsubscribe();
    ClearPointer();
}

void EventSystem::Unsubscribe() {
    if (runtime_ && runtime_ == Runtime::Current()) runtime_->OnInput.Unsubscribe(token_);
    runtime_ = nullptr;
    token_ = 0;
}

// Drops the pointer without sending exit, up or end-drag calls. With hasLast_ false the next delta
// is zero instead of a jump from an old position.
void EventSystem::ClearPointer() {
    hovered_.Reset();
    pressTarget_.Reset();
    clickTarget_.Reset();
    dragTarget_.Reset();
    pressedObject_.Reset();
    pressing_ = dragging_ = hasLast_ = false;
    data_ = {};
}

}  // namespace Engine
