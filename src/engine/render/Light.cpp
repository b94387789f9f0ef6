/*
 * Keeps one list of enabled lights for the whole program, and Main answers with its front. When
 * that light is disabled the next one takes over, and enabling it again puts it last.
 */
#include "engine/render/Light.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Transform.h"

namespace Engine {
namespace {

// In the order they were enabled; few enough that keeping the order costs nothing.
std::vector<Light*>& Enabled() {
    static std::vector<Light*> lights;
    return lights;
}

void Unlist(Light* light) {
    auto& lights = Enabled();
    // Does nothing for an unlisted light, so the destructor may run after OnDisable.
    lights.erase(std::remove(lights.begin(), lights.end(), light), lights.end());
}

}  // namespace

Light::~Light() {
    Unlist(this);
}

void Light::OnEnable() {
    auto& lights = Enabled();
    if (std::find(lights.begin(), lights.end(), this) == lights.end()) lights.push_back(this);
}

void Light::OnDisable() {
    Unlist(this);
}

Vector3 Light::direction() const {
    const Transform* t = transform();
    return t ? t->forward() : Vector3::Forward();
}

Light* Light::Main() {
    auto& lights = Enabled();
    return lights.empty() ? nullptr : lights.front();
}

}  // namespace Engine
