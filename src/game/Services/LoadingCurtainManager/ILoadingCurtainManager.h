/*
 * Interface for showing and hiding the curtain that covers loading.
 */
#pragma once

#include "Infrastructure/IService.h"

namespace Vorplex {

class ILoadingCurtainManager : public IService {
public:
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

}  // namespace Vorplex
