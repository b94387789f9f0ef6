#pragma once

#include <stdexcept>

#include "Infrastructure/IService.h"
#include "engine/core/Task.h"
#include "engine/platform/AssetAddressing.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {

class IAssetsProvider : public IService {
public:
    virtual void Initialize() = 0;
    // The template behind a reference (cached after its first completed load); none if the load failed.
    virtual Engine::Task<Engine::GameObject*> LoadTemplate(Engine::AssetReference assetReference) = 0;
    // Yields true when something was released.
    virtual bool Release(const Engine::AssetReference& assetReference) = 0;
    virtual void ReleaseAll() = 0;

    // The loaded asset as a T: the template itself, or its T component; none if it is not a T.
    template <typename T>
    Engine::Task<T*> Load(Engine::AssetReference assetReference) {
        Engine::GameObject* loaded = co_await LoadTemplate(assetReference);
        if constexpr (std::is_same_v<T, Engine::GameObject>)
            co_return loaded;
        else
            co_return loaded ? loaded->GetComponent<T>() : nullptr;
    }

    // A new copy of the template in the active scene, as its T component (none if it has none).
    template <typename T>
    Engine::Task<T*> InstantiateAsync(Engine::AssetReference assetReference) {
        Engine::GameObject* loaded = co_await LoadTemplate(assetReference);
        if (!loaded)
            throw std::runtime_error("cannot instantiate asset " + assetReference.guid + ": it did not load");
        Engine::GameObject* copy = Engine::Instantiate(*loaded);
        if constexpr (std::is_same_v<T, Engine::GameObject>)
            co_return copy;
        else
            co_return copy ? copy->GetComponent<T>() : nullptr;
    }
};

}  // namespace Vorplex
