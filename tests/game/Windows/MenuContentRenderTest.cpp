// The main menu over the shop panel, with the reason popup showing, and then the settings window, drawn
// in a real OpenGL context and checked for their colours where the parts should be.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "../../engine/render/UiRenderFixture.h"
#include "ContentData.h"
#include "ShopContent.h"
#include "UI/UI.h"
#include "UiContent.h"
#include "UiStyle.h"
#include "support/TestSupport.h"

using namespace UiRenderTesting;
namespace fs = std::filesystem;
using Content::UiStyle::Palette::Green;
using Content::UiStyle::Palette::Inactive;
using Content::UiStyle::Palette::Ink;
using Content::UiStyle::Palette::Red;
using Content::UiStyle::Palette::White;

namespace {

// Puts the shop canvas and a copy of the interface template into one scene, advances it by fixed
// frames, then draws and reads pixels back. Expected positions come from the laid-out rectangles
// of the live widgets, so a check follows its button if the layout moves.
class MainMenuRender : public UiRenderOpenGL {
protected:
    void SetUp() override {
        UiRenderOpenGL::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so without
        // this check the lines below would run without a working scene or context.
        if (IsSkipped() || HasFatalFailure()) return;
        shop = scene_->AddRootObject(Content::BuildShopCanvas().root);
        // The template stays owned by the fixture; the tests act on the copy instantiated from it.
        templ = Content::BuildUiTemplate(Content::ContentData{});
        ui = Instantiate(*templ)->GetComponent<Vorplex::UI>();
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime_.Frame(1.f / 60.f);
    }
    void DrawAll(UiRenderer& renderer, const char* shot) {
        // Both canvases are laid out just before drawing, so the rectangles the tests read
        // afterwards match the pixels on screen.
        for (Canvas* c : {shop->GetComponent<Canvas>(), ui->Canvas()}) c->LayoutNow();
        Draw(renderer);
        Save(ShotPath(shot).c_str());
    }
    fs::path ShotPath(const char* name) const {
        const char* dir = std::getenv("TUMBLEBOT_SHOT_DIR");
        // Pictures go to the directory named by the environment variable when it is set, which
        // lets someone look at them after a run; otherwise to the fixture's temporary directory.
        return (dir ? fs::path(dir) : fs::path(temp.Path())) / name;
    }
    // Samples at one-pixel steps from the rectangle's lower corner, excluding the far edges, and
    // adds one for each match. A width of 10.5 gives 11 columns, at offsets 0 to 10.
    std::size_t Count(const Rect& r, Rgb want, int tolerance) const {
        std::size_t n = 0;
        for (float y = r.y; y < r.y + r.height; y += 1.f)
            for (float x = r.x; x < r.x + r.width; x += 1.f) n += Near(At(x, y), want, tolerance);
        return n;
    }
    static Rect Of(const Vorplex::HyperCasualButton* b) { return b->baseRect->ScreenRect(); }

    GameObject* shop = nullptr;
    std::unique_ptr<GameObject> templ;
    Vorplex::UI* ui = nullptr;
    TestSupport::TempDir temp;
};

TEST_F(MainMenuRender, StartSettingsAndTheReasonPopupShowOverTheShop) {
    UiRenderer renderer;
    ASSERT_TRUE(renderer.ready());
    ui->ShowMainMenu();
    Vorplex::MainMenu* menu = ui->MainMenu();
    menu->ActivateStartButton();
    // Half a second at 60 frames per second, for the opening to finish before the popup is shown.
    Frames(30);
    menu->InfoPopup()->Show("No <b>body</b> found.");
    Frames(30);
    DrawAll(renderer, "main-menu.png");

    const Rect start = Of(menu->StartButton());
    // Sampled near the left end at mid-height, where the plain face is expected and not the label.
    EXPECT_TRUE(Near(At(start.x + 30.f, start.center().y), Bytes(Green), 8)) << "green Start face";
    // Glyph pixels are counted over the whole button instead of probed at one point, so the check
    // does not depend on where each letter falls.
    EXPECT_GT(Count(start, {255, 255, 255}, 30), 200u) << "white START label";
    const Rect gear = Of(menu->settingsButton.Get());
    EXPECT_GT(Count(gear, Bytes(White), 8), 300u) << "white round face";
    EXPECT_GT(Count(gear, Bytes(Ink), 20), 300u) << "the dark cog";
    const Rect popup = menu->InfoPopup()->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_TRUE(Near(At(popup.x + 40.f, popup.center().y), Bytes(White), 8)) << "white bubble";
    EXPECT_GT(Count(popup, Bytes(Ink), 40), 300u) << "the reason in ink";
}

TEST_F(MainMenuRender, SettingsShadeThePanelAndShowTheTogglesStates) {
    UiRenderer renderer;
    ASSERT_TRUE(renderer.ready());
    ui->ShowSettingsWindow();
    Vorplex::SettingsWindow* settings = ui->SettingsWindow();
    // The two toggles are put in opposite states, so icons that were swapped or ignored their
    // state would fail one of the colour checks below.
    settings->DisplaySoundsOn();
    settings->DisplayVibroOff();
    Frames(30);
    DrawAll(renderer, "settings.png");

    // The shade darkens the sky in the corner.
    const Rgb corner = At(4.f, kHeight - 4.f);
    // The three channels together must drop by more than 120, about 40 each: a sky summing to 600
    // would have to read 479 or less.
    EXPECT_LT(corner.r + corner.g + corner.b, kSky.r + kSky.g + kSky.b - 120);
    const Rect sound = settings->soundsButton->IconField()->rectTransform()->ScreenRect();
    const Rect vibro = settings->vibroButton->IconField()->rectTransform()->ScreenRect();
    EXPECT_TRUE(Near(At(sound.x + 12.f, sound.center().y), Bytes(Green), 8)) << "sound ON";
    EXPECT_TRUE(Near(At(vibro.x + 12.f, vibro.center().y), Bytes(Inactive), 8)) << "vibration OFF";
    const Rect close = Of(settings->closeButton.Get());
    EXPECT_TRUE(Near(At(close.x + 12.f, close.center().y), Bytes(Red), 8)) << "red close button";
    EXPECT_GT(Count(close, {255, 255, 255}, 30), 30u) << "its white X";
}

}  // namespace
