// Currency views: the count from the shown number to a new one, frame by frame, and the counters bound
// to a currency that follow its changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../../engine/ui/UiFixture.h"
#include "Infrastructure/ServicesLocator.h"
#include "Services/CurrencyController/CurrencyController.h"
#include "UI/Currency/CurrencyView.h"
#include "UI/Currency/CurrencyViewGems.h"
#include "UI/Currency/CurrencyViewGold.h"
#include "UI/Currency/CurrencyViewMono.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;
using Vorplex::CurrencyView;

namespace {

// Shared base of the view tests. MakeView builds a view by hand, Shown and Number read its label,
// and frames are run explicitly, so each count advances by a known time.
class CurrencyViewTest : public UiFixture {
protected:
    // A view with its label and icon as the template makes them, wired before it wakes.
    template <class View = CurrencyView>
    View* MakeView(const char* name = "Counter") {
        GameObject* object = Add(name, {270.f, 88.f})->gameObject();
        // Switched off while the parts are attached. A counter that binds to its currency on
        // waking writes to the label straight away, so label and icon must be there before the
        // last SetActive.
        object->SetActive(false);
        auto* view = object->AddComponent<View>();
        view->textField = Add(object, "Text", {180.f, 80.f})->gameObject()->AddComponent<Text>();
        view->image = Add(object, "Icon", {100.f, 100.f})->gameObject()->AddComponent<Image>();
        object->SetActive(true);
        return view;
    }
    // A reference to the live label text, not a snapshot: copy it to compare with a later frame.
    static const std::string& Shown(const CurrencyView* view) { return view->textField->text; }
    // std::stol accepts a leading plus, so "+120" reads as 120. A test that cares about the sign
    // has to look at Shown.
    static long Number(const CurrencyView* view) { return std::stol(Shown(view)); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
};

TEST_F(CurrencyViewTest, CountingDownFromAPlusRewardDropsThePlusAndCallsBackAfterASecond) {
    CurrencyView* view = MakeView();
    view->SetText("+120");
    Frame();  // a frame's time has passed when the count starts
    int calls = 0;
    std::string shownAtCallback;
    view->SetText(0, 1.f, [&] {
        ++calls;
        shownAtCallback = Shown(view);
    });
    // The first step is shown within the call, with one frame's time already counted: 120 * 59 /
    // 60 = 118, which is below 120 and above 110.
    EXPECT_EQ(Shown(view).find('+'), std::string::npos) << Shown(view);
    EXPECT_LT(Number(view), 120);
    EXPECT_GT(Number(view), 110) << "the count starts from the reward shown";

    int frames = 0, firstZero = -1;
    while (calls == 0 && frames < 200) {
        Frame();
        ++frames;
        // Notes the first frame that shows zero, which comes before the callback. The call itself
        // covers 1/60 of the way, so after 59 more frames the count is at its end.
        if (firstZero < 0 && Shown(view) == "0") firstZero = frames;
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(shownAtCallback, "0");
    EXPECT_NEAR(firstZero, 59, 1) << "zero after about a second";
    EXPECT_NEAR(frames, 60, 1);
    // Half a second more, to see that the callback is not repeated.
    Frames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(view->IsCounting());
}

TEST_F(CurrencyViewTest, ASecondCountReplacesTheFirstAndStartsFromWhatIsShown) {
    CurrencyView* view = MakeView();
    view->SetText(std::uint64_t{0});
    Frame();
    int firstCalls = 0, secondCalls = 0;
    view->SetText(100, 1.f, [&] { ++firstCalls; });
    // The call and 15 frames make 16/60 of the way to 100, about 27, well inside the bounds of 10
    // and 40.
    Frames(15);
    const long shown = Number(view);
    ASSERT_GT(shown, 10);
    ASSERT_LT(shown, 40);

    view->SetText(0, 1.f, [&] { ++secondCalls; });
    // Starting from 27, the first step down is 27 * 59 / 60 = 26.55, shown as 27; so the label may
    // still equal the old number or be one less. A start from 100 would show 98.
    EXPECT_LE(Number(view), shown) << "on its way down from what was shown, not from 100";
    EXPECT_GE(Number(view), shown - 1);
    // Long enough for both counts to have ended, so a first count still running would have called
    // back by now.
    Frames(90);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(Shown(view), "0");
}

// Three in sixty frames is 0.05 a frame, so each whole number stays up for several frames. Just
// the changes are recorded, and a skipped or repeated number would alter the list.
TEST_F(CurrencyViewTest, ACountAtSixtyFramesASecondShowsEveryWholeNumberOnTheWay) {
    CurrencyView* view = MakeView();
    view->SetText(std::uint64_t{0});
    Frame();
    bool done = false;
    view->SetText(3, 1.f, [&] { done = true; });
    std::vector<std::string> seen{Shown(view)};
    for (int i = 0; i < 120 && !done; ++i) {
        Frame();
        if (Shown(view) != seen.back()) seen.push_back(Shown(view));
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "1", "2", "3"}));
}

// Quarter-second frames land exactly on the halves, which round to the even neighbour.
struct CountCase {
    const char* name;
    std::uint64_t from;
    std::uint64_t to;
    float duration;
    std::vector<std::string> shown;  // at the call, then after each frame until the callback
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class CountInQuarterSeconds : public CurrencyViewTest, public ::testing::WithParamInterface<CountCase> {};

// Counting 0 to 3 in 1.5 seconds moves 0.5 per frame. The call shows 0.5 as "0", then five frames
// give 1, 1.5, 2, 2.5 and 3, shown as 1, 2, 2, 2, 3. The sixth still shows 3 and the callback
// comes in the seventh, which is why each list ends with its target twice or more.
TEST_P(CountInQuarterSeconds, ShowsTheRoundedShareOfTheWayEachFrame) {
    const CountCase& c = GetParam();
    CurrencyView* view = MakeView();
    view->SetText(c.from);
    // The frame before the count must also last a quarter of a second, since its time is what the
    // first step uses.
    runtime.Frame(0.25f);
    bool done = false;
    view->SetText(c.to, c.duration, [&] { done = true; });
    std::vector<std::string> seen{Shown(view)};
    for (int i = 0; i < 20 && !done; ++i) {
        runtime.Frame(0.25f);
        if (!done) seen.push_back(Shown(view));
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(seen, c.shown);
    EXPECT_EQ(Shown(view), std::to_string(c.to));
}

// Counting down from 3 passes 2.5, 2, 1.5, 1, 0.5 and 0, shown as 2, 2, 2, 1, 0, 0. From 1000001
// the halves are 1000001.5, 1000002.5 and 1000003.5, shown as 1000002, 1000002 and 1000004.
INSTANTIATE_TEST_SUITE_P(
    CurrencyView, CountInQuarterSeconds,
    ::testing::Values(
        // 0.5 shows 0, 1.5 shows 2, 2.5 shows 2.
        CountCase{"UpThroughHalves", 0, 3, 1.5f, {"0", "1", "2", "2", "2", "3", "3"}},
        CountCase{"DownThroughHalves", 3, 0, 1.5f, {"2", "2", "2", "1", "0", "0", "0"}},
        CountCase{"LargeHalvesRoundToEven",
                  1000001,
                  1000004,
                  1.5f,
                  {"1000002", "1000002", "1000002", "1000003", "1000004", "1000004", "1000004"}},
        CountCase{"ToTheSameNumber", 7, 7, 0.5f, {"7", "7", "7"}}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

struct DurationCase {
    const char* name;
    float duration;
    // The view's own time, which stands in when the duration passed to SetText is zero or
    // negative.
    float animationTime;
    int frames;  // until the callback, at 60 a second
};

void PrintTo(const DurationCase& c, std::ostream* os) {
    *os << c.name;
}

class CountDuration : public CurrencyViewTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(CountDuration, TheCallbackComesAfterTheCountsTime) {
    const DurationCase& c = GetParam();
    CurrencyView* view = MakeView();
    view->SetAnimationTime(c.animationTime);
    view->SetText(std::uint64_t{0});
    Frame();
    int frames = 0;
    bool done = false;
    view->SetText(500, c.duration, [&] { done = true; });
    while (!done && frames < 300) {
        Frame();
        ++frames;
    }
    EXPECT_TRUE(done);
    // One frame either way is allowed, because sixtieths of a second do not add up exactly in
    // floating point.
    EXPECT_NEAR(frames, c.frames, 1);
    EXPECT_EQ(Shown(view), "500");
}

// The first two cases give the view an animation time that differs from the duration, so using the
// wrong one shows: 3 seconds would take 180 frames instead of 60, and half a second 30 instead of
// 120.
INSTANTIATE_TEST_SUITE_P(CurrencyView, CountDuration,
                         ::testing::Values(DurationCase{"OneSecond", 1.f, 3.f, 60},
                                           DurationCase{"TwoSeconds", 2.f, 0.5f, 120},
                                           DurationCase{"ZeroTakesTheAnimationTime", 0.f, 0.5f, 30},
                                           DurationCase{"NegativeTakesTheAnimationTime", -1.f, 0.5f, 30}),
                         [](const ::testing::TestParamInfo<DurationCase>& info) {
                             return std::string(info.param.name);
                         });

// A label counts as hidden in two ways, and both are tried: its object switched off here, and
// further down just the text component disabled.
TEST_F(CurrencyViewTest, ACountOnAHiddenLabelShowsTheTargetAtOnceAndStillCallsBack) {
    CurrencyView* view = MakeView();
    view->SetText(std::uint64_t{10});
    view->textField->gameObject()->SetActive(false);
    int calls = 0;
    view->SetText(50, 1.f, [&] { ++calls; });
    Frame();
    EXPECT_EQ(Shown(view), "50");
    EXPECT_EQ(calls, 1);

    // Switched off in the middle of a count, the same.
    view->textField->gameObject()->SetActive(true);
    view->SetText(90, 1.f, [&] { ++calls; });
    // Eleven sixtieths of the way from 50 to 90 is about 57, so the 90 expected one frame later
    // cannot come from the count itself.
    Frames(10);
    view->textField->SetEnabled(false);
    Frame();
    EXPECT_EQ(Shown(view), "90");
    EXPECT_EQ(calls, 2);
}

TEST_F(CurrencyViewTest, AStoppedCountStaysWhereItWasAndNeverCallsBack) {
    CurrencyView* view = MakeView();
    view->SetText(std::uint64_t{0});
    Frame();
    int calls = 0;
    view->SetText(600, 1.f, [&] { ++calls; });
    Frames(30);
    view->StopTextAnimation();
    // Copied, because Shown returns the live text and a comparison with a reference to it would
    // hold whatever happened.
    const std::string stopped = Shown(view);
    Frames(60);
    EXPECT_EQ(Shown(view), stopped);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(view->IsCounting());
}

// The callback belongs to a count whose view is gone. Ninety frames are more than the count's
// second, so a count that outlived the view would have called by then.
TEST_F(CurrencyViewTest, AViewDestroyedDuringACountEndsIt) {
    CurrencyView* view = MakeView();
    view->SetText(std::uint64_t{0});
    Frame();
    int calls = 0;
    view->SetText(600, 1.f, [&] { ++calls; });
    Frames(5);
    Destroy(view->gameObject());
    Frames(90);
    EXPECT_EQ(calls, 0);
}

TEST_F(CurrencyViewTest, TheIconCanBeChangedHiddenAndShown) {
    CurrencyView* view = MakeView();
    view->SetIcon("gem");
    EXPECT_EQ(view->image->sprite, "gem");
    view->HideIcon();
    EXPECT_FALSE(view->image->enabled());
    view->ShowIcon();
    EXPECT_TRUE(view->image->enabled());
}

// A counter bound to a currency.
class CurrencyViewMonoTest : public CurrencyViewTest {
protected:
    void SetUp() override {
        CurrencyViewTest::SetUp();
        gold.Icon = "coin";
        // Set before the view is bound, so 40 is the starting amount in the tests below and not a
        // change to be counted to.
        gold.Set(40);
        view = MakeView<Vorplex::CurrencyViewMono>();
        view->Initialize(&gold);
        // Gives the next count a frame's time to start with, so its first step already moves off
        // 40.
        Frame();
    }
    // The currencies here are not scene objects: the view lets go of them before they go.
    void TearDown() override {
        view->SetCurrency(nullptr);
        CurrencyViewTest::TearDown();
    }
    Vorplex::Currency gold;
    Vorplex::Currency gems;
    Vorplex::CurrencyViewMono* view = nullptr;
};

TEST_F(CurrencyViewMonoTest, BindingShowsTheAmountAndTheCurrencysIcon) {
    EXPECT_EQ(view->Currency(), &gold);
    EXPECT_EQ(Shown(view), "40");
    EXPECT_EQ(view->image->sprite, "coin");
}

// The new amount is 160. The call shows 42, 30 frames later the count is at 40 + 120 * 31 / 60 =
// 102, and after 61 frames in all it has ended.
TEST_F(CurrencyViewMonoTest, AChangeWhileShownCountsToTheNewAmountInASecond) {
    gold.Add(120);
    EXPECT_GT(Number(view), 40);
    EXPECT_LT(Number(view), 60) << "the first step of a one-second count";
    Frames(30);
    EXPECT_GT(Number(view), 80);
    EXPECT_LT(Number(view), 120);
    Frames(31);
    EXPECT_EQ(Shown(view), "160");
    EXPECT_FALSE(view->IsCounting());
}

// 40 + 60 - 5 = 95. No frame runs after switching on, so the amount has to be shown by the waking
// itself and not by a count.
TEST_F(CurrencyViewMonoTest, AChangeWhileHiddenShowsAtOnceWhenShownAgain) {
    view->gameObject()->SetActive(false);
    gold.Add(60);
    gold.Reduce(5);
    EXPECT_EQ(Shown(view), "40") << "not listening while off";
    view->gameObject()->SetActive(true);
    EXPECT_EQ(Shown(view), "95");
    EXPECT_FALSE(view->IsCounting());
}

// Off and on again within one frame, in the middle of a count: the new amount stays, the old count
// does not carry on to its target.
TEST_F(CurrencyViewMonoTest, ACountCutShortByHidingDoesNotOverwriteTheAmountShownAfter) {
    gold.Add(60);
    Frames(10);
    view->gameObject()->SetActive(false);
    // The cut count was heading for 100, while the amount is now 1100. The 90 frames below would
    // give a surviving count time to write its own target over it.
    gold.Add(1000);
    view->gameObject()->SetActive(true);
    EXPECT_EQ(Shown(view), "1100");
    Frames(90);
    EXPECT_EQ(Shown(view), "1100");
}

// Reset clears the amount without telling listeners, so the label is out of date until Add reports
// 0 + 7. The view then counts from the 40 it shows to 7.
TEST_F(CurrencyViewMonoTest, ASilentResetLeavesTheOldAmountUntilTheNextChange) {
    gold.Reset();
    Frames(5);
    EXPECT_EQ(Shown(view), "40");
    gold.Add(7);
    Frames(61);
    EXPECT_EQ(Shown(view), "7");
}

// Gold rises to 540 after the rebind. A listener left on the old currency would move the label
// away from 3.
TEST_F(CurrencyViewMonoTest, ARebindFollowsTheNewCurrencyOnly) {
    gems.Set(3);
    view->SetCurrency(&gems);
    EXPECT_EQ(Shown(view), "3");
    gold.Add(500);
    Frames(61);
    EXPECT_EQ(Shown(view), "3");
    gems.Add(2);
    Frames(61);
    EXPECT_EQ(Shown(view), "5");
}

// The top bar's counters find the currency service in the registry when they are created.
struct BoundCase {
    const char* name;
    bool gold;
};

void PrintTo(const BoundCase& c, std::ostream* os) {
    *os << c.name;
}

// The registry is filled in SetUp and the counter made later by the test, because the counter
// looks its service up on waking and would find nothing in the opposite order.
class BoundCounter : public CurrencyViewTest, public ::testing::WithParamInterface<BoundCase> {
protected:
    void SetUp() override {
        CurrencyViewTest::SetUp();
        GameObject* bootstrap = scene->CreateObject("Bootstrap");
        auto* locator = bootstrap->AddComponent<Vorplex::ServicesLocator>();
        locator->Initialize();
        controller =
            bootstrap->CreateChild("CurrencyController")->AddComponent<Vorplex::CurrencyController>();
        controller->Gold().Icon = "coin";
        controller->Gems().Icon = "gem";
        controller->Gold().Set(250);
        controller->Gems().Set(12);
        // Registered under the interface type, which is the key the counters look it up by.
        locator->RegisterService<Vorplex::ICurrencyController>(controller);
    }
    Vorplex::Currency& Bound() const { return GetParam().gold ? controller->Gold() : controller->Gems(); }
    Vorplex::CurrencyViewMono* MakeCounter() {
        if (GetParam().gold) return MakeView<Vorplex::CurrencyViewGold>();
        return MakeView<Vorplex::CurrencyViewGems>();
    }
    Vorplex::CurrencyController* controller = nullptr;
};

// The expected values are read from the currency itself: gold goes from 250 to 280, gems from 12
// to 42.
TEST_P(BoundCounter, ShowsItsCurrencyWithItsIconAndFollowsIt) {
    Vorplex::CurrencyViewMono* counter = MakeCounter();
    EXPECT_EQ(counter->Currency(), &Bound());
    EXPECT_EQ(Shown(counter), std::to_string(Bound().Amount));
    EXPECT_EQ(counter->image->sprite, Bound().Icon);
    Bound().Add(30);
    Frames(61);
    EXPECT_EQ(Shown(counter), std::to_string(Bound().Amount));
}

TEST_P(BoundCounter, LetsGoOfTheCurrencyWhenTheServiceIsDestroyed) {
    Vorplex::CurrencyViewMono* counter = MakeCounter();
    Frame();
    // Destroys the service within the call, so the binding can be checked on the next line without
    // a frame in between.
    DestroyImmediate(controller->gameObject());
    EXPECT_EQ(counter->Currency(), nullptr);
    // Waking again is when a counter reads its currency, so a pointer still held to the destroyed
    // one would be used here.
    counter->gameObject()->SetActive(false);
    counter->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(Shown(counter), GetParam().gold ? "250" : "12") << "the last amount stays";
}

INSTANTIATE_TEST_SUITE_P(CurrencyView, BoundCounter,
                         ::testing::Values(BoundCase{"Gold", true}, BoundCase{"Gems", false}),
                         [](const ::testing::TestParamInfo<BoundCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
