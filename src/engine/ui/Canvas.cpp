/*
 * Computes a pixels-per-unit scale from the screen size and lays out a canvas's object tree with
 * it. LayoutNow sizes the root rectangle, then LayoutVisit walks down, placing each child against
 * the nearest RectTransform above it. Enabling a canvas adds it to a shared list and subscribes
 * LayoutNow to the runtime's layout event; disabling or destroying it undoes both. The list keeps
 * enable order, which breaks ties between equal sortingOrder values in hit tests.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

}  // namespace

// Works top down, since a child's rectangle needs its parent's to be final. An object without a
// RectTransform hands its parent's rectangle on to its children, and a group's OnLayoutDone waits
// until the whole subtree is placed.
void LayoutVisit(GameObject& object, const RectTransform& parent) {
    // Nothing under a switched-off object is drawn or hit: it is laid out again in the first pass after
    // it is switched on, before it is next drawn (and one never laid out lays itself out when asked).
    if (!object.activeInHierarchy()) return;
    const RectTransform* self = &parent;
    LayoutGroup* group = nullptr;
    if (RectTransform* rt = RectTransform::Of(object)) {
        rt->LayoutUnder(parent);
        // A group places its children before they are laid out.
        group = rt->SiblingParts().layoutGroup;
        if (group && !group->isActiveAndEnabled()) group = nullptr;
        if (group) group->Arrange(*rt);
        self = rt;
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) LayoutVisit(*object.GetChild(i), *self);
    if (group) group->OnLayoutDone.Raise();
}

Canvas::Canvas(const Canvas& other)
    : Component(other),
      referenceResolution(other.referenceResolution),
      scaleMode(other.scaleMode),
      matchWidthOrHeight(other.matchWidthOrHeight),
      area(other.area),
      sortingOrder(other.sortingOrder) {}

Canvas::~Canvas() {
    Unsubscribe();
}

// Blends the exponents rather than the ratios. With a 1080x1920 reference, a 2160x1920 screen and
// match 0.5, the logs are 1 and 0, so the scale is 2^0.5, about 1.41. A size that is not positive
// gives 1, as it has no usable logarithm.
float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match) {
    if (reference.x <= 0.f || reference.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
    const float m = std::clamp(match, 0.f, 1.f);
    const float byWidth = std::log2(screen.x / reference.x);
    const float byHeight = std::log2(screen.y / reference.y);
    return std::exp2(byWidth + (byHeight - byWidth) * m);
}

float Canvas::ExpandScaleFor(Vector2 screen, Vector2 reference) {
    if (reference.x <= 0.f || reference.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

Rect Canvas::screenRect() const {
    if (area == Area::Game) return Screen::GameRect();
    const Input& input = Input::State();
    return {0.f, 0.f, static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight())};
}

float Canvas::scaleFactor() const {
    const Vector2 size = screenSize();
    return scaleMode == ScaleMode::Expand ? ExpandScaleFor(size, referenceResolution)
                                          : ScaleFor(size, referenceResolution, matchWidthOrHeight);
}

bool Canvas::IsNested() const {
    const GameObject* parent = gameObject() ? gameObject()->parent() : nullptr;
    return parent && parent->GetComponentInParent<Canvas>();
}

void Canvas::LayoutNow() {
    auto* root = GetComponent<RectTransform>();
    if (!root || IsNested()) return;
    root->LayoutAsRoot(screenRect(), scaleFactor());
    GameObject& object = *gameObject();
    for (std::size_t i = 0; i < object.childCount(); ++i) LayoutVisit(*object.GetChild(i), *root);
    OnLayoutDone.Raise();
}

const std::vector<Canvas*>& Canvas::Enabled() {
    return Registry();
}

void Canvas::OnEnable() {
    Registry().push_back(this);
    runtime_ = Runtime::Current();
    if (runtime_) token_ = runtime_->OnLayout.Subscribe([this] { LayoutNow(); });
    LayoutNow();
}

void Canvas::OnDisable() {
    Unsubscribe();
}

// The saved runtime is used only while it is still the current one. Clearing it lets OnDisable and
// the destructor both run this without unsubscribing twice.
void Canvas::Unsubscribe() {
    std::erase(Registry(), this);
    if (runtime_ && runtime_ == Runtime::Current()) runtime_->OnLayout.Unsubscribe(token_);
    runtime_ = nullptr;
    token_ = 0;
}

}  // namespace Engine
