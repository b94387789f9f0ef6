/*
 * Keeps a table of template builders by GUID and hands out load handles that finish some frames
 * after they were asked for. Requests, initialisation included, queue in pending_ with a frame
 * count. Update counts them down, runs the builder for a load that is due and raises its handle's
 * event. The most recently built instance is the one Current returns.
 */
#include "engine/platform/AssetAddressing.h"

#include "engine/core/Log.h"

namespace Engine {
namespace {
AssetAddressing* current = nullptr;
}

AssetAddressing::AssetAddressing() {
    current = this;
}

AssetAddressing::~AssetAddressing() {
    // An older instance destroyed after a newer one was made leaves the newer one current.
    if (current == this) current = nullptr;
}

AssetAddressing* AssetAddressing::Current() {
    return current;
}

void AssetAddressing::Register(const std::string& guid, Builder builder) {
    builders_[guid] = std::move(builder);
}

std::shared_ptr<AssetLoadHandle> AssetAddressing::InitializeAsync() {
    if (!initHandle_) {
        initHandle_ = std::make_shared<AssetLoadHandle>();
        initHandle_->guid_ = "<initialize>";
        pending_.push_back({initHandle_, 1});
    }
    return initHandle_;
}

std::shared_ptr<AssetLoadHandle> AssetAddressing::LoadAsync(const std::string& guid) {
    auto handle = std::make_shared<AssetLoadHandle>();
    handle->guid_ = guid;
    ++loadsStarted_;
    pending_.push_back({handle, loadFrames_});
    return handle;
}

void AssetAddressing::Release(const std::shared_ptr<AssetLoadHandle>& handle) {
    if (!handle || handle->released_) return;
    handle->released_ = true;
    handle->result_.reset();
}

void AssetAddressing::Update() {
    if (pending_.empty()) return;
    // A load asked for in this frame counts its first frame now and finishes in a later one. Completion
    // handlers may ask for more loads; they join the list for the next frame.
    finishing_.clear();
    for (auto& p : pending_) {
        if (--p.framesLeft < 0) finishing_.push_back(p);
    }
    // Due entries leave pending_ before a handler runs, so a handler's LoadAsync can grow pending_
    // while the loop walks finishing_. With framesLeft 1, the first Update brings it to 0 and the
    // second to -1, which finishes it.
    std::erase_if(pending_, [](const Pending& p) { return p.framesLeft < 0; });
    for (auto& p : finishing_) {
        AssetLoadHandle& handle = *p.handle;
        if (p.handle == initHandle_) {
            initialized_ = true;
        } else if (!handle.released_) {
            auto it = builders_.find(handle.guid_);
            if (it == builders_.end())
                Log::Error("AssetAddressing: no asset with GUID " + handle.guid_);
            else
                handle.result_ = it->second();
        }
        // A load released while pending skips its builder but still completes, with no result.
        handle.done_ = true;
        handle.completed.Raise();
    }
    finishing_.clear();
}

}  // namespace Engine
