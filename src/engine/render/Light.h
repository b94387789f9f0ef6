#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Engine {

// The sun: a directional light shining along its transform's forward, with the ambient light of the
// scene. The first enabled light is the one used.
class Light : public Component {
    ENGINE_COMPONENT(Light)

    Light() = default;
    Light(const Light&) = default;
    ~Light() override;

    Color color{1.f, 0.97f, 0.92f};
    float intensity = 1.f;
    // The light that reaches every side; a bright one keeps shadowed sides colourful.
    Color ambientColor{0.66f, 0.70f, 0.84f};

    Vector3 direction() const;

    // The first enabled light, or none.
    static Light* Main();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
