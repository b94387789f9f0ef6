// The run's HUD as the game shows it, drawn in a real OpenGL context at a portrait and a landscape window
// size: each part shows its colours where it is laid out, and the screen below the HUD's top band stays
// clear for the robot.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "../../engine/render/UiRenderFixture.h"
#include "ContentData.h"
#include "UI/UI.h"
#include "UiContent.h"
#include "UiStyle.h"
#include "support/TestSupport.h"

using namespace UiRenderTesting;
namespace fs = std::filesystem;
namespace Palette = Content::UiStyle::Palette;

namespace {

// The name ends up in both the test's name and the screenshot's file name, so it must be unique
// and made of letters and digits.
struct Shape {
    const char* name;
    int width;
    int height;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Shape.
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

class HudRender : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        // A skip in SetUp also skips the test body, but TearDown still runs, so TearDown must not
        // count on the window or the UI existing.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        const Shape& shape = GetParam();
        width = shape.width;
        height = shape.height;
        std::string error;
        window = OpenHiddenWindow(width, height, 0, &error);  // no multisampling: exact edge pixels
        ASSERT_TRUE(window) << error;
        // Input state is global and outlives a fixture. It is reset here and again in TearDown,
        // and the size is set after the reset.
        Input::State().Reset();
        Input::State().SetScreenSize(width, height);
        // The builder adds nothing, so the scene holds only the UI copy made below.
        runtime.Scenes().RegisterScene("Run", [](Scene&) {});
        scene = runtime.Scenes().LoadScene("Run");
        templ = Content::BuildUiTemplate(Content::ContentData{});
        ui = Instantiate(*templ)->GetComponent<Vorplex::UI>();
        Frames(2);
    }
    void TearDown() override { Input::State().Reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(1.f / 60.f);
    }
    // Lays out, draws and reads the frame back into pixels. At, Count and Share look at that copy,
    // so a change to the HUD shows up in them only after another Draw.
    void Draw(UiRenderer& renderer, const std::string& shot) {
        ui->Canvas()->LayoutNow();
        glViewport(0, 0, width, height);
        // Dividing the bytes by 255 makes the cleared background read back as kSky, which the
        // clear-area check compares against.
        glClearColor(kSky.r / 255.f, kSky.g / 255.f, kSky.b / 255.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.Render(width, height);
        ReadFrame(width, height, pixels);
        // With the variable set the pictures go to that folder, otherwise to the fixture's own
        // temp directory.
        const char* dir = std::getenv("TUMBLEBOT_SHOT_DIR");
        SaveFrame(((dir ? fs::path(dir) : temp.Path()) / shot).string(), width, height, pixels);
    }
    // The point must lie inside the frame, as the index is used unchecked. Fractions are cut off:
    // (0.9, 1) in a frame 540 wide starts at byte (1 * 540 + 0) * 4 = 2160.
    Rgb At(float x, float y) const {
        const int ix = static_cast<int>(x), iy = static_cast<int>(y);
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(iy) * width + ix) * 4];
        return {p[0], p[1], p[2]};
    }
    std::size_t Count(const Rect& r, Rgb want, int tolerance) const {
        std::size_t n = 0;
        for (float y = r.y; y < r.yMax(); y += 1.f)
            for (float x = r.x; x < r.xMax(); x += 1.f) n += Shows(At(x, y), want, tolerance) ? 1 : 0;
        return n;
    }
    // The share of the rectangle's pixels in that colour.
    float Share(const Rect& r, Rgb want, int tolerance) const {
        // Walks the same steps as Count, so both see the same number of samples when the edges are
        // fractional. An empty rectangle gives 0 instead of a division by zero.
        std::size_t all = 0;
        for (float y = r.y; y < r.yMax(); y += 1.f)
            for (float x = r.x; x < r.xMax(); x += 1.f) ++all;
        return all ? static_cast<float>(Count(r, want, tolerance)) / static_cast<float>(all) : 0.f;
    }
    static Rect Of(const Component* c) { return c->GetComponent<RectTransform>()->ScreenRect(); }
    static Rgb Sky() { return kSky; }
    // Rounds to the nearest byte, so 0.5 becomes 128 and not 127.
    static Rgb Bytes(Color c) {
        return {static_cast<int>(std::lround(c.r * 255.f)), static_cast<int>(std::lround(c.g * 255.f)),
                static_cast<int>(std::lround(c.b * 255.f))};
    }

    static constexpr Rgb kSky{89, 178, 242};
    int width = 0;
    int height = 0;
    // Members are destroyed in reverse order, so the template and the runtime go before the window
    // and its context.
    std::unique_ptr<Window> window;
    Runtime runtime;
    Scene* scene = nullptr;
    std::unique_ptr<GameObject> templ;
    Vorplex::UI* ui = nullptr;
    std::vector<std::uint8_t> pixels;
    TestSupport::TempDir temp;
};

TEST_P(HudRender, ShowsEveryPartInItsColoursAndLeavesTheMiddleClear) {
    UiRenderer renderer;
    ASSERT_TRUE(renderer.ready());
    ui->ShowHUD();
    Vorplex::HUD* hud = ui->HUD();
    hud->SetLevel(12);
    Frames(30);
    hud->SetDistance(123.4f);
    hud->ProgressBar()->UpdateFillNow(0.62f);
    hud->SpinsProgressBar()->SetCount(3);
    // 40 frames are 0.67 s, longer than the spin counter's 0.5 s growth, so it is drawn at full
    // size.
    Frames(40);
    // Must follow SetCount, because a hidden counter drops its fill.
    hud->SpinsProgressBar()->SetFill(0.4f);
    Draw(renderer, std::string("hud-") + GetParam().name + ".png");

    const Rect home = Of(hud->HomeButton());
    EXPECT_GT(Share(home, Bytes(Palette::White), 8), 0.3f) << "white round face";
    EXPECT_GT(Share(home, Bytes(Palette::Ink), 20), 0.08f) << "the ink house";

    // The fill covers the left 62 % of the bar's inner area, the empty groove the rest.
    const Rect area = hud->ProgressBar()->fill->rectTransform()->parentRect()->ScreenRect();
    // Samples at 30 % and 85 % keep well away from the edge at 62 %, so its exact pixel does not
    // matter.
    EXPECT_TRUE(Shows(At(area.x + area.width * 0.3f, area.center().y), Bytes(Palette::Green), 8)) << "fill";
    EXPECT_TRUE(Shows(At(area.x + area.width * 0.85f, area.center().y), Bytes(Palette::PanelDeep), 8))
        << "the empty rest";

    const Rect badge = hud->levelText->rectTransform()->parentRect()->ScreenRect();
    EXPECT_GT(Share(badge, Bytes(Palette::Blue), 8), 0.3f) << "blue badge";
    EXPECT_GT(Share(badge, {255, 255, 255}, 30), 0.04f) << "white level figures";

    const Rect distance = Of(hud->distanceTextField.Get());
    EXPECT_EQ(hud->distanceTextField->text, "123M");
    EXPECT_GT(Share(distance, Bytes(Palette::Ink), 40), 0.08f) << "ink distance figures";

    Vorplex::SpinsProgressBar* spins = hud->SpinsProgressBar();
    EXPECT_GT(Share(Of(spins->countText.Get()), Bytes(Palette::Orange), 30), 0.08f) << "orange X3";
    // Here the fill's own rectangle spans the whole track and the fill amount only cuts the image,
    // so 20 % and 80 % fall on either side of 0.4.
    const Rect spinTrack = spins->fill->rectTransform()->ScreenRect();
    EXPECT_TRUE(
        Shows(At(spinTrack.x + spinTrack.width * 0.2f, spinTrack.center().y), Bytes(Palette::Orange), 8))
        << "the turn's share";
    EXPECT_TRUE(
        Shows(At(spinTrack.x + spinTrack.width * 0.8f, spinTrack.center().y), Bytes(Palette::PanelDeep), 8))
        << "the rest of the turn";

    // Below the top band (the lowest part's bottom, shadows included) the screen is the run's.
    float band = static_cast<float>(height);
    // y grows upwards, so the smallest y is the lowest edge of the three parts.
    for (const Component* part :
         {static_cast<const Component*>(hud->HomeButton()),
          static_cast<const Component*>(hud->distanceTextField.Get()), static_cast<const Component*>(spins)})
        band = std::min(band, Of(part).y);
    EXPECT_GT(band, height * 0.55f) << "the HUD keeps to the top";
    // The 30 pixels leave room for shadows drawn below the parts' rectangles.
    const Rect below{0.f, 0.f, static_cast<float>(width), band - 30.f};
    EXPECT_FLOAT_EQ(Share(below, Sky(), 2), 1.f);
}

INSTANTIATE_TEST_SUITE_P(Windows, HudRender,
                         ::testing::Values(Shape{"portrait", 540, 960}, Shape{"landscape", 960, 540},
                                           Shape{"tiny", 320, 480}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
