#include "engine/scene/Lifecycle.h"

#include <algorithm>
#include <deque>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Engine {
namespace {
Lifecycle* current = nullptr;
constexpr std::uint32_t kNoSlot = ~0u;
}  // namespace

Lifecycle::Lifecycle() {
    current = this;
    for (auto& l : lists_) l.reserve(256);
    pendingStart_.reserve(256);
    destroyQueue_.reserve(64);
    destroying_.reserve(64);
}

Lifecycle::~Lifecycle() {
    if (current == this) current = nullptr;
}

Lifecycle* Lifecycle::Current() {
    return current;
}

void Lifecycle::Register(Component& c) {
    for (int i = 0; i < kListCount; ++i) {
        if ((c.callbacks_ & kListMask[i]) && c.slots_[i] == kNoSlot) {
            c.slots_[i] = static_cast<std::uint32_t>(lists_[i].size());
            lists_[i].push_back(&c);
        }
    }
}

void Lifecycle::Unregister(Component& c) {
    for (int i = 0; i < kListCount; ++i) {
        if (c.slots_[i] != kNoSlot) {
            lists_[i][c.slots_[i]] = nullptr;
            c.slots_[i] = kNoSlot;
            dirty_[i] = true;
        }
    }
}

void Lifecycle::Forget(Component& c) {
    Unregister(c);
    if (c.startQueued_) {
        std::replace(pendingStart_.begin(), pendingStart_.end(), &c, static_cast<Component*>(nullptr));
        c.startQueued_ = false;
    }
}

void Lifecycle::Compact(List list) {
    auto& v = lists_[list];
    std::size_t out = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i]) continue;
        v[i]->slots_[list] = static_cast<std::uint32_t>(out);
        v[out++] = v[i];
    }
    v.resize(out);
    dirty_[list] = false;
}

template <typename Fn>
void Lifecycle::RunList(List list, Fn&& call) {
    if (dirty_[list] && iterating_[list] == 0) Compact(list);
    ++iterating_[list];
    // Components registered during the walk are appended past `count` and run from the next frame.
    const std::size_t count = lists_[list].size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = lists_[list][i];
        if (c) call(*c);
    }
    --iterating_[list];
}

void Lifecycle::SetActiveAndEnabled(Component& c, bool on) {
    if (c.activeAndEnabled_ == on) return;
    c.activeAndEnabled_ = on;
    Lifecycle* lc = current;
    if (on) {
        if (lc) {
            lc->Register(c);
            if (!c.started_ && !c.startQueued_) {
                c.startQueued_ = true;
                lc->pendingStart_.push_back(&c);
            }
        }
        c.OnEnable();
    } else {
        c.OnDisable();
        if (lc) {
            lc->Unregister(c);
            if (lc->onOwnerStopped) lc->onOwnerStopped(&c);
        }
    }
}

void Lifecycle::Wake(Component& c) {
    if (!c.awakened_) {
        c.awakened_ = true;
        c.Awake();
    }
    // Awake may have deactivated the object or disabled the component.
    if (c.enabled_ && c.gameObject_ && c.gameObject_->activeInHierarchy_) SetActiveAndEnabled(c, true);
}

void Lifecycle::MarkActivity(GameObject& node, std::vector<Weak<GameObject>>& changed) {
    bool should = node.activeSelf_ && !node.IsDestroyPending() &&
                  (node.parent() ? node.parent()->activeInHierarchy_ : (node.scene_ && node.scene_->loaded_));
    if (should != node.activeInHierarchy_) {
        node.activeInHierarchy_ = should;
        changed.emplace_back(&node);
    }
    for (auto& child : node.children_) MarkActivity(*child, changed);
}

void Lifecycle::DispatchActivity(const std::vector<Weak<GameObject>>& changed) {
    for (const auto& weak : changed) {
        GameObject* node = weak.Get();
        if (!node) continue;
        // The flag as it stands now: an earlier callback may have switched it again.
        bool active = node->activeInHierarchy_;
        // Index loop: callbacks may add components to this very object.
        for (std::size_t i = 0; i < node->components_.size(); ++i) {
            Component& c = *node->components_[i];
            if (active)
                Wake(c);
            else
                SetActiveAndEnabled(c, false);
        }
        if (!active && current && current->onOwnerStopped) current->onOwnerStopped(node);
    }
}

void Lifecycle::RefreshActivity(GameObject& root) {
    // Callbacks may switch other objects on or off, so each nesting depth gets a list of its own; the
    // lists are kept (a deque: growing it leaves the outer lists where they are), and switching objects on
    // and off allocates nothing once they have grown.
    static std::deque<std::vector<Weak<GameObject>>> lists;
    static std::size_t depth = 0;
    if (lists.size() <= depth) lists.resize(depth + 1);
    std::vector<Weak<GameObject>>& changed = lists[depth];
    struct Nest {
        std::vector<Weak<GameObject>>& list;
        ~Nest() {
            list.clear();
            --depth;
        }
    } nest{changed};
    ++depth;
    // Flags first for the whole tree, callbacks after: an Awake sees every object of the tree as active.
    MarkActivity(root, changed);
    if (!changed.empty()) DispatchActivity(changed);
}

void Lifecycle::RunPendingStarts() {
    // Starts may enable further components; they join this same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c) continue;
        c->startQueued_ = false;
        if (c->activeAndEnabled_ && !c->started_) {
            c->started_ = true;
            c->Start();
        }
    }
    pendingStart_.clear();
}

void Lifecycle::RunFixedUpdate() {
    RunList(kFixedList, [](Component& c) { c.FixedUpdate(); });
}
void Lifecycle::RunUpdate() {
    RunList(kUpdateList, [](Component& c) { c.Update(); });
}
void Lifecycle::RunLateUpdate() {
    RunList(kLateList, [](Component& c) { c.LateUpdate(); });
}
void Lifecycle::DeliverFocus(bool hasFocus) {
    RunList(kFocusList, [hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); });
}

std::size_t Lifecycle::UpdateCount() const {
    return static_cast<std::size_t>(std::count_if(lists_[kUpdateList].begin(), lists_[kUpdateList].end(),
                                                  [](Component* c) { return c != nullptr; }));
}

void Lifecycle::QueueDestroy(Object* object) {
    if (!object || object->IsDestroyPending()) return;
    object->MarkDestroyPending();
    destroyQueue_.emplace_back(object);
}

void Lifecycle::RunDestruction() {
    // OnDestroy may destroy more; keep going until the queue stays empty.
    while (!destroyQueue_.empty()) {
        destroying_.swap(destroyQueue_);
        for (auto& weak : destroying_) {
            Object* o = weak.Get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyTreeNow(*go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(*c);
        }
        destroying_.clear();
    }
}

void Lifecycle::CallOnDestroy(GameObject& node) {
    for (std::size_t i = 0; i < node.components().size(); ++i) {
        Component* c = node.components()[i].get();
        if (c->awakened_) {
            c->awakened_ = false;  // once
            c->OnDestroy();
        }
    }
    for (std::size_t i = 0; i < node.childCount(); ++i) CallOnDestroy(*node.GetChild(i));
}

void Lifecycle::DestroyTreeNow(GameObject& object) {
    object.MarkDestroyPending();
    RefreshActivity(object);  // disables the whole tree
    CallOnDestroy(object);
    std::unique_ptr<GameObject> owned = object.Detach();
    // `owned` frees the tree here; a detached root is owned by its creator and is only disabled.
}

void Lifecycle::DestroyComponentNow(Component& component) {
    SetActiveAndEnabled(component, false);
    if (component.awakened_) {
        component.awakened_ = false;
        component.OnDestroy();
    }
    if (current) current->Forget(component);
    GameObject* go = component.gameObject_;
    if (!go) return;
    auto& list = go->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &component) {
            list.erase(it);
            break;
        }
    }
}

}  // namespace Engine
