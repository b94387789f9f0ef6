/*
 * Holds a scene's root objects and lets Lifecycle wake and destroy them. Roots added before
 * FinishLoading stay inactive, since a root's activity depends on loaded_; later ones wake inside
 * AddRootObject.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Lifecycle.h"

namespace Engine {

Scene::~Scene() {
    DestroyAll();
}

GameObject* Scene::AddRootObject(std::unique_ptr<GameObject> object) {
    if (!object) return nullptr;
    GameObject* raw = object.get();
    raw->transform_.parent_ = nullptr;
    roots_.push_back(std::move(object));
    raw->SetSceneRecursive(this);
    Lifecycle::RefreshActivity(*raw);
    return raw;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

GameObject* Scene::Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name() != head) continue;
        if (slash == std::string_view::npos) return r.get();
        // Roots may share a name: for "A/B", a first root A without a child B does not end the
        // search.
        if (GameObject* deeper = r->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

void Scene::FinishLoading() {
    loaded_ = true;
    std::vector<Weak<GameObject>> changed;
    // Flags are set across all roots before any callback runs, so an Awake in the first root
    // already sees later roots as active.
    for (auto& root : roots_) Lifecycle::MarkActivity(*root, changed);
    Lifecycle::DispatchActivity(changed);
}

void Scene::DestroyAll() {
    // Last root first, each with its lifecycle calls, until the scene is empty.
    while (!roots_.empty()) Lifecycle::DestroyTreeNow(*roots_.back());
    loaded_ = false;
}

}  // namespace Engine
