#pragma once

#include <memory>

#include "Services/PlayerProgressManager/IPlayerProgressManager.h"
#include "Services/SaveLoadManager/ISaveLoadManager.h"

namespace Vorplex {

// Owns the one in-memory progress record; everyone reads and writes it in place through this manager.
class PlayerProgressManager : public IPlayerProgressManager {
public:
    static constexpr const char* ProgressKey = "progress";

    explicit PlayerProgressManager(ISaveLoadManager* saveLoadManager) : saveLoadManager(saveLoadManager) {}

    // Empty until the first Load or Clear; reading it earlier is a programming error.
    PlayerProgress& GetPlayerProgress() override;
    void SetPlayerProgress(const PlayerProgress& progress) override {
        playerProgress = std::make_unique<PlayerProgress>(progress);
    }
    bool HasProgress() const { return playerProgress != nullptr; }

    void Load() override;
    void Save() override;
    void Clear() override { playerProgress = std::make_unique<PlayerProgress>(1); }

private:
    ISaveLoadManager* saveLoadManager;
    std::unique_ptr<PlayerProgress> playerProgress;
};

}  // namespace Vorplex
