// The sound switch as the progress record keeps it decides what is heard from start-up on: a stored
// "off" (a new player's too) keeps the game silent until switched on, a stored "on" is heard at once.
#include <gtest/gtest.h>

#include <cmath>

#include "Infrastructure/ServicesLocator.h"
#include "Services/SoundManager/ISoundManager.h"
#include "Services/SoundManager/SoundManager.h"
#include "Services/UIFactory/IUIFactory.h"
#include "UI/HyperCasualButton.h"
#include "UI/UI.h"
#include "UI/Windows/MainMenu.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "support/TestSupport.h"

using namespace TestSupport;

namespace {

Vorplex::ISoundManager* Sound() {
    return Vorplex::ServicesLocator::Instance()->GetService<Vorplex::ISoundManager>();
}

int Playing() {
    return Engine::AudioSystem::Current()->Mixer().PlayingCount();
}

// A finger on the main menu's settings button, as a player taps it.
void TapSettings(App::GameSession& game) {
    Vorplex::UI* ui = Vorplex::ServicesLocator::Instance()->GetService<Vorplex::IUIFactory>()->UI();
    const Engine::Rect r = ui->MainMenu()->settingsButton->baseRect->ScreenRectTopLeft(960.f);
    App::ScriptEvent e;
    e.x = r.x + r.width * 0.5f;
    e.y = r.y + r.height * 0.5f;
    e.kind = App::ScriptEvent::Kind::PointerDown;
    game.Apply(e);
    game.Frame();
    e.kind = App::ScriptEvent::Kind::PointerUp;
    game.Apply(e);
    game.Frame();
}

struct StoredSwitch {
    const char* name;
    // None: a new player, no save yet.
    int stored;
};

void PrintTo(const StoredSwitch& c, std::ostream* os) {
    *os << c.name;
}

class SoundStartup : public ::testing::TestWithParam<StoredSwitch> {};

TEST_P(SoundStartup, TheStoredSwitchIsWhatIsHeardFromTheStart) {
    const StoredSwitch& c = GetParam();
    TempDir dir;
    if (c.stored >= 0) {
        auto first = StartGame(dir.Path());
        first->Frames(180);
        if (Sound()->IsSoundEnabled() != (c.stored == 1)) Sound()->ToggleSounds();
        first->Quit();
    }
    const bool on = c.stored == 1;
    auto game = StartGame(dir.Path());
    game->Frames(180);
    EXPECT_EQ(Sound()->IsSoundEnabled(), on);
    auto* manager = dynamic_cast<Vorplex::SoundManager*>(Sound());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject()->activeInHierarchy(), on) << "the object follows the stored switch";

    TapSettings(*game);
    EXPECT_EQ(Playing(), on ? 1 : 0) << "the tap's click";
    Sound()->PlayCue(Vorplex::SoundCue::Launch);
    EXPECT_EQ(Playing(), on ? 2 : 0);

    // Switched on in the settings, the same game is heard.
    if (!on) {
        Sound()->ToggleSounds();
        game->Frames(2);
        Sound()->PlayCue(Vorplex::SoundCue::Launch);
        EXPECT_EQ(Playing(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, SoundStartup,
                         ::testing::Values(StoredSwitch{"ANewPlayerStartsSilent", -1},
                                           StoredSwitch{"AStoredOffIsSilent", 0},
                                           StoredSwitch{"AStoredOnIsHeard", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
