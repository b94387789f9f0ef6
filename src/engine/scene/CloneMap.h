#pragma once

#include <unordered_map>

#include "engine/scene/Object.h"

namespace Engine {

// Original object -> its copy, for one instantiation of a tree. References that point outside the copied
// tree stay as they are.
class CloneMap {
public:
    void Add(const Object* original, Object* copy) { map_[original] = copy; }

    template <typename T>
    T* Map(T* original) const {
        if (!original) return nullptr;
        auto it = map_.find(static_cast<const Object*>(original));
        return it == map_.end() ? original : static_cast<T*>(it->second);
    }
    template <typename T>
    void Remap(T*& ref) const {
        ref = Map(ref);
    }
    template <typename T>
    void Remap(Weak<T>& ref) const {
        ref = Weak<T>(Map(ref.Get()));
    }
    template <typename Container>
    void RemapAll(Container& refs) const {
        for (auto& r : refs) Remap(r);
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

}  // namespace Engine
