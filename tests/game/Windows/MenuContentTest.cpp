// The user-interface template as the game copies it: the main menu and the settings window in their
// places on the root, with their buttons found by name and laid out clear of the shop panel.
#include <memory>

#include "ContentData.h"
#include "FakeInputController.h"
#include "ShopContent.h"
#include "UI/UI.h"
#include "UiContent.h"
#include "WindowsFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace Engine;

namespace {

class MainMenuContentTest : public WindowsTesting::WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        templ = Content::BuildUiTemplate(Content::ContentData{});
        // A root of the scene, as the factory puts it: its canvas is then the screen.
        copy = Instantiate(*templ);
        ui = copy->GetComponent<Vorplex::UI>();
        // The windows' first frame, where they close themselves, comes before any state opens one.
        Idle(0.05f);
    }
    template <class T>
    T* Named(const char* path) const {
        GameObject* object = copy->Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->GetComponent<T>() : nullptr;
    }

    std::unique_ptr<GameObject> templ;
    GameObject* copy = nullptr;
    Vorplex::UI* ui = nullptr;
};

TEST_F(MainMenuContentTest, TheRootHoldsTheTypedWindowsWithTheirNamedParts) {
    ASSERT_NE(ui, nullptr);
    Vorplex::MainMenu* menu = ui->MainMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, Named<Vorplex::MainMenu>("Content/MainMenu"));
    EXPECT_EQ(menu->StartButton(), Named<Vorplex::HyperCasualButton>("Content/MainMenu/Base/StartButton"));
    EXPECT_EQ(menu->settingsButton.Get(),
              Named<Vorplex::HyperCasualButton>("Content/MainMenu/Base/settingsButton"));
    EXPECT_EQ(menu->InfoPopup(), Named<Vorplex::InfoPopup>("Content/MainMenu/Base/InfoPopup"));

    Vorplex::SettingsWindow* settings = ui->SettingsWindow();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings, Named<Vorplex::SettingsWindow>("Content/SettingsWindow"));
    const char* panel = "Content/SettingsWindow/Base/Panel/";
    EXPECT_EQ(settings->closeButton.Get(),
              Named<Vorplex::HyperCasualButton>((std::string(panel) + "closeButton").c_str()));
    EXPECT_EQ(settings->soundsButton.Get(),
              Named<Vorplex::SettingsCasualButton>((std::string(panel) + "soundsButton").c_str()));
    EXPECT_EQ(settings->vibroButton.Get(),
              Named<Vorplex::SettingsCasualButton>((std::string(panel) + "vibroButton").c_str()));
    for (const Vorplex::SettingsCasualButton* toggle :
         {settings->soundsButton.Get(), settings->vibroButton.Get()})
        ASSERT_NE(toggle->IconField(), nullptr);

    // Both start closed; the states open them.
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_FALSE(settings->IsOpen());
}

TEST_F(MainMenuContentTest, MenuButtonsSitOnScreenAndClearOfTheShopPanel) {
    ui->ShowMainMenu();
    Idle(0.4f);
    Vorplex::MainMenu* menu = ui->MainMenu();
    const Rect screen{0.f, 0.f, 1080.f, 1920.f};
    const Rect start = menu->StartButton()->baseRect->ScreenRect();
    EXPECT_GE(start.y, Content::ShopLayout::PanelHeight) << "above the shop panel";
    EXPECT_LE(start.y, Content::ShopLayout::PanelHeight + 100.f) << "just above it";
    EXPECT_NEAR(start.center().x, 540.f, 0.5f);
    const Rect gear = menu->settingsButton->baseRect->ScreenRect();
    EXPECT_GT(gear.x, 540.f);
    EXPECT_GT(gear.y, 1500.f);
    for (const Rect& r : {start, gear}) {
        EXPECT_TRUE(screen.Contains(r.position()));
        EXPECT_TRUE(screen.Contains({r.xMax(), r.yMax()}));
    }
    // A press on either reaches its button, not something in front of it.
    std::vector<GameObject*> hits;
    for (const Vorplex::HyperCasualButton* b : {menu->StartButton(), menu->settingsButton.Get()}) {
        hits.clear();
        EventSystem::Current()->RaycastAll(b->baseRect->ScreenRect().center(), hits);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(EventSystem::FindHandler(hits.front(), kPointerDown), b);
    }
}

TEST_F(MainMenuContentTest, ConstructHandsTheInputServiceToThePopupWhichAnyPressDismisses) {
    WindowsTesting::FakeInputController input;
    ui->Construct(nullptr, nullptr, nullptr, &input, nullptr);
    ui->ShowMainMenu();
    Idle(0.1f);
    Vorplex::InfoPopup* popup = ui->MainMenu()->InfoPopup();
    popup->Show("No <b>body</b> found.");
    Idle(0.4f);
    ASSERT_FLOAT_EQ(popup->transform()->localScale().x, 1.f);

    input.downOnScene = true;
    Idle(1.f / 60.f);
    input.Clear();
    Idle(0.4f);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

}  // namespace
