/*
 * Turns the engine's per-frame Update callback into an event, so classes that are not components
 * can also run code each frame by listening to OnUpdate.
 */
#pragma once

#include "Services/UpdateProvider/IUpdateProvider.h"
#include "engine/scene/Component.h"

namespace Vorplex {

class UpdateProvider : public Engine::Component, public IUpdateProvider {
    ENGINE_COMPONENT(UpdateProvider)

    UpdateProvider() { UseCallbacks(Engine::kUpdate); }
    Engine::Event<>& OnUpdate() override { return onUpdate; }

protected:
    void Update() override { onUpdate.Raise(); }

private:
    Engine::Event<> onUpdate;
};

}  // namespace Vorplex
