#pragma once

#include <functional>

#include "Infrastructure/IService.h"

namespace Vorplex {

// The game's side of the publisher's analytics SDK.
class ISDKManager : public IService {
public:
    virtual bool IsReady() const = 0;
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual void OnLevelStart() = 0;
    virtual void OnLevelComplete() = 0;
    virtual void OnLevelFail() = 0;
};

}  // namespace Vorplex
