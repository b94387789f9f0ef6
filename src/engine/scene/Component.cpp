#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"

namespace Engine {

Component::Component(const Component& other)
    : Object(other), callbacks_(other.callbacks_), enabled_(other.enabled_) {}

Component::~Component() {
    // A component freed without going through destruction (teardown) must not stay in the callback lists.
    if (Lifecycle* lc = Lifecycle::Current()) lc->Forget(*this);
}

Transform* Component::transform() const {
    return gameObject_ ? &gameObject_->transform() : nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (gameObject_ && gameObject_->activeInHierarchy()) Lifecycle::SetActiveAndEnabled(*this, enabled);
}

}  // namespace Engine
