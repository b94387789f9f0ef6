#pragma once

#include "engine/scene/Component.h"

namespace Vorplex::AssemlblingSystem {

// The base of what builds an invention; nothing derives from it yet.
class InventionAssembler : public Engine::Component {
protected:
    InventionAssembler() = default;
    InventionAssembler(const InventionAssembler&) = default;
};

}  // namespace Vorplex::AssemlblingSystem
