// The better-than bar: the text's colour and whole percentage, the arrow's place along the bar, and the
// ranges of the good, decent and bad draws.
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "../../engine/ui/UiFixture.h"
#include "BetterThanBar/BetterThanBar.h"
#include "LeaderboardContent.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

struct PercentCase {
    const char* name;
    float value;
    const char* text;
    float arrowShare;  // of the bar's length, from its left end
};

void PrintTo(const PercentCase& c, std::ostream* os) {
    *os << c.name;
}

class BetterThanBarTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        widget = Content::BuildBetterThanBar(Add("Area", {960.f, 300.f})->gameObject());
    }
    float Width() const { return widget->bar->rect().width; }
    // Where the arrow is along the bar, 0 at its left end and 1 at its right end.
    float ArrowShare() const { return widget->arrow->anchoredPosition.x / Width() + 0.5f; }
    // The whole percentage the text shows.
    int Percent() const {
        const std::string& t = widget->text->text;
        const std::size_t at = t.find("<b>") + 3;
        return std::stoi(t.substr(at, t.find('%') - at));
    }

    Vorplex::BetterThanBar* widget = nullptr;
};

class SetPercent : public BetterThanBarTest, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(SetPercent, WritesTheTextAndPlacesTheArrow) {
    const PercentCase& c = GetParam();
    const float y = widget->arrow->anchoredPosition.y;
    widget->SetPercent(c.value);
    EXPECT_EQ(widget->text->text, c.text);
    EXPECT_NEAR(ArrowShare(), c.arrowShare, 1e-5f);
    EXPECT_FLOAT_EQ(widget->arrow->anchoredPosition.y, y) << "the arrow only slides along";
}

INSTANTIATE_TEST_SUITE_P(
    BetterThanBar, SetPercent,
    ::testing::Values(
        PercentCase{"FortyIsOrange", 0.4f, "BETTER THAN <color=#FF6D00><b>40%</b></color>", 0.4f},
        PercentCase{"FortyOneIsGreen", 0.41f, "BETTER THAN <color=#64DD17><b>41%</b></color>", 0.41f},
        PercentCase{"AlmostAllIsTruncated", 0.999f, "BETTER THAN <color=#64DD17><b>99%</b></color>", 0.999f},
        PercentCase{"NoneIsOrange", 0.f, "BETTER THAN <color=#FF6D00><b>0%</b></color>", 0.f},
        PercentCase{"AllIsGreen", 1.f, "BETTER THAN <color=#64DD17><b>100%</b></color>", 1.f},
        PercentCase{"PastTheEndKeepsTheArrowOnTheBar", 1.5f, "BETTER THAN <color=#64DD17><b>150%</b></color>",
                    1.f},
        PercentCase{"BelowZeroKeepsTheArrowOnTheBar", -0.2f, "BETTER THAN <color=#FF6D00><b>-20%</b></color>",
                    0.f}),
    [](const ::testing::TestParamInfo<PercentCase>& info) { return std::string(info.param.name); });

struct DrawCase {
    const char* name;
    // A plain function rather than a member pointer, which the undefined-behaviour checker misreads.
    void (*draw)(Vorplex::BetterThanBar&);
    float low;
    float high;
};

void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << c.name;
}

class Draws : public BetterThanBarTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(Draws, StayInTheirRange) {
    const DrawCase& c = GetParam();
    Engine::Random::Seed(5);
    float lowest = 1.f, highest = 0.f;
    for (int i = 0; i < 200; ++i) {
        c.draw(*widget);
        const float share = ArrowShare();
        lowest = std::min(lowest, share);
        highest = std::max(highest, share);
        // The whole percentage under the arrow's share (truncated, so up to one below it).
        EXPECT_NEAR(static_cast<float>(Percent()), share * 100.f - 0.5f, 0.51f)
            << "the text matches the arrow";
    }
    EXPECT_GE(lowest, c.low - 1e-5f);
    EXPECT_LE(highest, c.high + 1e-5f);
    EXPECT_GT(highest - lowest, (c.high - c.low) * 0.8f) << "spread over the range";
}

INSTANTIATE_TEST_SUITE_P(
    BetterThanBar, Draws,
    ::testing::Values(DrawCase{"Good", [](Vorplex::BetterThanBar& b) { b.SetGood(); }, 0.75f, 0.99f},
                      DrawCase{"Decent", [](Vorplex::BetterThanBar& b) { b.SetDecent(); }, 0.4f, 0.6f},
                      DrawCase{"Bad", [](Vorplex::BetterThanBar& b) { b.SetBad(); }, 0.2f, 0.45f}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

}  // namespace
