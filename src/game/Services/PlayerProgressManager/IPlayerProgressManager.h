/*
 * Gives access to the player's progress record, which is also loaded and saved as an ISaveable.
 */
#pragma once

#include "Data/PlayerProgress.h"
#include "Infrastructure/ISaveable.h"
#include "Infrastructure/IService.h"

namespace Vorplex {

class IPlayerProgressManager : public IService, public ISaveable {
public:
    // Returns a mutable reference, so callers can change the record in place.
    virtual PlayerProgress& GetPlayerProgress() = 0;
    virtual void SetPlayerProgress(const PlayerProgress& progress) = 0;
    virtual void Clear() = 0;
};

}  // namespace Vorplex
