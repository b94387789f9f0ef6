#pragma once

#include "Infrastructure/IService.h"
#include "engine/scene/Component.h"

namespace Vorplex {

// A place in the scene for assets that the factories may need; it holds nothing yet.
class AssetsHolder : public Engine::Component, public IService {
    ENGINE_COMPONENT(AssetsHolder)
};

}  // namespace Vorplex
