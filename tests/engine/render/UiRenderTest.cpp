// Canvases drawn by the OpenGL UI renderer, checked pixel by pixel.
#include "UiRenderFixture.h"

#include <algorithm>
#include <functional>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderQuality.h"
#include "support/TestSupport.h"

using namespace UiRenderTesting;

namespace {

TEST_F(UiRenderOpenGL, DrawsRoundedPanelsLabelsAndMasks) {
    UiRenderer ui;
    ASSERT_TRUE(ui.ready());
    GameObject* root = canvas_->gameObject();
    const Color cream{1.f, 0.97f, 0.9f, 1.f}, orange{1.f, 0.56f, 0.16f, 1.f}, green{0.33f, 0.8f, 0.3f, 1.f};
    const Color white{1.f, 1.f, 1.f, 1.f}, ink{0.28f, 0.24f, 0.3f, 1.f};

    Image* panel = AddImage(root, "Panel", "Panel", cream, {900.f, 1100.f}, {0.f, 40.f});
    GameObject* p = panel->gameObject();
    Image* ribbon = AddImage(p, "Ribbon", "Rounded", orange, {780.f, 170.f}, {0.f, 430.f});
    Text* title =
        AddText(ribbon->gameObject(), "Title", "<b>LEVEL COMPLETE</b>", 76.f, white, {760.f, 150.f});
    AddText(p, "Body", "No <b>body</b> found.\nTry <color=#FF7A1A>another</color> part!", 54.f, ink,
            {800.f, 200.f}, {0.f, 250.f});
    Image* coin = AddImage(p, "Coin", "Circle", {1.f, 0.82f, 0.2f, 1.f}, {150.f, 150.f}, {-220.f, 40.f});
    Image* ring = AddImage(p, "Ring", "Ring", orange, {150.f, 150.f}, {0.f, 40.f});
    Image* badge = AddImage(p, "Badge", "Pill", {0.35f, 0.6f, 1.f, 1.f}, {150.f, 90.f}, {220.f, 40.f});
    AddText(badge->gameObject(), "Count", "<b>x3</b>", 50.f, white, {150.f, 90.f});
    AddImage(p, "Track", "Pill", {0.88f, 0.83f, 0.78f, 1.f}, {700.f, 60.f}, {0.f, -120.f});
    Image* fill = AddImage(p, "Fill", "Pill", green, {700.f, 60.f}, {0.f, -120.f});
    fill->type = Image::Type::Filled;
    fill->SetFillAmount(0.65f);
    Image* button = AddImage(p, "Button", "Button", green, {560.f, 160.f}, {0.f, -380.f});
    AddText(button->gameObject(), "Label", "<b>CONTINUE</b>", 68.f, white, {540.f, 150.f});

    // A strip clipped to a small window of the panel.
    RectTransform* window = Add(p, "Window", {200.f, 40.f}, {0.f, -230.f});
    window->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    window->gameObject()->AddComponent<Image>();
    Image* strip = AddImage(window->gameObject(), "Strip", "", {0.9f, 0.1f, 0.1f, 1.f}, {600.f, 40.f});

    // A dimming layer with a hole around the button, as a tutorial would show it.
    RectTransform* hole = Add(root, "Hole", {600.f, 200.f}, {0.f, -340.f});
    Mask* cut = hole->gameObject()->AddComponent<Mask>();
    cut->inverted = true;
    cut->showMaskGraphic = false;
    RectTransform* dim = Add(hole->gameObject(), "Dim", {1080.f, 300.f}, {0.f, 0.f});
    dim->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    dim->gameObject()->AddComponent<Image>()->color = {0.f, 0.f, 0.f, 1.f};

    Draw(ui);
    Save("/tmp/ui-test.png");

    const Rect pr = panel->rectTransform()->ScreenRect();
    EXPECT_TRUE(Shows(At(pr.x + 20.f, pr.center().y + 50.f), Bytes(cream))) << "panel colour inside";
    EXPECT_TRUE(Shows(At(pr.x + 1.f, pr.yMax() - 2.f), kSky)) << "outside the rounded corner";
    EXPECT_TRUE(Shows(At(pr.x + 1.f, pr.center().y), Bytes(cream), 10)) << "straight edge is filled";

    const Rect rr = ribbon->rectTransform()->ScreenRect();
    int white_ = 0, orange_ = 0;
    for (float y = rr.y; y < rr.yMax(); y += 1.f)
        for (float x = rr.x + 10.f; x < rr.xMax() - 10.f; x += 1.f) {
            const Rgb c = At(x, y);
            white_ += Near(c, {255, 255, 255}, 12);
            orange_ += Near(c, Bytes(orange), 12);
        }
    EXPECT_GT(white_, 400) << "label pixels";
    EXPECT_GT(orange_, white_) << "a label, not a white block";
    EXPECT_LT(title->rectTransform()->ScreenRect().width, rr.width);

    const Rect cr = coin->rectTransform()->ScreenRect(), gr = ring->rectTransform()->ScreenRect();
    EXPECT_TRUE(Shows(At(cr.center().x, cr.center().y), {255, 209, 51}));
    EXPECT_TRUE(Shows(At(cr.x + 3.f, cr.y + 3.f), Bytes(cream))) << "circle, not square";
    EXPECT_TRUE(Shows(At(gr.center().x, gr.center().y), Bytes(cream))) << "ring is hollow";
    EXPECT_TRUE(Shows(At(gr.x + 2.f, gr.center().y), Bytes(orange), 10)) << "ring band";

    const Rect fr = fill->rectTransform()->ScreenRect();
    EXPECT_TRUE(Shows(At(fr.x + fr.width * 0.5f, fr.center().y), Bytes(green), 10)) << "filled part";
    EXPECT_TRUE(Shows(At(fr.x + fr.width * 0.8f, fr.center().y), {224, 212, 199}, 10)) << "past the fill";

    const Rect wr = window->ScreenRect();
    EXPECT_TRUE(Shows(At(wr.center().x, wr.center().y), {230, 26, 26}, 10)) << "strip inside its mask";
    EXPECT_TRUE(Shows(At(wr.xMax() + 20.f, wr.center().y), Bytes(cream), 10)) << "strip clipped";
    EXPECT_LT(wr.width, strip->rectTransform()->ScreenRect().width);

    const Rect br = button->rectTransform()->ScreenRect();
    EXPECT_TRUE(Shows(At(br.x + 30.f, br.y + 10.f), Bytes(green), 10)) << "inside the hole: not dimmed";
    const Rect hr = hole->ScreenRect();
    const Rgb dimmed = At(pr.x + 20.f, hr.yMax() + 10.f);
    const Rgb undimmed = Bytes(cream);
    EXPECT_TRUE(Shows(dimmed, {undimmed.r / 2, undimmed.g / 2, undimmed.b / 2}, 8)) << "around the hole";
    EXPECT_GT(ui.vertexCount(), 0u);

    // Drawing the same canvas again produces the same picture.
    const std::vector<std::uint8_t> first = pixels_;
    Draw(ui);
    EXPECT_EQ(first, pixels_);

    // A glyph first needed now reaches the texture after the atlas has been uploaded once.
    title->text = "<b>\xCE\xA9\xCE\xA9</b>";
    Draw(ui);
    int omega = 0;
    for (float y = rr.y; y < rr.yMax(); y += 1.f)
        for (float x = rr.x + 10.f; x < rr.xMax() - 10.f; x += 1.f)
            omega += Near(At(x, y), {255, 255, 255}, 12);
    EXPECT_GT(omega, 150);
    EXPECT_LT(omega, white_);
}

TEST_F(UiRenderOpenGL, CanvasGroupsFadeAndOrderDecidesWhatIsInFront) {
    UiRenderer ui;
    ASSERT_TRUE(ui.ready());
    Image* back = AddImage(canvas_->gameObject(), "Back", "", {0.f, 0.f, 1.f, 1.f}, {400.f, 400.f});
    // A second canvas with a higher order draws over the first, even though it was enabled later.
    GameObject* top = scene_->CreateObject("Top");
    top->AddComponent<RectTransform>();
    Canvas* front = top->AddComponent<Canvas>();
    front->sortingOrder = -1;
    Image* red = AddImage(top, "Red", "", {1.f, 0.f, 0.f, 1.f}, {200.f, 200.f});
    front->LayoutNow();
    Draw(ui);
    const Rect r = back->rectTransform()->ScreenRect();
    EXPECT_TRUE(Shows(At(r.center().x, r.center().y), {0, 0, 255})) << "lower order behind";

    front->sortingOrder = 1;
    red->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Draw(ui);
    EXPECT_TRUE(Shows(At(r.center().x, r.center().y), {128, 0, 127}, 3)) << "half-faded red over blue";
    EXPECT_TRUE(Shows(At(r.x + 10.f, r.y + 10.f), {0, 0, 255}));

    red->gameObject()->SetActive(false);
    back->SetEnabled(false);
    Draw(ui);
    EXPECT_TRUE(Shows(At(r.center().x, r.center().y), kSky)) << "inactive and disabled draw nothing";
}

}  // namespace

namespace {

TEST_F(UiRenderOpenGL, IconsDrawTheirShapesFittedAndTintedByTheImage) {
    UiRenderer ui;
    ASSERT_TRUE(ui.ready());
    UiRenderer::DefineIcon("test-icon", {{"", {0.f, 0.f, 0.5f, 1.f}, {1.f, 0.f, 0.f, 1.f}},
                                         {"Circle", {0.5f, 0.25f, 0.5f, 0.5f}, {0.f, 0.f, 1.f, 1.f}}});
    // A wide rectangle: the icon's square sits in its middle.
    Image* image = AddImage(canvas_->gameObject(), "Icon", "test-icon", {1.f, 1.f, 1.f, 1.f}, {800.f, 400.f});
    Draw(ui);
    const Rect r = image->rectTransform()->ScreenRect();
    const float side = r.height;
    const float left = r.center().x - side * 0.5f;
    EXPECT_TRUE(Shows(At(left + side * 0.25f, r.center().y), {255, 0, 0})) << "left half";
    EXPECT_TRUE(Shows(At(left + side * 0.75f, r.center().y), {0, 0, 255})) << "circle on the right";
    EXPECT_TRUE(Shows(At(left + side * 0.75f, r.y + side * 0.1f), kSky)) << "outside the circle";
    EXPECT_TRUE(Shows(At(r.x + 10.f, r.center().y), kSky)) << "outside the fitted square";

    image->color = {0.5f, 0.5f, 0.5f, 1.f};
    Draw(ui);
    EXPECT_TRUE(Shows(At(left + side * 0.25f, r.center().y), {128, 0, 0}, 3)) << "tinted by the image";
}

}  // namespace

namespace {

// The interface is kept between frames and only what changed is drawn again: after every kind of
// change, the frame must equal one drawn from nothing by a new renderer.
// Shapes that only just reach into the window, or into a mask's window, still show there: what is
// left out as out of sight must be wholly out of it.
TEST_F(UiRenderOpenGL, ShapesThatJustReachIntoTheWindowOrAMaskStillShow) {
    UiRenderer ui;
    ASSERT_TRUE(ui.ready());
    GameObject* root = canvas_->gameObject();
    const Color red{0.9f, 0.1f, 0.1f, 1.f}, blue{0.1f, 0.3f, 0.9f, 1.f};
    // The canvas is twice the window's pixels; each square reaches 6 units (3 pixels) over an edge.
    const float half = 540.f, tall = 960.f, side = 200.f, in = 6.f;
    struct Edge {
        const char* name;
        Vector2 position;
    };
    const std::vector<Edge> edges = {
        {"left", {-half - side * 0.5f + in, 0.f}},
        {"right", {half + side * 0.5f - in, 0.f}},
        {"top", {0.f, tall + side * 0.5f - in}},
        {"bottom", {0.f, -tall - side * 0.5f + in}},
    };
    std::vector<Image*> squares;
    for (const Edge& e : edges) squares.push_back(AddImage(root, e.name, "", red, {side, side}, e.position));
    AddImage(root, "Beyond", "", red, {side, side}, {half + side, 300.f});
    // A strip in a mask's window that reaches into it from the right by 3 pixels.
    RectTransform* window = Add(root, "Window", {300.f, 100.f}, {0.f, 400.f});
    window->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    window->gameObject()->AddComponent<Image>();
    Image* strip = AddImage(window->gameObject(), "Strip", "", blue, {400.f, 100.f}, {350.f - in, 0.f});

    Draw(ui);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const Rect r = squares[i]->rectTransform()->ScreenRect();
        const float x = std::clamp(r.center().x, 0.5f, kWidth - 0.5f);
        const float y = std::clamp(r.center().y, 0.5f, kHeight - 0.5f);
        EXPECT_TRUE(Shows(At(x, y), Bytes(red))) << edges[i].name;
    }
    const Rect w = window->ScreenRect();
    EXPECT_TRUE(Shows(At(w.xMax() - 1.5f, w.center().y), Bytes(blue))) << "in the mask's window";
    EXPECT_TRUE(Shows(At(w.xMax() - 4.5f, w.center().y), kSky)) << "left of the strip";
    EXPECT_TRUE(Shows(At(strip->rectTransform()->ScreenRect().center().x, w.center().y), kSky))
        << "outside the mask";
}

// A group at part opacity fades as one picture: where its own shapes overlap, only the front one shows
// through to what lies behind the group. Later groups over it are laid over it in their order. Where that
// cannot be kept (a later shape overlaps the group, a group inside it ignores its parents, or more groups
// overlap than the renderer keeps layers for), each shape is faded on its own.
struct GroupFadeCase {
    const char* name;
    bool laterShapeOverACorner = false;
    bool innerGroupIgnoresParents = false;
    int laterGroupsOverACorner = 0;
    bool asOnePicture = true;
};

void PrintTo(const GroupFadeCase& c, std::ostream* out) {
    *out << c.name;
}

class UiRenderGroupFade : public UiRenderOpenGL, public ::testing::WithParamInterface<GroupFadeCase> {};

TEST_P(UiRenderGroupFade, TheMiddleShowsWhatTheCardAndItsSquareLetThrough) {
    const GroupFadeCase& c = GetParam();
    UiRenderer ui;
    ASSERT_TRUE(ui.ready());
    GameObject* root = canvas_->gameObject();
    GameObject* card = AddImage(root, "Card", "", {1.f, 0.f, 0.f, 1.f}, {200.f, 200.f})->gameObject();
    card->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = AddImage(card, "Inner", "", {0.f, 1.f, 0.f, 1.f}, {100.f, 100.f})->gameObject();
    if (c.laterShapeOverACorner)
        AddImage(root, "Later", "", {0.f, 0.f, 1.f, 1.f}, {60.f, 60.f}, {-100.f, -100.f});
    if (c.innerGroupIgnoresParents) inner->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    const Rgb tints[] = {{0, 0, 255}, {255, 255, 0}, {255, 0, 255}};
    RectTransform* corner = nullptr;
    for (int i = 0; i < c.laterGroupsOverACorner; ++i) {
        const Rgb& t = tints[i];
        Image* later =
            AddImage(root, "LaterGroup", "", {t.r / 255.f, t.g / 255.f, t.b / 255.f, 1.f}, {60.f, 60.f},
                     {-100.f + 4.f * i, -100.f + 4.f * i});
        later->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
        corner = later->rectTransform();
    }

    const auto half = [](Rgb front, Rgb back) {
        return Rgb{static_cast<std::uint8_t>((front.r + back.r + 1) / 2),
                   static_cast<std::uint8_t>((front.g + back.g + 1) / 2),
                   static_cast<std::uint8_t>((front.b + back.b + 1) / 2)};
    };
    const Rgb redOverSky = half({255, 0, 0}, kSky);
    Rgb middle = half({0, 255, 0}, kSky);  // the card's red does not show through its square
    if (!c.asOnePicture) middle = half({0, 255, 0}, redOverSky);
    if (c.innerGroupIgnoresParents) middle = {0, 255, 0};
    Rgb cornerShows = redOverSky;
    for (int i = 0; i < c.laterGroupsOverACorner; ++i) cornerShows = half(tints[i], cornerShows);
    canvas_->LayoutNow();
    const Rect r = card->GetComponent<RectTransform>()->ScreenRect();
    // The second frame is drawn from what the renderer kept.
    for (int frame = 0; frame < 2; ++frame) {
        Draw(ui, frame == 1);
        EXPECT_TRUE(Shows(At(r.center().x, r.center().y), middle, 3)) << "the middle, frame " << frame;
        EXPECT_TRUE(Shows(At(r.x + r.width * 0.1f, r.center().y), redOverSky, 3))
            << "the card, frame " << frame;
        if (corner) {
            const Rect q = corner->ScreenRect();
            EXPECT_TRUE(Shows(At(q.x + q.width * 0.6f, q.y + q.height * 0.6f), cornerShows, 3))
                << "where every group overlaps, frame " << frame;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, UiRenderGroupFade,
                         ::testing::Values(GroupFadeCase{"AsOnePicture"},
                                           GroupFadeCase{"ALaterShapeOverACorner", true, false, 0, false},
                                           GroupFadeCase{"AGroupInsideIgnoresItsParents", false, true},
                                           GroupFadeCase{"TwoLaterGroupsOverACorner", false, false, 2},
                                           GroupFadeCase{"MoreGroupsOverACornerThanLayers", false, false, 3,
                                                         false}),
                         [](const ::testing::TestParamInfo<GroupFadeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(UiRenderOpenGL, AFrameDrawnFromTheKeptLayerEqualsOneDrawnFromNothing) {
    UiRenderer ui;
    ASSERT_TRUE(ui.ready());
    GameObject* root = canvas_->gameObject();
    Image* panel = AddImage(root, "Panel", "Panel", {1.f, 0.97f, 0.9f, 1.f}, {700.f, 600.f}, {0.f, 300.f});
    Text* label = AddText(panel->gameObject(), "Label", "<b>120M</b>", 90.f, {0.2f, 0.2f, 0.3f, 1.f},
                          {600.f, 140.f}, {0.f, 150.f});
    Image* badge = AddImage(panel->gameObject(), "Badge", "Button", {0.3f, 0.6f, 1.f, 1.f}, {300.f, 120.f},
                            {0.f, -120.f});
    Image* corner =
        AddImage(root, "Corner", "Circle", {1.f, 0.8f, 0.2f, 1.f}, {160.f, 160.f}, {-380.f, -700.f});
    auto* fade = badge->gameObject()->AddComponent<CanvasGroup>();
    Image* late = nullptr;

    const std::vector<TestSupport::FrameStep> steps = {
        {"first frame", [] {}},
        {"nothing changed", [] {}},
        {"a panel moves",
         [&] {
             panel->rectTransform()->anchoredPosition = {30.f, 260.f};
         }},
        {"a label's text changes", [&] { label->text = "<b>7M</b>"; }},
        {"a group fades", [&] { fade->alpha = 0.4f; }},
        // The same quads changing frame after frame: what lies under them is kept apart and copied.
        {"the group fades on", [&] { fade->alpha = 0.3f; }},
        {"and on, over what is kept under it", [&] { fade->alpha = 0.2f; }},
        {"a shape under the kept ones changes as the fade goes on",
         [&] {
             panel->color = {0.95f, 0.9f, 1.f, 1.f};
             fade->alpha = 0.25f;
         }},
        {"the fade goes on over what is kept, brought up to date", [&] { fade->alpha = 0.35f; }},
        {"a shape inside the fading group changes",
         [&] {
             badge->color = {1.f, 0.5f, 0.2f, 1.f};
         }},
        {"a later shape blinks",
         [&] {
             corner->color = {0.2f, 0.9f, 0.4f, 1.f};
         }},
        {"and blinks again, keeping more under it",
         [&] {
             corner->color = {0.9f, 0.9f, 0.2f, 1.f};
         }},
        // The fading group is drawn shape by shape while a later shape lies over it, then as a whole again.
        {"a shape comes over the fading group",
         [&] {
             corner->rectTransform()->anchoredPosition = {30.f, 140.f};
         }},
        {"and leaves it again",
         [&] {
             corner->rectTransform()->anchoredPosition = {-380.f, -700.f};
         }},
        {"the fade comes back under the kept part", [&] { fade->alpha = 1.f; }},
        {"two changes far apart",
         [&] {
             corner->color = {0.9f, 0.2f, 0.4f, 1.f};
             label->text = "<b>85M</b>";
         }},
        {"a shape leaves", [&] { badge->gameObject()->SetActive(false); }},
        {"a shape arrives in front",
         [&] {
             late =
                 AddImage(root, "Late", "Rounded", {0.3f, 0.8f, 0.3f, 1.f}, {400.f, 200.f}, {100.f, -300.f});
         }},
        {"one comes back between others", [&] { badge->gameObject()->SetActive(true); }},
        {"shadows go flat", [&] { ui.SetSoftShadows(false); }},
        {"everything hidden", [&] { root->AddComponent<CanvasGroup>()->alpha = 0.f; }},
        {"shown again", [&] { root->GetComponent<CanvasGroup>()->alpha = 1.f; }},
        {"the newest leaves", [&] { late->gameObject()->SetActive(false); }},
    };
    bool softShadows = true;
    std::vector<std::uint8_t> kept;
    for (const TestSupport::FrameStep& step : steps) {
        step.change();
        if (std::string(step.name) == "shadows go flat") softShadows = false;
        // Prepared over a frame not yet drawn, as the game draws it.
        Draw(ui, true);
        kept = pixels_;
        UiRenderer fresh;
        fresh.SetSoftShadows(softShadows);
        Draw(fresh);
        EXPECT_EQ(TestSupport::FrameDifference(kept, pixels_, kWidth), "") << step.name;
    }
}

// A group that grows as it fades (a window opening) is kept as one picture at its own size and laid over
// the frame grown: the picture is not drawn again while only the growth and the opacity change, and each
// frame shows what the group drawn at that size and faded as one picture would show, but for the
// resampled antialiased rims. A group whose picture at its own size would not fit in the window is drawn
// at its size instead.
struct GrowingGroupCase {
    const char* name;
    Vector2 position;  // of the window, reference units from the canvas's centre
    float width;
    std::vector<float> scales;
    bool keptThrough;  // the picture serves every frame after the first
};

void PrintTo(const GrowingGroupCase& c, std::ostream* out) {
    *out << c.name;
}

class UiRenderGrowingGroup : public UiRenderOpenGL, public ::testing::WithParamInterface<GrowingGroupCase> {
};

TEST_P(UiRenderGrowingGroup, ShowsTheGroupAtEachSizeFromOnePicture) {
    const GrowingGroupCase& c = GetParam();
    GameObject* root = canvas_->gameObject();
    Image* panel = AddImage(root, "Window", "Panel", {1.f, 0.97f, 0.9f, 1.f}, {c.width, 700.f}, c.position);
    GameObject* w = panel->gameObject();
    AddText(w, "Title", "<b>LEVEL 12</b>", 90.f, {0.2f, 0.2f, 0.3f, 1.f}, {600.f, 140.f}, {0.f, 220.f});
    Image* button = AddImage(w, "Button", "Button", {0.3f, 0.8f, 0.3f, 1.f}, {420.f, 140.f}, {0.f, -220.f});
    AddText(button->gameObject(), "Label", "<b>CLAIM</b>", 64.f, {1.f, 1.f, 1.f, 1.f}, {400.f, 130.f});
    // A strip clipped by a mask inside the window, and a coin on the window's rim.
    RectTransform* slot = Add(w, "Slot", {360.f, 80.f}, {0.f, 20.f});
    slot->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    slot->gameObject()->AddComponent<Image>();
    AddImage(slot->gameObject(), "Strip", "Pill", {1.f, 0.5f, 0.2f, 1.f}, {700.f, 60.f});
    AddImage(w, "Coin", "Circle", {1.f, 0.82f, 0.2f, 1.f}, {120.f, 120.f}, {c.width * 0.5f - 40.f, 300.f});
    CanvasGroup* group = w->AddComponent<CanvasGroup>();
    constexpr float kAlpha = 0.6f;

    UiRenderer ui, plain;
    std::vector<std::uint8_t> shown, alone, solid;
    for (std::size_t i = 0; i < c.scales.size(); ++i) {
        const float s = c.scales[i];
        SCOPED_TRACE(testing::Message() << "scale " << s);
        w->transform().SetLocalScale({s, s, 1.f});
        group->alpha = kAlpha;
        Draw(ui, true);
        shown = pixels_;
        if (!c.keptThrough) {
            EXPECT_GT(ui.keptPixelsDrawn(), 0);
        } else if (i > 0) {
            EXPECT_EQ(ui.keptPixelsDrawn(), 0);
        }

        // What the group faded as one picture shows: the sky, and the solid group over it, mixed.
        group->alpha = 1.f;
        Draw(plain);
        solid = pixels_;
        w->SetActive(false);
        Draw(plain);
        alone = pixels_;
        w->SetActive(true);
        long long off = 0, far = 0, covered = 0;
        int worst = 0;
        for (std::size_t p = 0; p < shown.size(); p += 4) {
            int most = 0;
            for (std::size_t k = 0; k < 3; ++k) {
                const double want = alone[p + k] + kAlpha * (solid[p + k] - alone[p + k]);
                most = std::max(most, static_cast<int>(std::abs(shown[p + k] - want) + 0.5));
            }
            if (solid[p] != alone[p] || solid[p + 1] != alone[p + 1] || solid[p + 2] != alone[p + 2]) ++covered;
            worst = std::max(worst, most);
            if (most > 3) ++off;
            if (most > 40) ++far;
        }
        ASSERT_GT(covered, 100000);
        if (c.keptThrough && s != 1.f) {
            // Only the rims, resampled, differ: a pixel or so round each shape's edge and each letter.
            EXPECT_LT(off, covered / 25) << "worst " << worst;
            EXPECT_LT(far, covered / 500) << "worst " << worst;
        } else {
            EXPECT_EQ(off, 0) << "worst " << worst;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Groups, UiRenderGrowingGroup,
    ::testing::Values(GrowingGroupCase{"AWindowOpens", {60.f, 120.f}, 800.f, {0.9f, 0.93f, 0.97f, 0.995f}, true},
                      GrowingGroupCase{"AWindowCloses", {-40.f, -60.f}, 800.f, {0.99f, 0.95f, 0.91f}, true},
                      // Drawn at each size: the window at its own size would reach past the window's edges.
                      GrowingGroupCase{"AWindowTooWideAtItsOwnSize", {0.f, 0.f}, 1150.f, {0.9f, 0.93f}, false}),
    [](const ::testing::TestParamInfo<GrowingGroupCase>& info) { return std::string(info.param.name); });

// A still view with the interface over it is laid over the window from one kept picture of the two,
// brought up to date where the interface changed. Each frame must equal the view shown and the
// interface laid over it in two passes, by a renderer pair that never keeps a picture.
TEST_F(UiRenderOpenGL, AStillViewUnderTheInterfaceComesFromAKeptPictureEqualToTwoPasses) {
    GameObject* cameraObject = scene_->CreateObject("Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0.f, 1.f, -6.f});
    Camera* camera = cameraObject->AddComponent<Camera>();
    scene_->CreateObject("Box")->AddComponent<MeshRenderer>(Meshes::Box({2.f, 2.f, 2.f}),
                                                            Material::Create({1.f, 0.5f, 0.3f}));
    GameObject* root = canvas_->gameObject();
    Image* panel = AddImage(root, "Panel", "Panel", {1.f, 0.97f, 0.9f, 1.f}, {700.f, 500.f}, {0.f, 300.f});
    Text* label = AddText(panel->gameObject(), "Label", "<b>120M</b>", 90.f, {0.2f, 0.2f, 0.3f, 1.f},
                          {600.f, 140.f}, {0.f, 100.f});
    Image* pointer =
        AddImage(root, "Pointer", "Pill", {0.2f, 0.2f, 0.3f, 1.f}, {30.f, 120.f}, {-200.f, -200.f});
    CanvasGroup* group = nullptr;

    // The view drawn smaller than the window, so that a still view is kept stretched.
    const RenderQuality scaled{0, 0.75f, false, true};
    std::unique_ptr<Renderer> kept = CreateOpenGLRenderer(), plain = CreateOpenGLRenderer();
    kept->SetQuality(scaled);
    plain->SetQuality(scaled);
    UiRenderer keptUi, plainUi;
    const auto frame = [&](Renderer& renderer, UiRenderer& ui, bool picture) {
        canvas_->LayoutNow();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        // In the game's order: the interface's layer first, then the view.
        ui.Prepare(kWidth, kHeight);
        renderer.DrawView(*camera, kWidth, kHeight);
        bool pictured = false;
        if (picture) {
            const Renderer::KeptView still = renderer.StillView(kWidth, kHeight);
            pictured = ui.RenderOverStillView(still.texture, still.revision, kWidth, kHeight);
        }
        if (!pictured) {
            renderer.ShowView(kWidth, kHeight);
            ui.Render(kWidth, kHeight);
        }
        ReadFrame(kWidth, kHeight, pixels_);
        return pictured;
    };
    struct Step {
        const char* name;
        std::function<void()> change;
        bool pictured;  // whether the kept picture must serve
    };
    const std::vector<Step> steps = {
        {"first frame", [] {}, false},
        {"still: the view's stretched copy is made", [] {}, false},
        {"still: the picture is made", [] {}, true},
        {"nothing changed", [] {}, true},
        {"the pointer moves",
         [&] {
             pointer->rectTransform()->anchoredPosition = {-150.f, -190.f};
         },
         true},
        // Glyphs already in the shared atlas: the two interface renderers would not both see new ones.
        {"a label's text changes", [&] { label->text = "<b>210M</b>"; }, true},
        {"two changes far apart",
         [&] {
             pointer->rectTransform()->anchoredPosition = {-100.f, -180.f};
             panel->color = {0.95f, 0.9f, 1.f, 1.f};
         },
         true},
        {"the view moves",
         [&] {
             cameraObject->transform().SetPosition({0.3f, 1.f, -6.f});
         },
         false},
        {"still again: the copy is made anew", [] {}, false},
        {"still again: the picture is made anew", [] {}, true},
        // A group at part opacity is laid over the picture from its own layer, which the picture leaves out.
        {"a group fades", [&] { (group = panel->gameObject()->AddComponent<CanvasGroup>())->alpha = 0.5f; },
         true},
        {"the group stays at part opacity", [] {}, true},
        {"the fade goes on", [&] { group->alpha = 0.3f; }, true},
        {"a shape inside the fading group changes", [&] { label->text = "<b>120M</b>"; }, true},
        {"the pointer moves beside the faded group",
         [&] {
             pointer->rectTransform()->anchoredPosition = {-120.f, -200.f};
         },
         true},
        {"the fading group moves",
         [&] {
             panel->rectTransform()->anchoredPosition = {0.f, 250.f};
         },
         true},
        {"the fade ends", [&] { group->alpha = 1.f; }, true},
        {"the pointer moves after the fade",
         [&] {
             pointer->rectTransform()->anchoredPosition = {0.f, -180.f};
         },
         true},
        {"everything hidden", [&] { root->AddComponent<CanvasGroup>()->alpha = 0.f; }, true},
        {"shown again", [&] { root->GetComponent<CanvasGroup>()->alpha = 1.f; }, true},
    };
    std::vector<std::uint8_t> fromPicture;
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(frame(*kept, keptUi, true), step.pictured) << step.name;
        fromPicture = pixels_;
        frame(*plain, plainUi, false);
        EXPECT_EQ(TestSupport::FrameDifference(fromPicture, pixels_, kWidth), "") << step.name;
    }
}

}  // namespace
