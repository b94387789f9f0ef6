/*
 * Swaps the open scene for one made by a registered builder, at once or through a queue of load
 * operations, beside a persistent scene that loads leave alone. Both ways end in Open, which
 * destroys the old scene before the new one is built. CompletePendingLoads must be called
 * repeatedly, as an operation needs two passes: one to reach 0.9, one to open.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"

namespace Engine {
namespace {
SceneManager* current = nullptr;
}

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    current = this;
    // Marked loaded while still empty, so objects moved in later can be active.
    persistent_->FinishLoading();
}

SceneManager::~SceneManager() {
    // Runs before current is cleared, so OnDestroy callbacks can still reach the manager.
    UnloadAll();
    if (current == this) current = nullptr;
}

SceneManager* SceneManager::Current() {
    return current;
}

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    builders_[name] = std::move(builder);
}

void SceneManager::Open(const std::string& name, const Builder& builder) {
    if (active_) {
        active_->DestroyAll();
        active_.reset();
    }
    active_ = std::make_unique<Scene>(name);
    // Build with the scene not yet loaded, so every object wakes only once the whole scene exists.
    builder(*active_);
    active_->FinishLoading();
}

Scene* SceneManager::LoadScene(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Error("SceneManager: no scene named '" + name + "'");
        return nullptr;
    }
    Builder builder = it->second;  // a builder may register scenes
    Open(name, builder);
    return active_.get();
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName = name;
    if (!HasScene(name)) {
        Log::Error("SceneManager: no scene named '" + name + "'");
        op->failed = true;
        return op;
    }
    pending_.push_back(op);
    return op;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->parent()) root = root->parent();
    if (root->scene() == persistent_.get()) return;
    std::unique_ptr<GameObject> owned = root->Detach();
    if (!owned) {
        Log::Error("DontDestroyOnLoad: '" + root->name() + "' is not in a scene");
        return;
    }
    persistent_->AddRootObject(std::move(owned));
}

void SceneManager::CompletePendingLoads() {
    if (pending_.empty()) return;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        // A copy of the pointer, because a builder or callback may queue another load and
        // reallocate pending_.
        auto op = pending_[i];
        if (op->progress < 0.9f) {
            op->progress = 0.9f;
            continue;
        }
        auto it = builders_.find(op->sceneName);
        // The lookup succeeds because LoadSceneAsync queues known names only and builders_ entries
        // are never removed.
        Builder builder = it->second;
        Open(op->sceneName, builder);
        op->progress = 1.f;
        op->isDone = true;
        op->completed.Raise();
        // Cleared rather than erased here, which keeps the loop's indexes valid.
        pending_[i] = nullptr;
    }
    std::erase(pending_, nullptr);
}

void SceneManager::UnloadAll() {
    pending_.clear();
    if (active_) active_->DestroyAll();
    active_.reset();
    if (persistent_) persistent_->DestroyAll();
}

}  // namespace Engine
