// The top bar over the main menu and the shop, and a burst of coins on its way to the gold counter,
// drawn in a real OpenGL context and checked for their colours where they are laid out.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../../engine/render/UiRenderFixture.h"
#include "CurrencyFixture.h"
#include "Services/CurrencyController/CurrencyController.h"
#include "ShopContent.h"
#include "UI/Currency/CurrencyViewGems.h"
#include "UI/Currency/CurrencyViewGold.h"
#include "UiStyle.h"
#include "engine/platform/Screen.h"
#include "support/TestSupport.h"

using namespace UiRenderTesting;
namespace fs = std::filesystem;
namespace Palette = Content::UiStyle::Palette;

namespace {

struct Shape {
    const char* name;
    int width;
    int height;
};

// GoogleTest finds this by its name and prints the shape's name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

// The coin's face and the gem's colours as the icons draw them.
constexpr Rgb kCoinFace{255, 204, 46};
// Two tones of the same gem. The test adds their shares together, because neither has to cover
// much of the icon by itself.
constexpr Rgb kGemPink{242, 77, 148};
constexpr Rgb kGemLight{255, 158, 204};

// Open builds the whole picture, Draw lays it out, renders it and keeps the frame in pixels, and
// At, Count and Share read that stored frame. A test therefore has to call Draw again after
// running frames, or it measures the old picture.
class CurrencyRender : public ::testing::Test {
protected:
    void Open(const Shape& shape) {
        // Skipping, like a failed ASSERT, returns from Open with most members still null. Since
        // Open is called from SetUp, GoogleTest then leaves out the test body but still runs
        // TearDown.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        width = shape.width;
        height = shape.height;
        std::string error;
        window = OpenHiddenWindow(width, height, 0, &error);  // no multisampling: exact edge pixels
        ASSERT_TRUE(window) << error;
        Input::State().Reset();
        Input::State().SetScreenSize(width, height);
        // Laid out as the game lays out its UI: in its portrait area of the window.
        Engine::Screen::SetMaxAspect(Content::ContentData{}.screenAspect);
        // The scene's builder is empty: everything in the scene is added by the lines that follow.
        runtime.Scenes().RegisterScene("Grid", [](Scene&) {});
        scene = runtime.Scenes().LoadScene("Grid");

        GameObject* cameraObject = scene->CreateObject("Main Camera");
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->pixelWidth = width;
        camera->pixelHeight = height;
        cameras.SetCamera(cameraObject->AddComponent<Vorplex::CameraAgent>());
        controller = scene->CreateObject("CurrencyController")->AddComponent<Vorplex::CurrencyController>();
        const Content::ContentData data;
        controller->Gold().Icon = data.goldIcon;
        controller->Gems().Icon = data.gemsIcon;
        // These are the amounts the top bar test expects to read back as "1250" and "35", so both
        // places change together.
        controller->Gold().Set(1250);
        controller->Gems().Set(35);

        shop = scene->AddRootObject(Content::BuildShopCanvas().root);
        templ = Content::BuildUiTemplate(Content::ContentData{});
        GameObject* copy = Instantiate(*templ);
        ui = copy->GetComponent<Vorplex::UI>();
        factory.ui = ui;
        coins = ui->AttractableParticlesSystemUI();
        coins->cameraManager = &cameras;
        coins->uiFactory = &factory;
        gold = copy->Find("TopBar/Gold")->GetComponent<Vorplex::CurrencyViewGold>();
        gems = copy->Find("TopBar/Gems")->GetComponent<Vorplex::CurrencyViewGems>();
        gold->Construct(controller);
        gems->Construct(controller);
        // Two frames let the new objects start before the menu is asked for; the thirty after it
        // give the menu half a second to open.
        Frames(2);
        ui->ShowMainMenu();
        Frames(30);
    }
    void TearDown() override {
        // The counters let go of their currencies here, while the controller that owns them is
        // still alive. Both pointers are null when Open returned early, hence the checks.
        if (gold) gold->SetCurrency(nullptr);
        if (gems) gems->SetCurrency(nullptr);
        Input::State().Reset();
        // The aspect limit is global too. Without this, the limit set in Open would carry over
        // into later tests in the same process.
        Engine::Screen::SetMaxAspect(0.f);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(1.f / 60.f);
    }
    // Both canvases are laid out just before rendering, so the rects that a test measures belong
    // to the pixels it reads. The picture is also saved under the name given, in
    // TUMBLEBOT_SHOT_DIR if that is set and in the test's temporary directory otherwise.
    void Draw(UiRenderer& renderer, const std::string& shot) {
        for (Canvas* c : {shop->GetComponent<Canvas>(), ui->Canvas()}) c->LayoutNow();
        glViewport(0, 0, width, height);
        glClearColor(kSky.r / 255.f, kSky.g / 255.f, kSky.b / 255.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.Render(width, height);
        ReadFrame(width, height, pixels);
        const char* dir = std::getenv("TUMBLEBOT_SHOT_DIR");
        SaveFrame(((dir ? fs::path(dir) : temp.Path()) / shot).string(), width, height, pixels);
    }
    // Coordinates outside the window are clamped to the nearest edge pixel, so a rect that hangs
    // over the edge reads no memory outside the frame. There are four bytes to a pixel: in a
    // window 540 wide, point (10, 2) starts at byte (2 * 540 + 10) * 4 = 4360. The fourth byte is
    // ignored.
    Rgb At(float x, float y) const {
        const int ix = std::clamp(static_cast<int>(x), 0, width - 1);
        const int iy = std::clamp(static_cast<int>(y), 0, height - 1);
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(iy) * width + ix) * 4];
        return {p[0], p[1], p[2]};
    }
    // Samples one point per pixel step from the rect's lower corner. A rect of no or negative size
    // gives 0.
    std::size_t Count(const Rect& r, Rgb want, int tolerance) const {
        std::size_t n = 0;
        for (float y = r.y; y < r.yMax(); y += 1.f)
            for (float x = r.x; x < r.xMax(); x += 1.f) n += Shows(At(x, y), want, tolerance) ? 1 : 0;
        return n;
    }
    float Share(const Rect& r, Rgb want, int tolerance) const {
        // At least 1, so that an empty rect yields a share of 0 and not a division by zero.
        const float all = std::max(1.f, std::floor(r.width) * std::floor(r.height));
        return static_cast<float>(Count(r, want, tolerance)) / all;
    }
    // Brings a colour with channels from 0 to 1 to the byte scale of the frame, rounding to the
    // nearest: 0.5 becomes 127.5 and then 128.
    static Rgb Bytes(Color c) {
        return {static_cast<int>(std::lround(c.r * 255.f)), static_cast<int>(std::lround(c.g * 255.f)),
                static_cast<int>(std::lround(c.b * 255.f))};
    }
    static Rect Of(const Component* c) { return c->GetComponent<RectTransform>()->ScreenRect(); }
    // The fraction is cut from each of the four sides, so 0.15 keeps the middle 70% both ways: a
    // rect 100 wide that starts at 0 becomes one 70 wide that starts at 15.
    static Rect Inset(const Rect& r, float fraction) {
        return {r.x + r.width * fraction, r.y + r.height * fraction, r.width * (1.f - 2.f * fraction),
                r.height * (1.f - 2.f * fraction)};
    }

    // The background where nothing is drawn. It is far from the gold and pink searched for, so
    // bare screen does not count as coin or gem.
    static constexpr Rgb kSky{89, 178, 242};
    int width = 0;
    int height = 0;
    // Declared ahead of the runtime and so destroyed after it, which keeps the OpenGL context in
    // place while the scene is torn down.
    std::unique_ptr<Window> window;
    Runtime runtime;
    Scene* scene = nullptr;
    Vorplex::CameraManager cameras;
    CurrencyTesting::FakeUIFactory factory;
    Vorplex::CurrencyController* controller = nullptr;
    GameObject* shop = nullptr;
    std::unique_ptr<GameObject> templ;
    Vorplex::UI* ui = nullptr;
    Vorplex::AttractableParticlesSystemUI* coins = nullptr;
    Vorplex::CurrencyViewGold* gold = nullptr;
    Vorplex::CurrencyViewGems* gems = nullptr;
    std::vector<std::uint8_t> pixels;
    TestSupport::TempDir temp;
};

class TopBarRender : public CurrencyRender, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override { Open(GetParam()); }
};

TEST_P(TopBarRender, ThePillsShowTheirIconsAndAmountsBesideTheSettingsButton) {
    // Lives in the test body, so it is created after the window has its context and is gone before
    // the fixture gives the window up.
    UiRenderer renderer;
    ASSERT_TRUE(renderer.ready());
    Draw(renderer, std::string("topbar-") + GetParam().name + ".png");

    EXPECT_EQ(gold->textField->text, "1250");
    EXPECT_EQ(gems->textField->text, "35");
    for (const Vorplex::CurrencyView* view :
         {static_cast<const Vorplex::CurrencyView*>(gold), static_cast<const Vorplex::CurrencyView*>(gems)}) {
        const Rect pill = Of(view);
        const Rect text = Of(view->textField.Get());
        // White pill behind the figures, ink figures on it. The strip ends at the text field's edge: at
        // the tiny size the figures' anti-aliased edge reaches into the field's last tenth.
        const Rect rightEnd{text.xMax() - text.width * 0.08f, pill.y + pill.height * 0.3f, text.width * 0.08f,
                            pill.height * 0.4f};
        // For a text field 100 wide that ends at x = 200, the strip runs from 192 to 200 over the
        // middle 40% of the pill's height, away from its top and bottom edges.
        EXPECT_GT(Share(rightEnd, Bytes(Palette::White), 6), 0.9f) << view->gameObject()->name() << " pill";
        // The strokes of the figures cover just a small part of their field, so 4% is enough. The
        // wide tolerance of 40 also takes in pixels slightly blended at the strokes' edges.
        EXPECT_GT(Share(text, Bytes(Palette::Ink), 40), 0.04f) << view->gameObject()->name() << " figures";
    }
    // The outer 15% is left out, so the share is taken from the coin's face and not from its rim
    // or the corners of the icon's rect.
    const Rect coin = Inset(Of(gold->image.Get()), 0.15f);
    EXPECT_GT(Share(coin, kCoinFace, 24), 0.3f) << "a gold coin";
    const Rect gem = Inset(Of(gems->image.Get()), 0.2f);
    // The two tones are 81 apart in green, more than twice the tolerance of 30, so no pixel is
    // counted for both.
    EXPECT_GT(Share(gem, kGemPink, 30) + Share(gem, kGemLight, 30), 0.3f) << "a pink gem";

    // The settings button is still all there: its white face and the dark cog.
    const Rect gear = ui->MainMenu()->settingsButton->baseRect->ScreenRect();
    EXPECT_GT(Share(gear, Bytes(Palette::Ink), 20), 0.12f);
    // One point in the middle across and 8% in from the edge, where the white face shows and the
    // cog does not reach.
    EXPECT_TRUE(
        Shows(At(gear.x + gear.width * 0.5f, gear.y + gear.height * 0.08f), Bytes(Palette::White), 8));
}

// The shape's name ends up both in the test's name and in the file name of its picture, so names
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Currency, TopBarRender,
                         ::testing::Values(Shape{"portrait", 540, 960}, Shape{"landscape", 960, 540},
                                           Shape{"tiny", 320, 480}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::string(info.param.name);
                         });

class CoinsRender : public CurrencyRender {
protected:
    void SetUp() override { Open({"portrait", 540, 960}); }
};

TEST_F(CoinsRender, CoinsSplashOverTheMenuAndFlyIntoTheGoldCounter) {
    UiRenderer renderer;
    ASSERT_TRUE(renderer.ready());
    // The rects are taken once, before the burst: the button, the bar and the shop panel stay put
    // while the coins fly.
    const Rect start = ui->MainMenu()->StartButton()->baseRect->ScreenRect();
    const Rect bar = ui->gameObject()->Find("TopBar")->GetComponent<RectTransform>()->ScreenRect();
    const Rect shopTop = shop->GetComponentInChildren<Image>()->rectTransform()->ScreenRect();
    // The screen between the bar and the shop panel, where nothing else is gold.
    const Rect middle{0.f, shopTop.yMax() + 4.f, static_cast<float>(width), bar.y - shopTop.yMax() - 8.f};
    Draw(renderer, "coins-before.png");
    // Gold already in this band before the burst. The later checks compare with this number, so a
    // few similar pixels in the background do no harm.
    const std::size_t goldBefore = Count(middle, kCoinFace, 24);

    // Half a second from here is the end of the splash, when the coins are furthest out and near
    // full size.
    coins->Play(coins->WorldPointOf(*ui->MainMenu()->StartButton()->baseRect));
    Frames(30);
    Draw(renderer, "coins-splash.png");
    // Spread round the Start button and drawn in front of it.
    int inFront = 0;
    // Looks just at coins whose centre lies over the button and that are at least 0.8 of full
    // size; a smaller one could have its sample point fall on the rim. Coins may hide each other,
    // so the test asks for four hits and not for all of them.
    for (const auto& p : coins->ActiveParticles()) {
        const Rect r = p->Rect()->ScreenRect();
        if (!start.Contains(r.center()) || p->transform()->localScale().x < 0.8f) continue;
        // The face beside the coin's middle bar.
        if (Shows(At(r.x + r.width * 0.28f, r.center().y), kCoinFace, 30)) ++inFront;
    }
    EXPECT_GT(inFront, 3) << "coins over the Start button are drawn over it";
    EXPECT_GT(Count(middle, kCoinFace, 24), goldBefore + 2000u);

    // Now 45 frames, three quarters of a second, into a one-second burst: midway through the
    // flight to the counter, with the coins smaller, so the bound is lower than for the splash.
    Frames(15);
    Draw(renderer, "coins-flight.png");
    EXPECT_GT(Count(middle, kCoinFace, 24), goldBefore + 500u) << "on their way up";

    // Ends as soon as the burst does. The limit of two seconds turns a burst that never ends into
    // a failed check below instead of a hanging test.
    for (int i = 0; i < 120 && !coins->ActiveParticles().empty(); ++i) Frames(1);
    Draw(renderer, "coins-after.png");
    EXPECT_LE(Count(middle, kCoinFace, 24), goldBefore + 10u) << "none left behind";
}

}  // namespace
