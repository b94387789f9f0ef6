#pragma once

#include <functional>
#include <string_view>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class Transform;
class WorldText;
}  // namespace Engine

namespace Vorplex {

// The best-distance flag on the course: a pole with a cloth and the distance above it.
class NewRecordFlag : public Engine::Component {
    ENGINE_COMPONENT(NewRecordFlag)

    static constexpr float PopupScale = 1.1f;
    static constexpr float PopupStepSeconds = 0.15f;

    // Set in the template: the visible flag (an object under the flag's own) and its text.
    Engine::Transform* flagModel = nullptr;
    Engine::Weak<Engine::WorldText> textField;

    Engine::Vector3 FlagPosition() const;
    void SetText(std::string_view text);
    // From nothing to a little over full size and back to it, then onComplete; a new pop-up replaces one
    // still running (whose onComplete is then never called).
    void PlayPopupAnimation(std::function<void()> onComplete);

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void OnDestroy() override;
};

}  // namespace Vorplex
