#pragma once

#include <cstddef>
#include <vector>

#include "UI/UIWindow.h"

namespace Vorplex {

// A window whose content is split into groups (child objects with a canvas group each), one shown at a
// time; the index of a group is its place in `groups`.
class UIWindowGroups : public UIWindow {
    ENGINE_COMPONENT(UIWindowGroups)

    std::vector<Engine::Weak<Engine::CanvasGroup>> groups;

    // Cross-fades to the group over `time` seconds of game time.
    void ShowGroup(std::size_t index, float time);
    // At once.
    void ShowGroup(std::size_t index);

    void RemapReferences(const Engine::CloneMap& map) override;
};

}  // namespace Vorplex
