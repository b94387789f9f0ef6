// The game's own screens drawn in a real OpenGL context: the shop panel and a window made with the
// game's button and label style, saved as a picture and checked for content.
#include <filesystem>
#include <set>
#include <tuple>

#include "../engine/render/UiRenderFixture.h"
#include "ShopContent.h"
#include "UI/HyperCasualButton.h"
#include "UI/UIWindow.h"
#include "UI/Windows/SettingsWindow.h"
#include "UiStyle.h"
#include "support/TestSupport.h"

using namespace UiRenderTesting;
namespace fs = std::filesystem;

namespace {

class UiContentRender : public UiRenderOpenGL {
protected:
    // Where the picture goes: next to the test's data when asked, else a temporary folder.
    fs::path ShotPath(const char* name) const {
        const char* dir = std::getenv("TUMBLEBOT_SHOT_DIR");
        return (dir ? fs::path(dir) : fs::path(temp_.Path())) / name;
    }
    // Distinct colours on a coarse grid of the last drawn frame.
    std::size_t Colours(const Rect& r) const {
        std::set<std::tuple<int, int, int>> colours;
        for (float y = r.y; y < r.y + r.height; y += 6.f)
            for (float x = r.x; x < r.x + r.width; x += 6.f) {
                const Rgb c = At(x, y);
                colours.insert({c.r / 8, c.g / 8, c.b / 8});
            }
        return colours.size();
    }
    std::size_t Count(const Rect& r, Rgb want, int tolerance) const {
        std::size_t n = 0;
        for (float y = r.y; y < r.y + r.height; y += 1.f)
            for (float x = r.x; x < r.x + r.width; x += 1.f) n += Near(At(x, y), want, tolerance);
        return n;
    }
    TestSupport::TempDir temp_;
};

TEST_F(UiContentRender, ShopPanelAndAStyledWindowDrawWithButtonsAndRichText) {
    UiRenderer ui;
    ASSERT_TRUE(ui.ready());
    using namespace Content::UiStyle;

    GameObject* shop = scene_->AddRootObject(Content::BuildShopCanvas().root);
    // A window over the shop: a panel with a bold title, rich text and two buttons. A settings window, as
    // the shop shows only under the windows of the grid phase.
    auto* window = AddWindow<Vorplex::SettingsWindow>(canvas_->gameObject(), "TestWindow");
    canvas_->sortingOrder = 10;
    GameObject* base = WindowBase(window)->gameObject();
    Image* panel = AddImage(base, "Panel", "Panel", Palette::Panel, {860.f, 700.f}, {0.f, 420.f});
    AddLabel(panel->gameObject(), "Title", "SETTINGS", 90.f, Palette::Ink, {760.f, 120.f}, {0.f, 240.f});
    Text* rich = AddLabel(panel->gameObject(), "Rich", "No <b>body</b> found. <color=#E53935>Red</color>",
                          64.f, Palette::Ink, {760.f, 110.f}, {0.f, 90.f}, false);
    auto* green =
        AddButton(panel->gameObject(), "OkButton", "OK", Palette::Green, {320.f, 150.f}, {-190.f, -170.f});
    AddButton(panel->gameObject(), "CancelButton", "NO", Palette::Pink, {320.f, 150.f}, {190.f, -170.f});
    window->closeOnStart = false;
    window->OpenNow();

    // Two frames: the menus start and spread their pages over the viewport's width.
    for (int i = 0; i < 2; ++i) runtime_.Frame(1.f / 60.f);
    for (Canvas* c : {shop->GetComponent<Canvas>(), canvas_}) c->LayoutNow();
    Draw(ui);
    Save(ShotPath("ui-content.png").c_str());

    const Rect all{0.f, 0.f, float(kWidth), float(kHeight)};
    EXPECT_GT(Colours(all), 25u) << "not blank and not flat";

    const Rect shopRect = shop->GetComponentInChildren<Image>()->rectTransform()->ScreenRect();
    EXPECT_TRUE(Shows(At(shopRect.x + 12.f, shopRect.y + 40.f), Bytes(Palette::Panel), 8)) << "shop panel";
    EXPECT_GT(Count({0.f, 0.f, float(kWidth), shopRect.y + shopRect.height}, Bytes(Palette::Blue), 10), 2000u)
        << "the four blue tabs";

    const Rect button = green->baseRect->ScreenRect();
    EXPECT_TRUE(Shows(At(button.x + 20.f, button.center().y), Bytes(Palette::Green), 8)) << "button face";
    EXPECT_GT(Count(button, {255, 255, 255}, 30), 40u) << "white label on the button";

    // The red run of the rich text is drawn in its own colour; the rest is ink.
    const Rect richRect = rich->rectTransform()->ScreenRect();
    EXPECT_GT(Count(richRect, {229, 57, 53}, 40), 20u);
    EXPECT_GT(Count(richRect, Bytes(Palette::Ink), 40), 60u);
}

}  // namespace
