#pragma once

#include "engine/core/Event.h"
#include "engine/ui/LayoutGroup.h"

namespace Vorplex {

// A horizontal layout group that tells listeners when it has placed its children.
class HorizontalLayoutGroupHandler : public Engine::HorizontalLayoutGroup {
    ENGINE_COMPONENT(HorizontalLayoutGroupHandler)

    HorizontalLayoutGroupHandler() { Relay(); }
    HorizontalLayoutGroupHandler(const HorizontalLayoutGroupHandler& other)
        : Engine::HorizontalLayoutGroup(other) {
        Relay();
    }

    // After each layout pass of the group.
    Engine::Event<> OnReady;

private:
    void Relay() {
        OnLayoutDone.Subscribe([this] { OnReady.Raise(); });
    }
};

}  // namespace Vorplex
