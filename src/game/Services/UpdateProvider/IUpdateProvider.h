#pragma once

#include "Infrastructure/IService.h"
#include "engine/core/Event.h"

namespace Vorplex {

class IUpdateProvider : public IService {
public:
    // Raised once every frame, during the per-frame update of components.
    virtual Engine::Event<>& OnUpdate() = 0;
};

}  // namespace Vorplex
