#pragma once

namespace Engine::detail {

// A component's pointer to its record inside the physics world. Copies start unlinked: a copied component
// registers on its own when it is enabled.
template <typename T>
class WorldLink {
public:
    WorldLink() = default;
    WorldLink(const WorldLink&) {}
    WorldLink& operator=(const WorldLink&) { return *this; }

    T* Get() const { return node_; }
    void Set(T* node) { node_ = node; }

private:
    T* node_ = nullptr;
};

}  // namespace Engine::detail
