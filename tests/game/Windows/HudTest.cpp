// The run's HUD as the content builds it: its texts, the home button's wiring, the spin counter's show and
// hide, and the progress bar's fills; and, in every window shape, that only the home button takes presses
// while the rest of the screen belongs to the run.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "ContentData.h"
#include "HudContent.h"
#include "Services/InputController/InputController.h"
#include "SpinsProgressBar/SpinsProgressBar.h"
#include "UI/HyperCasualButton.h"
#include "UI/ProgressBar.h"
#include "UI/UI.h"
#include "UI/Windows/HUD.h"
#include "UiContent.h"
#include "WindowsFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace Engine;
using Vorplex::ProgressBar;
using Vorplex::SpinsProgressBar;

namespace {

// Builds the HUD straight onto the fixture's canvas and opens it, so each test starts from an
// open, laid out window with no home event counted.
class HudTest : public WindowsTesting::WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        hud = Content::BuildHud(canvas->gameObject());
        // Counts the HUD's own event, not the button's clicks, so tests can tell a tap that was
        // ignored from one that missed.
        hud->OnHomeButtonClicked.Subscribe([this] { ++homes; });
        // Its first frame: the window closes itself, the spin counter has hidden itself at creation.
        Idle(0.05f);
        hud->OpenNow();
        // Laid out open, so taps land where the button is.
        Idle(0.05f);
    }
    RectTransform* HomeRect() const { return hud->HomeButton()->baseRect.Get(); }
    float Scale(const Component* c) const { return c->transform()->localScale().x; }
    // Steps one frame at a time for `seconds`, calling `each` after every frame.
    template <class F>
    void Watch(float seconds, F each) {
        // The added half rounds to the nearest frame: 0.3 s gives 18.5, cut to 18. Without it a
        // product just under a whole number would lose a frame.
        for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i) {
            Idle(1.f / 60.f);
            each();
        }
    }

    Vorplex::HUD* hud = nullptr;
    int homes = 0;
};

TEST_F(HudTest, TextsShowTheLevelAndTheWholeMetresTravelled) {
    struct Case {
        float distance;
        const char* shown;
    };
    // Truncated towards zero, never rounded.
    for (const Case& c : {Case{0.99f, "0M"}, Case{123.5f, "123M"}, Case{12.9f, "12M"}, Case{0.f, "0M"},
                          Case{-0.5f, "0M"}, Case{4096.99f, "4096M"}}) {
        // -0.5 becomes 0 and shows no minus sign, and 4096.99 stays 4096 where rounding would give
        // 4097.
        hud->SetDistance(c.distance);
        EXPECT_EQ(hud->distanceTextField->text, c.shown) << c.distance;
    }
    for (int level : {1, 7, 120}) {
        hud->SetLevel(level);
        EXPECT_EQ(hud->levelText->text, std::to_string(level));
    }
}

TEST_F(HudTest, HomeButtonRaisesOncePerOpening) {
    // Every tap below reaches the button itself.
    int taps = 0;
    // Listens to the button directly. If a tap missed the button, the count of home events could
    // look right for the wrong reason.
    hud->HomeButton()->OnClickUp().Subscribe([&] { ++taps; });
    Tap(HomeRect());
    Tap(HomeRect());
    ASSERT_EQ(taps, 2);
    EXPECT_EQ(homes, 1) << "a second tap before the HUD closes does nothing";

    // Closing: the button still animates, but nobody hears it.
    hud->CloseAnimated();
    // Reopening straight after the close, with no frame between, must arm the event again; the
    // next two taps then add one home event, not two.
    hud->OpenAnimated();
    Idle(0.05f);
    Tap(HomeRect());
    Tap(HomeRect());
    EXPECT_EQ(homes, 2);

    hud->CloseAnimated();
    Tap(HomeRect());
    // Two taps, two more after reopening and one after the last close: the button itself heard all
    // five.
    ASSERT_EQ(taps, 5);
    EXPECT_EQ(homes, 2);
}

// SetUp has already opened the HUD, so these are the second and third openings. If each one
// subscribed to the button afresh, a single tap would raise the home event several times.
TEST_F(HudTest, OpeningAnOpenHudAgainDoesNotDoubleTheHomeEvent) {
    hud->OpenNow();
    hud->OpenAnimated();
    Idle(0.05f);
    int raw = 0;
    hud->HomeButton()->OnClickUp().Subscribe([&] { ++raw; });
    Tap(HomeRect());
    ASSERT_EQ(raw, 1) << "the tap reached the button";
    EXPECT_EQ(homes, 1);
}

// The same fill value is sent before and after SetCount. Only the second sticks, because SetCount
// with a positive number makes the counter active at once, without waiting for its animation.
TEST_F(HudTest, SpinCounterStartsHiddenAndDropsFillsWhileHidden) {
    SpinsProgressBar* spins = hud->SpinsProgressBar();
    ASSERT_NE(spins, nullptr);
    EXPECT_FALSE(spins->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Scale(spins), 0.f);

    spins->SetFill(0.5f);
    EXPECT_FLOAT_EQ(spins->fill->fillAmount, 0.f) << "hidden: dropped";
    spins->SetCount(1);
    spins->SetFill(0.5f);
    EXPECT_FLOAT_EQ(spins->fill->fillAmount, 0.5f);
}

TEST_F(HudTest, SpinCounterShowsTheCountWithAnOvershootAndAPop) {
    SpinsProgressBar* spins = hud->SpinsProgressBar();
    Transform* text = spins->countText->transform();
    spins->SetCount(3);
    EXPECT_TRUE(spins->gameObject()->activeSelf());
    EXPECT_EQ(spins->countText->text, "X3");

    // Both peaks pass before the watch ends, so they have to be caught frame by frame; the values
    // at the end would show neither the overshoot nor the pop.
    float most = 0.f, textMost = 0.f;
    Watch(0.3f, [&] {
        most = std::max(most, Scale(spins));
        textMost = std::max(textMost, text->localScale().x);
    });
    EXPECT_GT(most, 1.02f) << "OutBack goes past full size";
    // The tolerance allows for the highest point of the pop falling between two frames.
    EXPECT_NEAR(textMost, SpinsProgressBar::kPopScale, 0.02f);
    EXPECT_NEAR(text->localScale().x, 1.f, 1e-4f) << "the pop takes 0.3 s";
    // Together with the 0.3 s watched above this makes 0.52 s, just past the end of the growth.
    Idle(0.22f);
    EXPECT_NEAR(Scale(spins), 1.f, 1e-4f) << "settled after 0.5 s";

    spins->SetCount(12);
    EXPECT_EQ(spins->countText->text, "X12");
}

TEST_F(HudTest, SpinCounterAtZeroShrinksAwayInAThirdOfASecond) {
    SpinsProgressBar* spins = hud->SpinsProgressBar();
    // A negative count must act like zero. The second pass also shows that a counter which has
    // shrunk away comes back at the next positive count.
    for (int zeroOrLess : {0, -2}) {
        SCOPED_TRACE(zeroOrLess);
        spins->SetCount(2);
        // Longer than the 0.5 s growth, so the shrink starts from full size and the times below
        // measure the shrink alone.
        Idle(0.6f);
        ASSERT_FLOAT_EQ(Scale(spins), 1.f);
        spins->SetCount(zeroOrLess);
        // Caught partway: the scale has left 1 but not reached 0, and the object must stay active
        // or the rest of the shrink would not be seen.
        Idle(0.15f);
        EXPECT_GT(Scale(spins), 0.f);
        EXPECT_LT(Scale(spins), 1.f);
        EXPECT_TRUE(spins->gameObject()->activeSelf()) << "still shrinking";
        // This brings the time since the count dropped to 0.32 s, when the scale must be 0 and the
        // object switched off.
        Idle(0.17f);
        EXPECT_FLOAT_EQ(Scale(spins), 0.f);
        EXPECT_FALSE(spins->gameObject()->activeSelf());
    }
}

TEST_F(HudTest, TheHudsBarIsASlicedLeftToRightBarThatThinsNearEmpty) {
    ProgressBar* bar = hud->ProgressBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->CurrentType(), ProgressBar::Type::Sliced);
    EXPECT_EQ(bar->CurrentDirection(), ProgressBar::Direction::LeftToRight);
    RectTransform* fill = bar->fill->rectTransform();

    // Below 0.07 the thickness goes from a half to full size: 0.5 + 0.5 * 0.035 / 0.07 = 0.75.
    // Only y shrinks, since the length comes from the anchors.
    bar->UpdateFillNow(0.035f);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.035f);
    EXPECT_FLOAT_EQ(fill->anchorMin.x, 0.f);
    EXPECT_FLOAT_EQ(fill->transform()->localScale().y, 0.75f);
    EXPECT_FLOAT_EQ(fill->transform()->localScale().x, 1.f);
    bar->UpdateFillNow(0.5f);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.5f);
    EXPECT_FLOAT_EQ(fill->transform()->localScale().y, 1.f);
}

// The UI template as the game copies it: the root hands out the copy's own HUD, wired to its own parts,
// which sit where the layout dump names them.
class HudTemplateTest : public WindowsTesting::WindowsFixture {};

TEST_F(HudTemplateTest, TheTemplatesHudIsTheRootsOwnWithItsNamedParts) {
    auto templ = Content::BuildUiTemplate(Content::ContentData{});
    GameObject* copy = Instantiate(*templ);
    auto* ui = copy->GetComponent<Vorplex::UI>();
    // What this test touches needs none of the five services, so nulls are enough.
    ui->Construct(nullptr, nullptr, nullptr, nullptr, nullptr);
    Idle(0.05f);
    Vorplex::HUD* copied = ui->HUD();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->IsOpen()) << "the run opens it";
    // Turns a missing component into the text "none", so a wrong path shows up as a readable
    // mismatch.
    auto path = [](const Component* c) { return c ? c->gameObject()->Path() : std::string("none"); };
    EXPECT_EQ(path(copied), "UI/Content/HUD");
    EXPECT_EQ(path(copied->HomeButton()), "UI/Content/HUD/Base/HomeButton");
    EXPECT_EQ(path(copied->levelText.Get()), "UI/Content/HUD/Base/LevelProgress/LevelBadge/LevelText");
    EXPECT_EQ(path(copied->ProgressBar()), "UI/Content/HUD/Base/LevelProgress/ProgressBar");
    EXPECT_EQ(path(copied->ProgressBar()->fill.Get()),
              "UI/Content/HUD/Base/LevelProgress/ProgressBar/FillArea/Fill");
    EXPECT_EQ(path(copied->distanceTextField.Get()), "UI/Content/HUD/Base/Distance/DistanceText");
    EXPECT_EQ(path(copied->SpinsProgressBar()), "UI/Content/HUD/Base/SpinsProgressBar");
    EXPECT_EQ(path(copied->SpinsProgressBar()->countText.Get()),
              "UI/Content/HUD/Base/SpinsProgressBar/CountText");
    EXPECT_EQ(path(copied->SpinsProgressBar()->fill.Get()),
              "UI/Content/HUD/Base/SpinsProgressBar/Track/Fill");

    ui->ShowHUD();
    Idle(0.4f);
    EXPECT_FALSE(copied->SpinsProgressBar()->gameObject()->activeSelf()) << "hidden until the first spin";
    // If the copied bar still pointed at the template's fill, that one would thin and the scale
    // read here would stay at 1.
    copied->ProgressBar()->UpdateFillNow(0.035f);
    EXPECT_FLOAT_EQ(copied->ProgressBar()->fill->rectTransform()->transform()->localScale().y, 0.75f)
        << "the copy's bar moves its own fill";
    int homes = 0;
    copied->OnHomeButtonClicked.Subscribe([&] { ++homes; });
    Tap(copied->HomeButton()->baseRect.Get());
    EXPECT_EQ(homes, 1);
}

// A bar built by hand: an area holding the fill image, under the bar's own object.
class ProgressBarTest : public WindowsTesting::WindowsFixture {
protected:
    // Builds the bar with its object switched off, so that it first becomes active with its image,
    // times and colours in place. Each call adds a separate bar, so a test may hold several.
    ProgressBar* MakeBar(ProgressBar::Type type, ProgressBar::Direction direction) {
        RectTransform* root = Add("Bar", {600.f, 60.f});
        RectTransform* area = Add(root->gameObject(), "FillArea", {580.f, 40.f});
        RectTransform* fillRect = Add(area->gameObject(), "Fill", {});
        // Neither anchor starts at an edge, so a test can tell which end was moved and which was
        // left alone.
        fillRect->anchorMin = {0.2f, 0.f};
        fillRect->anchorMax = {0.8f, 1.f};
        auto* image = fillRect->gameObject()->AddComponent<Image>();
        image->color = kGreen;
        root->gameObject()->SetActive(false);
        auto* bar = root->gameObject()->AddComponent<ProgressBar>();
        bar->fill = image;
        // One second for a whole glide, so the waits in the tests read as shares of it.
        bar->fillDuration = 1.f;
        bar->highlightColor = kFlash;
        // The direction first: the type's Initialize then works from it.
        bar->SetDirection(direction);
        bar->SetType(type);
        root->gameObject()->SetActive(true);
        return bar;
    }
    // Thickness and length live on the same rectangle: the y scale is the thickness and the x
    // anchors give the length.
    static RectTransform* FillRect(const ProgressBar* bar) { return bar->fill->rectTransform(); }
    static float Thickness(const ProgressBar* bar) { return FillRect(bar)->transform()->localScale().y; }

    static constexpr Color kGreen{0.2f, 0.8f, 0.3f, 1.f};
    static constexpr Color kFlash{1.f, 0.f, 1.f, 1.f};
};

// One row of the fill table. It lists the results of both ways to show a value, the anchors and
// the fill amount, so each row also checks that the way not in use stays untouched.
struct FillCase {
    const char* name;
    ProgressBar::Type type;
    ProgressBar::Direction direction;
    float value;
    // The fill's horizontal anchors, its vertical scale and its fill amount after UpdateFillNow.
    float anchorMinX, anchorMaxX, thickness, fillAmount;
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the parameter through WithParamInterface, because the base fixture already brings in
// testing::Test and TestWithParam would add it a second time.
class ProgressBarFillTest : public ProgressBarTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ProgressBarFillTest, UpdateFillNowMovesTheFarEndOrTheFillAmount) {
    const FillCase& c = GetParam();
    ProgressBar* bar = MakeBar(c.type, c.direction);
    // A sliced bar moves one anchor and keeps a fill amount of 1; a filled bar keeps the anchors
    // at 0 and 1 and changes the fill amount.
    bar->UpdateFillNow(c.value);
    EXPECT_FLOAT_EQ(FillRect(bar)->anchorMin.x, c.anchorMinX);
    EXPECT_FLOAT_EQ(FillRect(bar)->anchorMax.x, c.anchorMaxX);
    EXPECT_FLOAT_EQ(Thickness(bar), c.thickness);
    EXPECT_FLOAT_EQ(bar->fill->fillAmount, c.fillAmount);
    EXPECT_EQ(bar->fill->type,
              c.type == ProgressBar::Type::Sliced ? Image::Type::Sliced : Image::Type::Filled);
}

using T = ProgressBar::Type;
using D = ProgressBar::Direction;
// From right to left the moving end is the left anchor, at 1 - value: 0.035 gives 0.965. The
// thickness is 0.5 at empty, 0.75 at 0.035 and full from 0.07, where the rows sit right on the
// limit.
INSTANTIATE_TEST_SUITE_P(
    Bars, ProgressBarFillTest,
    ::testing::Values(
        FillCase{"SlicedLeftToRightHalf", T::Sliced, D::LeftToRight, 0.5f, 0.f, 0.5f, 1.f, 1.f},
        FillCase{"SlicedLeftToRightThin", T::Sliced, D::LeftToRight, 0.035f, 0.f, 0.035f, 0.75f, 1.f},
        FillCase{"SlicedLeftToRightEmpty", T::Sliced, D::LeftToRight, 0.f, 0.f, 0.f, 0.5f, 1.f},
        FillCase{"SlicedLeftToRightAtTheEdge", T::Sliced, D::LeftToRight, 0.07f, 0.f, 0.07f, 1.f, 1.f},
        FillCase{"SlicedRightToLeftThin", T::Sliced, D::RightToLeft, 0.035f, 0.965f, 1.f, 0.75f, 1.f},
        FillCase{"SlicedRightToLeftFull", T::Sliced, D::RightToLeft, 1.f, 0.f, 1.f, 1.f, 1.f},
        // A filled bar covers its area and only cuts the image: nothing thins.
        FillCase{"FilledLeftToRight", T::Filled, D::LeftToRight, 0.035f, 0.f, 1.f, 1.f, 0.035f},
        FillCase{"FilledRightToLeft", T::Filled, D::RightToLeft, 0.6f, 0.f, 1.f, 1.f, 0.6f}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(ProgressBarTest, InitializeAnchorsTheFixedEndOrStretchesAFilledBar) {
    ProgressBar* leftToRight = MakeBar(T::Sliced, D::LeftToRight);
    // Initialize sets only the end that stays put. The other still has the 0.8 from MakeBar,
    // because no value has been given yet.
    EXPECT_FLOAT_EQ(FillRect(leftToRight)->anchorMin.x, 0.f);
    EXPECT_FLOAT_EQ(FillRect(leftToRight)->anchorMax.x, 0.8f) << "the moving end is left alone";

    ProgressBar* rightToLeft = MakeBar(T::Sliced, D::RightToLeft);
    EXPECT_FLOAT_EQ(FillRect(rightToLeft)->anchorMin.x, 0.2f) << "the moving end is left alone";
    EXPECT_FLOAT_EQ(FillRect(rightToLeft)->anchorMax.x, 1.f);

    for (D direction : {D::LeftToRight, D::RightToLeft}) {
        ProgressBar* filled = MakeBar(T::Filled, direction);
        EXPECT_EQ(filled->fill->type, Image::Type::Filled);
        // Origin 1 cuts the image from the right-hand side, which is how a filled bar gets its
        // direction, as its anchors are the same both ways.
        EXPECT_EQ(filled->fill->fillOrigin, direction == D::RightToLeft ? 1 : 0);
        EXPECT_FLOAT_EQ(FillRect(filled)->anchorMin.x, 0.f);
        EXPECT_FLOAT_EQ(FillRect(filled)->anchorMin.y, 0.f);
        EXPECT_FLOAT_EQ(FillRect(filled)->anchorMax.x, 1.f);
        EXPECT_FLOAT_EQ(FillRect(filled)->anchorMax.y, 1.f);
    }

    // Switching the direction afterwards re-anchors the new fixed end.
    leftToRight->SetDirection(D::RightToLeft);
    EXPECT_EQ(leftToRight->CurrentDirection(), D::RightToLeft);
    EXPECT_FLOAT_EQ(FillRect(leftToRight)->anchorMax.x, 1.f);
}

TEST_F(ProgressBarTest, AnimatedFillGlidesThereWhileTheBarPopsAndFlashes) {
    ProgressBar* bar = MakeBar(T::Sliced, D::LeftToRight);
    bar->UpdateFillNow(0.2f);
    // The pop scales the area around the fill, while the thinning scales the fill itself, so the
    // two do not overwrite each other.
    Transform* area = FillRect(bar)->parentRect()->transform();

    bar->UpdateFillAnimated(0.05f);
    // About 0.857, worked out from the target 0.05 and not from the 0.2 where the fill still
    // stands.
    EXPECT_FLOAT_EQ(Thickness(bar), 0.5f + 0.5f * 0.05f / 0.07f) << "thinned at once for where it goes";
    // The pop and the flash are both at their height 0.1 s in, while the glide has most of its
    // second left.
    Idle(0.1f);
    EXPECT_NEAR(area->localScale().x, ProgressBar::kPopScale, 1e-3f);
    EXPECT_NEAR(area->localScale().y, ProgressBar::kPopScale, 1e-3f);
    EXPECT_NEAR(bar->fill->color.g, kFlash.g, 0.02f) << "flashed";
    const float early = FillRect(bar)->anchorMax.x;
    EXPECT_LT(early, 0.2f);
    EXPECT_GT(early, 0.05f) << "still on its way";
    // 0.4 s after the start the pop and the flash are over, though the glide is not.
    Idle(0.3f);
    EXPECT_NEAR(area->localScale().x, 1.f, 1e-4f);
    EXPECT_NEAR(bar->fill->color.g, kGreen.g, 1e-3f) << "back to its own colour";
    // 0.1 + 0.3 + 0.65 = 1.05 s, just past fillDuration, so the anchor rests exactly on the
    // target.
    Idle(0.65f);
    EXPECT_FLOAT_EQ(FillRect(bar)->anchorMax.x, 0.05f);

    // A new value midway takes over from where the fill is.
    bar->UpdateFillAnimated(0.9f);
    EXPECT_FLOAT_EQ(Thickness(bar), 1.f);
    Idle(0.5f);
    // The first glide is halfway through its second here. After 1.05 s more the fill must stand at
    // the newer target, not at 0.9.
    bar->UpdateFillAnimated(0.3f);
    Idle(1.05f);
    EXPECT_FLOAT_EQ(FillRect(bar)->anchorMax.x, 0.3f);
}

TEST_F(ProgressBarTest, AnimatedFillOfAFilledBarIsAtOnceAndHidingStopsAGlide) {
    ProgressBar* filled = MakeBar(T::Filled, D::LeftToRight);
    filled->UpdateFillAnimated(0.4f);
    // Checked with no frame in between: a filled bar does not glide.
    EXPECT_FLOAT_EQ(filled->fill->fillAmount, 0.4f);

    ProgressBar* sliced = MakeBar(T::Sliced, D::RightToLeft);
    // Empty from right to left puts the left anchor at 1. The glide to full takes it towards 0, so
    // a value strictly between them shows that it was stopped on the way.
    sliced->UpdateFillNow(0.f);
    sliced->UpdateFillAnimated(1.f);
    Idle(0.3f);
    sliced->HideProgressBarNow();
    EXPECT_FALSE(sliced->gameObject()->activeSelf());
    const float stopped = FillRect(sliced)->anchorMin.x;
    EXPECT_GT(stopped, 0.f);
    EXPECT_LT(stopped, 1.f);
    sliced->ShowProgressBarNow();
    // The glide had about 0.7 s to go, so one that was merely paused while hidden would move the
    // anchor on in this time.
    Idle(1.f);
    EXPECT_TRUE(sliced->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(FillRect(sliced)->anchorMin.x, stopped) << "the glide was killed";
}

// The HUD with every part showing, in the window shapes the game runs in.
struct ScreenShape {
    const char* name;
    int width;
    int height;
};

void PrintTo(const ScreenShape& s, std::ostream* os) {
    *os << s.name;
}

// Uses the real input controller and event system, not a fake, so a press is sorted into interface
// or scene by what lies under the pointer.
class HudInWindowShapes : public WindowsTesting::WindowsFixture,
                          public ::testing::WithParamInterface<ScreenShape> {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        Screen(GetParam().width, GetParam().height);
        hud = Content::BuildHud(canvas->gameObject());
        Idle(0.05f);
        hud->OpenNow();
        hud->SetLevel(3);
        hud->SetDistance(57.f);
        hud->ProgressBar()->UpdateFillNow(0.5f);
        hud->SpinsProgressBar()->SetCount(2);
        // Lets the spin counter finish its 0.5 s growth, so its rectangle is measured at full
        // size.
        Idle(0.6f);
        input = scene->CreateObject("InputController")->AddComponent<Vorplex::InputController>();
        input->SetEventSystem(EventSystem::Current());
        Idle(1.f / 60.f);
    }
    // The parts a player reads, by name.
    struct Part {
        const char* name;
        Rect rect;
    };
    // The tests pick parts by index: 0 is the home button, 3 the distance and 4 the spin counter,
    // so a new part belongs at the end. The badge and the distance are measured by the parent of
    // their text, which is the panel and not just the letters.
    std::vector<Part> Parts() const {
        auto rectOf = [](const Component* c) { return c->GetComponent<RectTransform>()->ScreenRect(); };
        return {{"HomeButton", rectOf(hud->HomeButton())},
                {"LevelBadge", hud->levelText->rectTransform()->parentRect()->ScreenRect()},
                {"ProgressBar", rectOf(hud->ProgressBar())},
                {"Distance", hud->distanceTextField->rectTransform()->parentRect()->ScreenRect()},
                {"SpinsProgressBar", rectOf(hud->SpinsProgressBar())}};
    }
    // Whether the run's input service sees a press at `at` as one on the user interface.
    bool PressIsOnUI(Vector2 at) {
        Mouse(at, true);
        const bool onUI = input->GetPointerDownOnUI();
        // A press must count as exactly one of the two; this fails when both flags are set and
        // also when neither is.
        EXPECT_NE(onUI, input->GetPointerDownOnScene());
        // Releases the button so that the next call starts a fresh press.
        Mouse(at, false);
        return onUI;
    }

    Vorplex::HUD* hud = nullptr;
    Vorplex::InputController* input = nullptr;
};

TEST_P(HudInWindowShapes, PartsStayOnScreenAlongTheTopWithoutOverlapping) {
    const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
    const std::vector<Part> parts = Parts();
    for (const Part& p : parts) {
        SCOPED_TRACE(p.name);
        EXPECT_GE(p.rect.x, 0.f);
        EXPECT_LE(p.rect.xMax(), w);
        EXPECT_LE(p.rect.yMax(), h);
        // The robot tumbles in the middle: the HUD keeps to the top third.
        EXPECT_GE(p.rect.y, h * 0.65f);
    }
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            const Rect& a = parts[i].rect;
            const Rect& b = parts[j].rect;
            // Two rectangles are apart when one ends before the other begins on either axis. Edges
            // that just touch count as apart.
            const bool apart = a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y;
            // The badge sits on the bar's end on purpose.
            if (std::string(parts[i].name) == "LevelBadge" && std::string(parts[j].name) == "ProgressBar")
                continue;
            EXPECT_TRUE(apart) << parts[i].name << " overlaps " << parts[j].name;
        }
    // Held in the corners and the middle of the top edge, whatever the shape.
    const Rect home = parts[0].rect, spins = parts[4].rect;
    EXPECT_LT(home.x, w * 0.1f);
    EXPECT_GT(spins.xMax(), w * 0.9f);
    // Takes the parent of the bar, because the group is what sits in the middle; the badge at one
    // end may push the bar itself off centre.
    const Rect progress = hud->ProgressBar()->GetComponent<RectTransform>()->parentRect()->ScreenRect();
    // Half a pixel allows for sizes that do not scale to whole pixels.
    EXPECT_NEAR(progress.center().x, w * 0.5f, 0.5f);
    EXPECT_NEAR(parts[3].rect.center().x, w * 0.5f, 0.5f) << "the distance under it";
}

TEST_P(HudInWindowShapes, OnlyTheHomeButtonTakesPresses) {
    const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
    for (const Part& p : Parts()) {
        // The centre of each other part must let the press through, even though it is drawn there.
        if (std::string(p.name) == "HomeButton") continue;
        EXPECT_FALSE(PressIsOnUI(p.rect.center())) << p.name << " would keep the press from the run";
    }
    for (Vector2 at : {Vector2{w * 0.5f, h * 0.5f}, Vector2{w * 0.5f, h * 0.2f}})
        EXPECT_FALSE(PressIsOnUI(at)) << "the run's counter-rotation press";

    const Vector2 home = hud->HomeButton()->baseRect->ScreenRect().center();
    EXPECT_TRUE(PressIsOnUI(home));
    std::vector<GameObject*> hits;
    EventSystem::Current()->RaycastAll(home, hits);
    ASSERT_FALSE(hits.empty());
    // The front hit may be a picture inside the button, so the check asks which component handles
    // its press instead of comparing the object that was hit.
    EXPECT_EQ(EventSystem::FindHandler(hits.front(), kPointerDown), hud->HomeButton());
}

// The same layout rules run at the reference size, at half of it, turned on its side and on a very
// small screen. The names become part of the test names, so they hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Shapes, HudInWindowShapes,
    ::testing::Values(ScreenShape{"Reference1080x1920", 1080, 1920}, ScreenShape{"Portrait540x960", 540, 960},
                      ScreenShape{"Landscape960x540", 960, 540}, ScreenShape{"Tiny320x480", 320, 480}),
    [](const ::testing::TestParamInfo<ScreenShape>& info) { return std::string(info.param.name); });

}  // namespace
