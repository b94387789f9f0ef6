#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Scene.h"

namespace Engine {

// Progress of an asynchronous scene load.
struct SceneLoadOperation {
    std::string sceneName;
    float progress = 0.f;
    bool isDone = false;
    bool failed = false;
    Event<> completed;
};

// Keeps the open scene and the scene of objects that survive loads. Scenes are made by builders
// registered by name (the content layer fills them from assets). Loading replaces the open scene.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();
    static SceneManager* Current();

    void RegisterScene(const std::string& name, Builder builder);
    bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }

    // Builds and opens a scene at once (the first scene at start-up). Returns none for an unknown name.
    Scene* LoadScene(const std::string& name);
    // Starts loading; the new scene replaces the open one in a later frame (see CompletePendingLoads).
    // An unknown name logs an error and gives an operation that never finishes.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);

    Scene* GetActiveScene() const { return active_.get(); }
    Scene& DontDestroyOnLoadScene() { return *persistent_; }
    // Moves a root object (or the root of the given object's tree) into the scene that survives loads.
    void DontDestroyOnLoad(GameObject* object);

    // Frame step: a requested load is prepared in the frame it was asked for and opened at the end of the
    // next frame, so callers always see it finish in a later frame.
    void CompletePendingLoads();
    // Destroys every scene now (shutdown).
    void UnloadAll();

private:
    void Open(const std::string& name, const Builder& builder);

    std::unordered_map<std::string, Builder> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::shared_ptr<SceneLoadOperation>> pending_;
};

}  // namespace Engine
