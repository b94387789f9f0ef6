#pragma once

#include "Infrastructure/IService.h"

namespace Vorplex {

class IAssetsProvider;
class ICameraManager;

class IEffectsFactory : public IService {
public:
    virtual void Construct(IAssetsProvider* assetsProvider, ICameraManager* cameraManager) = 0;
    virtual void Initialize() = 0;
};

}  // namespace Vorplex
