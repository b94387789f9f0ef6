/*
 * Checks how changed shapes, given as float bounds, become a short list of whole-pixel rectangles
 * to redraw. A table of cases runs through one parameterized test that begins a screen, adds the
 * shapes in order and compares the resulting rectangles. A separate test covers the full-screen
 * request and reuse of one object, where Begin starts the gathering afresh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/UiDamage.h"

using Engine::PixelRect;
using Engine::UiDamage;

namespace Engine {
// Lives in the type's own namespace because GoogleTest finds it by argument-dependent lookup;
// failures then show coordinates instead of raw bytes.
void PrintTo(const PixelRect& r, std::ostream* os) {
    *os << "[" << r.x0 << "," << r.y0 << " .. " << r.x1 << "," << r.y1 << "]";
}
}  // namespace Engine

namespace {

struct Bounds {
    float x0, y0, x1, y1;
};

struct DamageCase {
    std::string name;
    std::vector<Bounds> shapes;
    // Listed by y0, then x0, to match the sort in the test.
    std::vector<PixelRect> want;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class UiDamageCases : public ::testing::TestWithParam<DamageCase> {};

// On a 540x960 screen.
TEST_P(UiDamageCases, GathersTheChangedShapesIntoAFewRectangles) {
    UiDamage damage;
    damage.Begin(540, 960);
    for (const Bounds& b : GetParam().shapes) damage.Add(b.x0, b.y0, b.x1, b.y1);
    std::vector<PixelRect> got = damage.rects();
    // Sorting makes the comparison independent of the order in which joins leave the rectangles.
    std::sort(got.begin(), got.end(), [](const PixelRect& a, const PixelRect& b) {
        return a.y0 != b.y0 ? a.y0 < b.y0 : a.x0 < b.x0;
    });
    EXPECT_EQ(got, GetParam().want);
}

// Edges round outwards and gain one pixel: 10.5 to 30 becomes 9 to 31, then is cut to the screen.
// Joining allows a gap: widened edges at 201 and 209 still merge. In the last case the joined pair
// wastes a gap of 38 by 41 pixels, 1558 in all, far less than any other pair. Case names become
// test names, so they must be unique and use just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, UiDamageCases,
    ::testing::Values(
        DamageCase{"nothing_changed", {}, {}},
        DamageCase{"one_shape_widened_to_whole_pixels_and_its_edge",
                   {{10.5f, 20.2f, 30.f, 40.7f}},
                   {{9, 19, 31, 42}}},
        DamageCase{"kept_to_the_screen", {{-50.f, 900.f, 600.f, 1200.f}}, {{0, 899, 540, 960}}},
        DamageCase{"wholly_off_the_screen", {{-300.f, 10.f, -100.f, 50.f}, {600.f, 10.f, 700.f, 50.f}}, {}},
        DamageCase{"not_a_number", {{kNaN, 0.f, 10.f, 10.f}, {0.f, 0.f, 10.f, kNaN}}, {}},
        DamageCase{"overlapping_shapes_join",
                   {{100.f, 100.f, 200.f, 200.f}, {150.f, 150.f, 300.f, 250.f}},
                   {{99, 99, 301, 251}}},
        DamageCase{"nearly_touching_shapes_join",
                   {{100.f, 100.f, 200.f, 200.f}, {210.f, 100.f, 260.f, 200.f}},
                   {{99, 99, 261, 201}}},
        DamageCase{"far_apart_shapes_stay_apart",
                   {{10.f, 10.f, 50.f, 50.f}, {400.f, 800.f, 450.f, 850.f}},
                   {{9, 9, 51, 51}, {399, 799, 451, 851}}},
        // A join can reach a third rectangle it did not touch before.
        DamageCase{"a_join_that_reaches_another_takes_it_in",
                   {{10.f, 10.f, 50.f, 50.f}, {200.f, 10.f, 240.f, 50.f}, {40.f, 10.f, 210.f, 50.f}},
                   {{9, 9, 241, 51}}},
        // Five apart: past four, the two whose union wastes least are joined (the two at the top left,
        // beyond the gap but nearest).
        DamageCase{"past_four_the_cheapest_pair_joins",
                   {{0.f, 920.f, 40.f, 960.f},
                    {80.f, 920.f, 120.f, 960.f},
                    {500.f, 920.f, 540.f, 960.f},
                    {0.f, 0.f, 40.f, 40.f},
                    {500.f, 0.f, 540.f, 40.f}},
                   {{0, 0, 41, 41}, {499, 0, 540, 41}, {0, 919, 121, 960}, {499, 919, 540, 960}}}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST(UiDamageTest, TheWholeScreenReplacesWhatWasGatheredAndBeginForgetsIt) {
    UiDamage damage;
    damage.Begin(320, 200);
    damage.Add(10.f, 10.f, 20.f, 20.f);
    damage.AddScreen();
    EXPECT_EQ(damage.rects(), (std::vector<PixelRect>{{0, 0, 320, 200}}));
    // Widened to 9..21 on both axes, this lies within the full rectangle, so the list must not
    // grow.
    damage.Add(10.f, 10.f, 20.f, 20.f);
    EXPECT_EQ(damage.rects(), (std::vector<PixelRect>{{0, 0, 320, 200}})) << "inside the screen already";
    damage.Begin(320, 200);
    EXPECT_TRUE(damage.empty());
    // A zero-sized screen must yield an empty list, not one rectangle without area.
    damage.Begin(0, 0);
    damage.AddScreen();
    EXPECT_TRUE(damage.empty()) << "no screen, nothing to draw";
}

}  // namespace
