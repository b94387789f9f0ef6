#pragma once

#include "engine/scene/Component.h"

namespace Engine {

// The scene's user-interface event system: the one that is enabled last is current. While disabled, the
// user interface receives no pointer events.
class EventSystem : public Component {
    ENGINE_COMPONENT(EventSystem)

    static EventSystem* Current();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
