#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "Services/AssetsProvider/IAssetsProvider.h"

namespace Vorplex {

// Loads asset-addressed templates and keeps each completed load until it is released.
class AssetsProvider : public IAssetsProvider {
public:
    void Initialize() override;
    Engine::Task<Engine::GameObject*> LoadTemplate(Engine::AssetReference assetReference) override;
    bool Release(const Engine::AssetReference& assetReference) override;
    void ReleaseAll() override;

    bool IsCached(const std::string& guid) const { return loadedAssets.count(guid) > 0; }

private:
    std::unordered_map<std::string, std::shared_ptr<Engine::AssetLoadHandle>> loadedAssets;
};

}  // namespace Vorplex
