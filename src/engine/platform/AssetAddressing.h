#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/GameObject.h"

namespace Engine {

// A reference to one addressable asset, by its GUID.
struct AssetReference {
    std::string guid;

    bool RuntimeKeyIsValid() const { return !guid.empty(); }
    bool operator==(const AssetReference&) const = default;
};

// One load of an asset: done in a later frame, then holding the loaded template (or none, on failure)
// until it is released.
class AssetLoadHandle {
public:
    const std::string& guid() const { return guid_; }
    bool isDone() const { return done_; }
    bool succeeded() const { return done_ && result_ != nullptr; }
    // The loaded template: a detached object tree that runs no lifecycle; instantiate copies of it.
    GameObject* result() const { return result_.get(); }
    bool isReleased() const { return released_; }
    Event<> completed;

private:
    friend class AssetAddressing;
    std::string guid_;
    bool done_ = false;
    bool released_ = false;
    std::unique_ptr<GameObject> result_;
};

// The asset-addressing system: templates are registered by GUID (the content layer builds them from
// assets/); loads complete at the end of a later frame, as a real streaming load would.
class AssetAddressing {
public:
    using Builder = std::function<std::unique_ptr<GameObject>()>;

    AssetAddressing();
    ~AssetAddressing();
    static AssetAddressing* Current();

    void Register(const std::string& guid, Builder builder);
    bool Has(const std::string& guid) const { return builders_.count(guid) > 0; }

    // Initialisation completes in a later frame too; loads asked for before that wait for it.
    std::shared_ptr<AssetLoadHandle> InitializeAsync();
    bool IsInitialized() const { return initialized_; }

    std::shared_ptr<AssetLoadHandle> LoadAsync(const std::string& guid);
    // Drops the handle's template (instances made from it stay).
    void Release(const std::shared_ptr<AssetLoadHandle>& handle);

    // Frame step: finishes the loads asked for in earlier frames.
    void Update();

    std::size_t LoadsStarted() const { return loadsStarted_; }
    // How many frames a load takes (at least 1), to rehearse slow storage.
    void SetLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }

private:
    std::unordered_map<std::string, Builder> builders_;
    struct Pending {
        std::shared_ptr<AssetLoadHandle> handle;
        int framesLeft;
    };
    std::vector<Pending> pending_;
    std::vector<Pending> finishing_;
    int loadFrames_ = 1;
    std::shared_ptr<AssetLoadHandle> initHandle_;
    bool initialized_ = false;
    std::size_t loadsStarted_ = 0;
};

}  // namespace Engine
