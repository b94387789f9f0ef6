/*
 * Imitates an SDK bridge with a timed routine and log lines. Initialize starts the routine, which
 * waits, marks the manager ready and then runs the callback.
 */
#include "Services/SDKManager/TestSDKManager.h"

#include "engine/core/Log.h"

namespace Vorplex {

TestSDKManager::~TestSDKManager() {
    // The routine uses this after its wait, so it must not outlive the manager.
    if (auto* scheduler = Engine::RoutineScheduler::Current()) scheduler->Stop(readyRoutine);
}

void TestSDKManager::Initialize(std::function<void()> onInitialized) {
    readyRoutine = Engine::RoutineScheduler::Current()->Start(ReadyAfterDelay(std::move(onInitialized)));
}

// The callback is taken by value so that it lives in the coroutine's frame across the wait.
Engine::Routine TestSDKManager::ReadyAfterDelay(std::function<void()> onInitialized) {
    co_await Engine::WaitForSecondsRealtime{1.f};
    OnReady();
    if (onInitialized) onInitialized();
}

void TestSDKManager::OnReady() {
    isReady = true;
    Engine::Log::Info("TestSDKManager is ready.");
}

void TestSDKManager::OnLevelStart() {
    Engine::Log::Info("TestSDKManager.OnLevelStart();");
}
void TestSDKManager::OnLevelComplete() {
    Engine::Log::Info("TestSDKManager.OnLevelComplete();");
}
void TestSDKManager::OnLevelFail() {
    Engine::Log::Info("TestSDKManager.OnLevelFail();");
}

}  // namespace Vorplex
