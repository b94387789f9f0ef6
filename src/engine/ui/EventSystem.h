#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace Engine {

class GameObject;

// The scene's user-interface event system: the one that is enabled last is current. While disabled, the
// user interface receives no pointer events.
class EventSystem : public Component {
    ENGINE_COMPONENT(EventSystem)

    static EventSystem* Current();

    // The user-interface elements under a screen point (pixels, origin bottom-left), topmost first,
    // appended to `hits`. Works whether or not the event system is enabled. The canvas hit test comes
    // with the UI toolkit; until then nothing is ever hit.
    void RaycastAll(Vector2 screenPoint, std::vector<GameObject*>& hits) const;
    // Whether any user-interface element lies under the screen point.
    bool IsPointerOverUI(Vector2 screenPoint) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
