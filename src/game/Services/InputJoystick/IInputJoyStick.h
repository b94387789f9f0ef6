#pragma once

#include "Infrastructure/IService.h"

namespace Vorplex {

class IInputController;
class ICameraManager;

class IInputJoyStick : public IService {
public:
    virtual void Construct(IInputController* inputController, ICameraManager* cameraManager) = 0;
};

}  // namespace Vorplex
