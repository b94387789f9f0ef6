/*
 * Builds, searches, copies and takes apart the object tree. Each object owns its components and
 * children, while the links upwards (a transform's parent, the scene) are plain pointers that have
 * to be kept in step with that ownership. Attaching sets those links first and calls the Lifecycle
 * last, because activity depends on them. Copying takes two passes, one that clones and records
 * each pair in a CloneMap and one that redirects references, and the finished copy joins a scene
 * only afterwards.
 */
#include "engine/scene/GameObject.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace Engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children first, then own components, so nothing outlives what it belongs to.
    children_.clear();
    components_.clear();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Only the object's own flag is set here; activeInHierarchy_ also depends on the parents and
    // the scene, so it is left to the Lifecycle.
    Lifecycle::RefreshActivity(*this);
}

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child) {
    if (!child) return nullptr;
    GameObject* raw = child.get();
    // The child must be detached already, as nothing here takes it out of a former parent's list.
    raw->transform_.parent_ = &transform_;
    children_.push_back(std::move(child));
    raw->SetSceneRecursive(scene_);
    Lifecycle::RefreshActivity(*raw);
    return raw;
}

// Each path part is matched against direct children only. For "A/B" the head is "A" and the rest
// "B"; if the first "A" has no "B", the search goes on to the next child called "A".
GameObject* GameObject::Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& child : children_) {
        if (child->name_ != head) continue;
        if (slash == std::string_view::npos) return child.get();
        if (GameObject* deeper = child->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

// Starts with the root's own name, which Find does not expect: "HUD/Score" is found from the root
// HUD as "Score".
std::string GameObject::Path() const {
    return parent() ? parent()->Path() + "/" + name_ : name_;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    // Refers to the component itself and not its slot in components_, so it stays valid if waking
    // it adds more components and the vector grows.
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    if (activeInHierarchy_) Lifecycle::Wake(c);
}

std::unique_ptr<GameObject> GameObject::Detach() {
    auto take = [this](std::vector<std::unique_ptr<GameObject>>& list) -> std::unique_ptr<GameObject> {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == this) {
                // Ownership is moved out before the erase, which would otherwise destroy this
                // object in the middle of its own method.
                auto self = std::move(*it);
                list.erase(it);
                return self;
            }
        }
        return nullptr;
    };
    std::unique_ptr<GameObject> self;
    // The parent is checked first because a nested object has a scene too but is not among its
    // roots. An object with neither yields null.
    if (transform_.parent_)
        self = take(transform_.parent_->owner_->children_);
    else if (scene_)
        self = take(scene_->roots_);
    // scene_ and the active state keep their old values here; AddChild sets the scene anew.
    transform_.parent_ = nullptr;
    return self;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

std::unique_ptr<GameObject> GameObject::CloneInto(CloneMap& map) const {
    auto copy = Create(name_);
    copy->tag_ = tag_;
    copy->layer_ = layer_;
    copy->activeSelf_ = activeSelf_;
    copy->transform_.localPosition_ = transform_.localPosition_;
    copy->transform_.localRotation_ = transform_.localRotation_;
    copy->transform_.localScale_ = transform_.localScale_;
    map.Add(this, copy.get());
    for (const auto& c : components_) {
        std::unique_ptr<Component> cc = c->CloneComponent();
        // A class that leaves out the macro inherits its base's CloneComponent, which copies only
        // the base part; comparing the dynamic types reveals that.
        if (typeid(*cc) != typeid(*c)) {
            Log::Error(std::string("Instantiate: component ") + typeid(*c).name() +
                       " does not declare its own copy (ENGINE_COMPONENT)");
        }
        // Linked by hand rather than through AttachComponent, so nothing is woken while the tree
        // is incomplete.
        cc->gameObject_ = copy.get();
        map.Add(c.get(), cc.get());
        copy->components_.push_back(std::move(cc));
    }
    for (const auto& child : children_) {
        auto childCopy = child->CloneInto(map);
        childCopy->transform_.parent_ = &copy->transform_;
        copy->children_.push_back(std::move(childCopy));
    }
    return copy;
}

namespace {
void RemapTree(GameObject& node, const CloneMap& map) {
    for (const auto& c : node.components()) c->RemapReferences(map);
    for (std::size_t i = 0; i < node.childCount(); ++i) RemapTree(*node.GetChild(i), map);
}
}  // namespace

std::unique_ptr<GameObject> GameObject::CloneTree() const {
    CloneMap map;
    auto copy = CloneInto(map);
    // Has to wait for the whole tree: a reference to a later sibling has no map entry until that
    // sibling is cloned, and would stay on the original.
    RemapTree(*copy, map);
    return copy;
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    auto copy = original.CloneTree();
    if (parent) return parent->gameObject()->AddChild(std::move(copy));
    SceneManager* sm = SceneManager::Current();
    Scene* scene = sm ? sm->GetActiveScene() : nullptr;
    if (!scene) {
        Log::Error("Instantiate: no active scene for '" + original.name() + "'");
        return nullptr;
    }
    // A template's root pose is its own world pose.
    return scene->AddRootObject(std::move(copy));
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    auto copy = original.CloneTree();
    GameObject* raw = copy.get();
    if (parent) {
        raw->transform().SetLocalPosition(parent->InverseTransformPoint(position));
        // Parent rotation times local rotation must give the wanted one: under a parent turned 30
        // degrees, 90 about the same axis becomes 60 locally. The scale stays the template's.
        raw->transform().SetLocalRotation((parent->rotation().Inverse() * rotation).Normalized());
        return parent->gameObject()->AddChild(std::move(copy));
    } else {
        SceneManager* sm = SceneManager::Current();
        Scene* scene = sm ? sm->GetActiveScene() : nullptr;
        if (!scene) {
            Log::Error("Instantiate: no active scene for '" + original.name() + "'");
            return nullptr;
        }
        // Pose before waking, so Awake sees where the object stands.
        raw->transform().SetLocalPosition(position);
        raw->transform().SetLocalRotation(rotation);
        return scene->AddRootObject(std::move(copy));
    }
}

void Destroy(GameObject* object) {
    // The object stays usable until the queue is worked off; without a current Lifecycle the call
    // does nothing.
    if (object && Lifecycle::Current()) Lifecycle::Current()->QueueDestroy(object);
}

void Destroy(Component* component) {
    if (component && Lifecycle::Current()) Lifecycle::Current()->QueueDestroy(component);
}

void DestroyImmediate(GameObject* object) {
    // Bypasses the queue, so treat pointers into this tree as dead once it returns.
    if (object) Lifecycle::DestroyTreeNow(*object);
}

}  // namespace Engine
