#pragma once

#include "Infrastructure/ISaveable.h"
#include "Infrastructure/IService.h"

namespace Vorplex {

class ITutorialManager : public IService, public ISaveable {
public:
    virtual bool IsAssemblingTutorialCompleted() const = 0;
    // Called each time the grid phase begins; the tutorial runs only on the first level, until completed.
    virtual void TryToStartAssemblingTutorial() = 0;
    // Called as every run begins; each runs once, on the first level.
    virtual void TryToStartSpinTutorial() = 0;
    virtual void TryToStartHeadTutorial() = 0;
};

}  // namespace Vorplex
