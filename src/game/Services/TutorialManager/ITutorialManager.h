#pragma once

#include "Infrastructure/ISaveable.h"
#include "Infrastructure/IService.h"

namespace Vorplex {

class ITutorialManager : public IService, public ISaveable {
public:
    virtual bool IsAssemblingTutorialCompleted() const = 0;
};

}  // namespace Vorplex
