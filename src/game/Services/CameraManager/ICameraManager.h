#pragma once

#include "Infrastructure/IService.h"

namespace Vorplex {

class CameraAgent;

class ICameraManager : public IService {
public:
    virtual CameraAgent* Camera() const = 0;
    virtual void SetCamera(CameraAgent* camera) = 0;
};

}  // namespace Vorplex
