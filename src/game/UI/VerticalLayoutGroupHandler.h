#pragma once

#include "engine/core/Event.h"
#include "engine/ui/LayoutGroup.h"

namespace Vorplex {

// A vertical layout group that tells listeners when it has placed its children.
class VerticalLayoutGroupHandler : public Engine::VerticalLayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroupHandler)

    VerticalLayoutGroupHandler() { Relay(); }
    VerticalLayoutGroupHandler(const VerticalLayoutGroupHandler& other) : Engine::VerticalLayoutGroup(other) {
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
