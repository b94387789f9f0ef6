#pragma once

#include <memory>

namespace Engine {

// Base of everything that lives in the scene graph (game objects and components). Each object has a
// handle that turns to none when the object is destroyed; Weak<T> and the tween and routine owners use it.
// Copying an object (for templates) gives the copy a handle of its own.
class Object {
public:
    Object() : handle_(std::make_shared<Object*>(this)) {}
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { *handle_ = nullptr; }

    using Handle = std::shared_ptr<Object* const>;
    Handle GetHandle() const { return handle_; }

    // Set by Destroy(); the object itself goes at the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

protected:
    void MarkDestroyPending() { destroyPending_ = true; }
    friend class Lifecycle;

private:
    std::shared_ptr<Object*> handle_;
    bool destroyPending_ = false;
};

// A reference that reads as none once its object has been destroyed.
template <typename T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* object) : ptr_(object) {
        if (object) handle_ = static_cast<const Object*>(object)->GetHandle();
    }

    T* Get() const { return (handle_ && *handle_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Weak& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    void Reset() {
        ptr_ = nullptr;
        handle_.reset();
    }
    // True when this once pointed at an object that is now destroyed.
    bool IsExpired() const { return handle_ && !*handle_; }

private:
    T* ptr_ = nullptr;
    Object::Handle handle_;
};

}  // namespace Engine
