#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace Engine {

class Scene;

// A node of the scene graph: a name, a tag, a layer, an active flag, a transform, components and
// children (owned). A newly created object is detached: it runs no lifecycle until it is put into a
// loaded scene (Scene::AddRootObject, AddChild under an object of a scene, or Instantiate).
class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    static std::unique_ptr<GameObject> Create(std::string name = "GameObject") {
        return std::make_unique<GameObject>(std::move(name));
    }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself, every parent active, and part of a loaded scene.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    GameObject* parent() const { return transform_.parent() ? transform_.parent()->gameObject() : nullptr; }

    // Children, in order.
    std::size_t childCount() const { return children_.size(); }
    GameObject* GetChild(std::size_t i) const { return children_[i].get(); }
    // Takes ownership of a detached object and puts it last under this one (its local pose is kept).
    GameObject* AddChild(std::unique_ptr<GameObject> child);
    // Convenience: a new empty child.
    GameObject* CreateChild(std::string name) { return AddChild(Create(std::move(name))); }
    // Finds a descendant by name or "A/B" path.
    GameObject* Find(std::string_view path) const;
    // "Root/Child/Grandchild".
    std::string Path() const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // This object first, then its children depth-first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !IsActiveForSearch()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !IsActiveForSearch()) return;
        GetComponents(out);
        for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent())
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // A deep copy of this tree, detached. References between objects of the tree point into the copy.
    std::unique_ptr<GameObject> CloneTree() const;

private:
    // Detached trees (templates) have no scene; their own active flags decide what a search sees.
    bool IsActiveForSearch() const { return scene_ ? activeInHierarchy_ : activeSelf_; }

    friend class Transform;
    friend class Scene;
    friend class Lifecycle;
    friend class Component;
    friend class SceneManager;

    void AttachComponent(std::unique_ptr<Component> component);
    std::unique_ptr<GameObject> Detach();  // removes from parent or scene, returning ownership
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<GameObject> CloneInto(class CloneMap& map) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    Scene* scene_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

template <typename T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <typename T>
T* Component::GetComponentInParent() const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

// Copies `original` (a template or any object) with its whole tree. With a parent, the copy goes last
// under it at the template's local pose; without, it becomes a root of the active scene at the template's
// own pose. Returns the copy.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
template <typename T>
T* Instantiate(const T& originalComponent, Transform* parent = nullptr) {
    GameObject* copy = Instantiate(*originalComponent.gameObject(), parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}

// Destroys an object (with its tree) or a component at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Now, with the lifecycle calls; only for the engine's own teardown and tests.
void DestroyImmediate(GameObject* object);

}  // namespace Engine
