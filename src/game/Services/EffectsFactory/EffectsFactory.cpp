/*
 * Loads the effects one after another in a background task and parks each instance far from the
 * scene under a common container. Initialize only starts that task, so the getters return null
 * until the matching step is done. Construct must come first, because loading goes through the
 * assets provider, and the camera manager supplies the camera for the fireworks.
 */
#include "Services/EffectsFactory/EffectsFactory.h"

#include "Models/CameraAgent.h"
#include "Models/Fireworks.h"
#include "Models/VisualEffect.h"
#include "Services/AssetsProvider/IAssetsProvider.h"
#include "Services/CameraManager/ICameraManager.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace Vorplex {

void EffectsFactory::Initialize() {
    loading = Load();
}

Engine::Transform* EffectsFactory::Container() const {
    Engine::GameObject* object = container.Get();
    return object ? &object->transform() : nullptr;
}

Engine::Task<> EffectsFactory::Load() {
    Engine::SceneManager* scenes = Engine::SceneManager::Current();
    Engine::Scene* scene = scenes ? scenes->GetActiveScene() : nullptr;
    if (!scene) throw std::logic_error("EffectsFactory: there is no scene to put the effects in");
    // Created before the first effect, since SpawnEffect parents each instance to it.
    container = scene->AddRootObject(Engine::GameObject::Create(ContainerName));

    Vorplex::Fireworks* loaded = co_await SpawnEffect<Vorplex::Fireworks>(fireworks);
    loadedFireworks = loaded;
    // The camera is read once, after the fireworks have loaded, so it has to be registered by then
    // for them to receive it.
    if (loaded && cameraManager && cameraManager->Camera())
        loaded->Initialize(cameraManager->Camera()->GetComponent<Engine::Camera>());
    loadedSmoke = co_await SpawnEffect<VisualEffect>(smoke);
    loadedExplosion = co_await SpawnEffect<VisualEffect>(explosion);
    loadedHit = co_await SpawnEffect<VisualEffect>(hit);
    loadedSlam = co_await SpawnEffect<VisualEffect>(slam);
}

// Defined here and not in the header because Load, in this same file, is what uses it.
template <typename T>
Engine::Task<T*> EffectsFactory::SpawnEffect(Engine::AssetReference effectAssetReference) {
    // An effect that is not set in the scene stays none; the game plays without it.
    if (!effectAssetReference.RuntimeKeyIsValid()) co_return nullptr;
    T* effect = co_await assetsProvider->InstantiateAsync<T>(effectAssetReference);
    // A failed load throws inside InstantiateAsync, so null here means the asset loaded but its
    // copy has no T component.
    if (!effect) {
        Engine::Log::Error("EffectsFactory: asset " + effectAssetReference.guid + " is not the effect it should be");
        co_return nullptr;
    }
    effect->transform()->SetParent(Container(), false);
    effect->transform()->SetPosition({ParkedCoordinate, ParkedCoordinate, ParkedCoordinate});
    co_return effect;
}

}  // namespace Vorplex
