#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class Text;
}

namespace Vorplex {

class IInputController;

// A bubble with one line of text that scales in, and shrinks away at the next press anywhere.
class InfoPopup : public Engine::Component {
    ENGINE_COMPONENT(InfoPopup)

    InfoPopup();

    Engine::Weak<Engine::Text> text;

    void Construct(IInputController* inputController_);
    void Show();
    void Show(const std::string& message);
    void Hide();
    void HideNow();

    void RemapReferences(const Engine::CloneMap& map) override;

    static constexpr float kScaleTime = 0.3f;

protected:
    void Start() override;
    void Update() override;

private:
    IInputController* inputController = nullptr;
};

}  // namespace Vorplex
