#pragma once

#include "Services/EffectsFactory/IEffectsFactory.h"
#include "engine/core/Task.h"
#include "engine/platform/AssetAddressing.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class Transform;
}

namespace Vorplex {

// Loads the game's five particle effects once, parks them out of sight under one "Effects" object and
// hands them out; each play moves the single instance to where it is needed.
class EffectsFactory : public Engine::Component, public IEffectsFactory {
    ENGINE_COMPONENT(EffectsFactory)

    static constexpr const char* ContainerName = "Effects";
    // Where a loaded effect waits until it first plays.
    static constexpr float ParkedCoordinate = 9999.f;

    // The effect templates, set in the scene.
    Engine::AssetReference fireworks, smoke, explosion, hit, slam;

    void Construct(IAssetsProvider* assetsProvider_, ICameraManager* cameraManager_) override {
        assetsProvider = assetsProvider_;
        cameraManager = cameraManager_;
    }
    // Starts the loading and returns; each effect reads as none until its step is done.
    void Initialize() override;
    // The loading, for whoever wants to wait for it.
    const Engine::Task<>& Loading() const { return loading; }
    Vorplex::Fireworks* Fireworks() const override { return loadedFireworks.Get(); }
    VisualEffect* Smoke() const override { return loadedSmoke.Get(); }
    VisualEffect* Explosion() const override { return loadedExplosion.Get(); }
    VisualEffect* Hit() const override { return loadedHit.Get(); }
    VisualEffect* Slam() const override { return loadedSlam.Get(); }
    Engine::Transform* Container() const;

private:
    Engine::Task<> Load();
    template <typename T>
    Engine::Task<T*> SpawnEffect(Engine::AssetReference effectAssetReference);

    IAssetsProvider* assetsProvider = nullptr;
    ICameraManager* cameraManager = nullptr;
    Engine::Weak<Engine::GameObject> container;
    Engine::Task<> loading;
    Engine::Weak<Vorplex::Fireworks> loadedFireworks;
    Engine::Weak<VisualEffect> loadedSmoke, loadedExplosion, loadedHit, loadedSlam;
};

}  // namespace Vorplex
