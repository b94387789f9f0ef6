#pragma once

#include <span>
#include <vector>

namespace Engine {

// A component's place in its render list. Copies (templates) start out of the list.
struct RenderListSlot {
    int index = -1;
    RenderListSlot() = default;
    RenderListSlot(const RenderListSlot&) {}
    RenderListSlot& operator=(const RenderListSlot&) { return *this; }
};

// The enabled renderers of one kind. Renderers add themselves on enable and leave on disable, so drawing
// never walks the scene graph. Removal swaps the last one in: order is not kept.
// T gives access to its slot with `RenderListSlot& RenderSlot()`.
template <typename T>
class RenderList {
public:
    static void Add(T* item) {
        RenderListSlot& slot = item->RenderSlot();
        if (slot.index >= 0) return;
        auto& items = Items();
        slot.index = static_cast<int>(items.size());
        items.push_back(item);
    }

    static void Remove(T* item) {
        RenderListSlot& slot = item->RenderSlot();
        if (slot.index < 0) return;
        auto& items = Items();
        T* last = items.back();
        items[static_cast<std::size_t>(slot.index)] = last;
        last->RenderSlot().index = slot.index;
        items.pop_back();
        slot.index = -1;
    }

    static std::span<T* const> All() { return Items(); }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items = [] {
            std::vector<T*> v;
            v.reserve(256);
            return v;
        }();
        return items;
    }
};

}  // namespace Engine
