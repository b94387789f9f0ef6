#pragma once

#include "Infrastructure/IService.h"
#include "Infrastructure/ISaveable.h"

namespace Vorplex {

class ITutorialManager : public IService, public ISaveable {
public:
    virtual bool IsAssemblingTutorialCompleted() const = 0;
};

}  // namespace Vorplex
