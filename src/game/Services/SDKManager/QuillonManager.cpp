/*
 * Connects the game to the publisher SDK. After Initialize has subscribed to state changes, the
 * inherited listener calls the three level methods, which send the current level number.
 */
#include "Services/SDKManager/QuillonManager.h"

#include "engine/core/Log.h"
#include "engine/platform/PublisherSdk.h"

namespace Vorplex {

void QuillonManager::Initialize(std::function<void()> onInitialized) {
    auto& sdk = Engine::PublisherSdk::Instance();
    // Added before the SDK starts, so a ready signal raised during Initialize is not missed.
    // isReady is already true when onInitialized runs.
    sdk.AddOnReadyListener([this, onInitialized = std::move(onInitialized)] {
        OnReady();
        if (onInitialized) onInitialized();
    });
    sdk.Initialize();
    SubsribeEvents();
}

void QuillonManager::OnReady() {
    isReady = true;
    Engine::Log::Info("OnQuillonReady");
}

void QuillonManager::OnLevelStart() {
    Engine::PublisherSdk::Instance().NotifyLevelStarted(levelsGenerator->CurrentLevelNumber());
}
void QuillonManager::OnLevelComplete() {
    Engine::PublisherSdk::Instance().NotifyLevelCompleted(levelsGenerator->CurrentLevelNumber());
}
void QuillonManager::OnLevelFail() {
    Engine::PublisherSdk::Instance().NotifyLevelFailed(levelsGenerator->CurrentLevelNumber());
}

}  // namespace Vorplex
