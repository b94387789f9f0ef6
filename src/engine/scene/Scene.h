#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"

namespace Engine {

// An open scene: a name and its root objects in order.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }

    // Takes ownership of a detached object as the last root. In a loaded scene it wakes up at once.
    GameObject* AddRootObject(std::unique_ptr<GameObject> object);
    GameObject* CreateObject(std::string name) { return AddRootObject(GameObject::Create(std::move(name))); }

    std::size_t rootCount() const { return roots_.size(); }
    GameObject* GetRoot(std::size_t i) const { return roots_[i].get(); }
    std::vector<GameObject*> GetRootGameObjects() const;
    // A root by name, or a path "Root/Child".
    GameObject* Find(std::string_view path) const;

    // Marks the scene loaded and wakes every root up, in order (used after a scene has been built).
    void FinishLoading();
    // Destroys every root now, with the lifecycle calls.
    void DestroyAll();

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class Lifecycle;

    std::string name_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace Engine
