#pragma once

#include "Infrastructure/IService.h"
#include "engine/math/Vector2.h"

namespace Vorplex {

class IInputController;
class ICameraManager;

class IInputJoyStick : public IService {
public:
    // The stick's direction, with a length from 0 (at the origin) to 1 (at the radius or beyond).
    virtual Engine::Vector2 GetAxis() const = 0;
    virtual void Construct(IInputController* inputController, ICameraManager* cameraManager) = 0;
};

}  // namespace Vorplex
