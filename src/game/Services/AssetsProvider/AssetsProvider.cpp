#include "Services/AssetsProvider/AssetsProvider.h"

#include "engine/core/Log.h"

namespace Vorplex {

void AssetsProvider::Initialize() {
    // Started and not awaited: loads asked for meanwhile simply complete after it.
    if (auto* addressing = Engine::AssetAddressing::Current())
        addressing->InitializeAsync();
    else
        Engine::Log::Error("AssetsProvider: no asset-addressing system to initialise");
}

Engine::Task<Engine::GameObject*> AssetsProvider::LoadTemplate(Engine::AssetReference assetReference) {
    auto cached = loadedAssets.find(assetReference.guid);
    if (cached != loadedAssets.end()) co_return cached->second->result();

    auto handle = Engine::AssetAddressing::Current()->LoadAsync(assetReference.guid);
    // Shared with the completion handler: this routine may be stopped before the load finishes.
    auto done = std::make_shared<Engine::TaskCompletionSource<>>();
    handle->completed.Subscribe([done] { done->SetResult(); });
    co_await done->GetTask();
    // Cached whether it succeeded or not. Of two overlapping loads the first to finish stays cached, and
    // both callers get that template, which lives as long as the cache entry.
    auto entry = loadedAssets.emplace(assetReference.guid, handle).first;
    co_return entry->second->result();
}

bool AssetsProvider::Release(const Engine::AssetReference& assetReference) {
    auto it = loadedAssets.find(assetReference.guid);
    if (it == loadedAssets.end()) return false;
    Engine::AssetAddressing::Current()->Release(it->second);
    loadedAssets.erase(it);
    return true;
}

void AssetsProvider::ReleaseAll() {
    for (auto& [guid, handle] : loadedAssets) Engine::AssetAddressing::Current()->Release(handle);
    loadedAssets.clear();
}

}  // namespace Vorplex
