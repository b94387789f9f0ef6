#pragma once

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/scene/Object.h"

namespace Engine {

class GameObject;
class Transform;
class CloneMap;

// The callbacks a component opts in to. Components only receive the per-frame calls they ask for, so
// idle objects cost nothing per frame.
enum Callbacks : std::uint32_t {
    kNoCallbacks = 0,
    kUpdate = 1u << 0,
    kLateUpdate = 1u << 1,
    kFixedUpdate = 1u << 2,
    kFocus = 1u << 3,
};

// Behaviour attached to a game object. Lifecycle: Awake when the object first becomes active in a loaded
// scene; OnEnable/OnDisable as the component becomes active-and-enabled or stops being so; Start once,
// before its first update; Update, LateUpdate, FixedUpdate and OnApplicationFocus for the opted-in
// callbacks; OnDestroy when it is destroyed after having been awake.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return activeAndEnabled_; }

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    // A deep copy for templates. Components declare it with ENGINE_COMPONENT(Type).
    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    virtual const char* TypeName() const = 0;
    // After a tree is copied, references into the original tree are pointed at the copy's objects.
    virtual void RemapReferences(const CloneMap&) {}

protected:
    // Call in the constructor; the mask is copied with the component.
    void UseCallbacks(std::uint32_t mask) { callbacks_ = mask; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}

private:
    friend class GameObject;
    friend class Lifecycle;

    GameObject* gameObject_ = nullptr;
    std::uint32_t callbacks_ = kNoCallbacks;
    bool enabled_ = true;
    bool activeAndEnabled_ = false;
    bool awakened_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    // Positions in the lifecycle's callback lists, for O(1) removal.
    std::uint32_t slots_[4] = {~0u, ~0u, ~0u, ~0u};
};

}  // namespace Engine

// Declares the copy operation and the type name of a component; put it first in the class body
// (what follows it is public).
#define ENGINE_COMPONENT(Type)                                             \
public:                                                                    \
    std::unique_ptr<::Engine::Component> CloneComponent() const override { \
        return std::make_unique<Type>(*this);                              \
    }                                                                      \
    const char* TypeName() const override {                                \
        return #Type;                                                      \
    }

// The component lookups (GetComponent and friends) are defined with the game object; every user of a
// component gets them, so no file can end up calling one that was never made.
#include "engine/scene/GameObject.h"
