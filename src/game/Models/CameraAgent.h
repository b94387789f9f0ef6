#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {

// Sits on the main camera and gives the game its camera; the screen-to-world helpers come with the
// camera work.
class CameraAgent : public Engine::Component {
    ENGINE_COMPONENT(CameraAgent)

    Engine::Camera* Camera() const { return GetComponent<Engine::Camera>(); }
};

}  // namespace Vorplex
