#pragma once

#include "UI/HyperCasualButton.h"
#include "engine/scene/CloneMap.h"
#include "engine/ui/Image.h"

namespace Vorplex {

// A button with an icon the settings window swaps between an "on" and an "off" picture.
class SettingsCasualButton : public HyperCasualButton {
    ENGINE_COMPONENT(SettingsCasualButton)

    Engine::Image* IconField() const { return iconField.Get(); }
    void SetIconField(Engine::Image* image) { iconField = image; }

    void RemapReferences(const Engine::CloneMap& map) override {
        HyperCasualButton::RemapReferences(map);
        map.Remap(iconField);
    }

private:
    Engine::Weak<Engine::Image> iconField;
};

}  // namespace Vorplex
