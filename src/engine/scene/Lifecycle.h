#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {

class GameObject;

// Drives the component callbacks: keeps the lists of components that opted in to each per-frame call,
// queues first Starts, and destroys what was marked for destruction at the end of the frame.
class Lifecycle {
public:
    Lifecycle();
    ~Lifecycle();
    static Lifecycle* Current();

    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void DeliverFocus(bool hasFocus);
    void RunDestruction();

    void QueueDestroy(Object* object);
    std::size_t UpdateCount() const;

    // Called when an owner stops running (deactivated or destroyed): its routines end with it.
    std::function<void(const Object*)> onOwnerStopped;

    // Engine internals (scene graph).
    static void RefreshActivity(GameObject& root);
    static void MarkActivity(GameObject& node, std::vector<Weak<GameObject>>& changed);
    static void DispatchActivity(const std::vector<Weak<GameObject>>& changed);
    static void DestroyTreeNow(GameObject& object);
    static void DestroyComponentNow(Component& component);
    // Awake (once) and enable a component whose object is active.
    static void Wake(Component& component);
    static void SetActiveAndEnabled(Component& c, bool on);
    // Drops every reference to a component that is being freed.
    void Forget(Component& component);

private:
    enum List { kUpdateList = 0, kLateList = 1, kFixedList = 2, kFocusList = 3, kListCount = 4 };
    static constexpr std::uint32_t kListMask[kListCount] = {kUpdate, kLateUpdate, kFixedUpdate, kFocus};

    static void CallOnDestroy(GameObject& node);
    void Register(Component& c);
    void Unregister(Component& c);
    void Compact(List list);
    template <typename Fn>
    void RunList(List list, Fn&& call);

    std::vector<Component*> lists_[kListCount];
    bool dirty_[kListCount] = {};
    int iterating_[kListCount] = {};
    std::vector<Component*> pendingStart_;
    std::vector<Weak<Object>> destroyQueue_;
    std::vector<Weak<Object>> destroying_;
};

}  // namespace Engine
