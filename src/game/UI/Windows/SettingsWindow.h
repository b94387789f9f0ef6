#pragma once

#include <string>

#include "UI/SettingsCasualButton.h"
#include "UI/UIWindow.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/scene/Object.h"

namespace Engine {
class Text;
}

namespace Vorplex {

// The sound and vibration switches, and the graphics quality. The window keeps no state of its own: the
// assembling state toggles the services on the button events and then tells the window which picture
// each icon shows. The graphics quality is a preference of this machine, not of the player's progress:
// the window steps it through auto, low and high itself, stores it and hands it to the renderer.
class SettingsWindow : public UIWindow {
    ENGINE_COMPONENT(SettingsWindow)

    // One picture of a toggle's icon. Our sprites are shapes the renderer fills with the image's colour,
    // so the picture is the shape, its colour and the caption drawn on it.
    struct IconLook {
        std::string sprite;
        Engine::Color color{1.f, 1.f, 1.f, 1.f};
        std::string caption;
    };

    Engine::Weak<HyperCasualButton> closeButton;
    Engine::Weak<SettingsCasualButton> soundsButton;
    Engine::Weak<SettingsCasualButton> vibroButton;
    Engine::Weak<SettingsCasualButton> graphicsButton;
    IconLook soundsOn;
    IconLook soundsOff;
    IconLook vibroOn;
    IconLook vibroOff;
    // The graphics badge for auto, low and high.
    IconLook graphicsAuto;
    IconLook graphicsLow;
    IconLook graphicsHigh;
    // Optional captions on the icons, set to the shown look's caption.
    Engine::Weak<Engine::Text> soundsIconCaption;
    Engine::Weak<Engine::Text> vibroIconCaption;
    Engine::Weak<Engine::Text> graphicsIconCaption;

    Engine::Event<> OnCloseButtonClicked;
    Engine::Event<> OnVibroButtonClicked;
    Engine::Event<> OnSoundButtonClicked;

    void DisplaySoundsOn();
    void DisplaySoundsOff();
    void DisplayVibroOn();
    void DisplayVibroOff();
    // Shows the stored graphics quality.
    void DisplayGraphics();

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Awake() override;
    void SignEvents() override;
    void RemoveEvents() override;

private:
    static void Display(SettingsCasualButton* button, Engine::Text* caption, const IconLook& look);
    void OnCloseButtonClick();
    void OnGraphicsButtonClick();

    Engine::EventToken closeToken = 0;
    Engine::EventToken vibroToken = 0;
    Engine::EventToken soundToken = 0;
    Engine::EventToken graphicsToken = 0;
};

}  // namespace Vorplex
