/*
 * Checks where row and column layout groups put their children for different alignments and size
 * options. Each case builds a group in the fixture's canvas, adds three active children and a
 * hidden one, runs two frames and compares screen rectangles with the expected places. Expected
 * places are written from the group's top-left corner, so the test turns them into bottom-left
 * screen coordinates before comparing.
 */
#include <ostream>
#include <vector>

#include "UiFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutGroup.h"

using namespace Engine;

namespace {

// A child's place relative to the group's top-left corner, measured rightwards and downwards.
struct Place {
    float left, down, width, height;
};

struct GroupCase {
    const char* name;
    bool vertical;
    TextAnchor alignment;
    bool controlWidth, controlHeight, expandWidth, expandHeight;
    // Holds one place for each active child in the order A, B, C; the test indexes it by child, so
    // a shorter list would be read past its end.
    std::vector<Place> expected;
};

// ctest shows the case by its name.
void PrintTo(const GroupCase& c, std::ostream* out) {
    *out << c.name;
}

// UiFixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class UiLayoutGroupTest : public UiFixture, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(UiLayoutGroupTest, PlacesActiveChildren) {
    const GroupCase& c = GetParam();
    const Vector2 size = c.vertical ? Vector2{600.f, 400.f} : Vector2{600.f, 100.f};
    RectTransform* box = Add("Group", size);
    // The cast gives both branches a common type, as pointers to two sibling classes have none of
    // their own.
    LayoutGroup* group =
        c.vertical ? static_cast<LayoutGroup*>(box->gameObject()->AddComponent<VerticalLayoutGroup>())
                   : box->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // Left comes first and right second: of 600 units 570 remain, starting at 10 and ending at
    // 580. Top and bottom leave 90 of a row's 100.
    group->padding = {10.f, 20.f, 5.f, 5.f};
    group->spacing = 10.f;
    group->childAlignment = c.alignment;
    group->controlChildWidth = c.controlWidth;
    group->controlChildHeight = c.controlHeight;
    group->childForceExpandWidth = c.expandWidth;
    group->childForceExpandHeight = c.expandHeight;
    int passes = 0;
    // Counts layout passes, to show that each of the two frames runs exactly one.
    group->OnLayoutDone.Subscribe([&passes] { ++passes; });

    std::vector<RectTransform*> children{Add(box->gameObject(), "A", {100.f, 50.f}),
                                         Add(box->gameObject(), "B", {150.f, 60.f})};
    // Sits between B and C, so a slot or a gap wrongly given to it would push C out of place. It
    // is left out of the list that is checked.
    Add(box->gameObject(), "Hidden", {500.f, 500.f})->gameObject()->SetActive(false);
    children.push_back(Add(box->gameObject(), "C", {50.f, 40.f}));
    children[1]->pivot = {0.f, 0.f};  // placement must not depend on the child's pivot

    Frame();
    Frame();  // a second pass over its own output changes nothing
    EXPECT_EQ(passes, 2);
    // The group is centred on (540, 960) at scale 1, so a 600x100 row has its left edge at 240 and
    // its top at 1010.
    const float groupLeft = 540.f - size.x / 2, groupTop = 960.f + size.y / 2;
    for (std::size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(children[i]->gameObject()->name());
        const Place& p = c.expected[i];
        // The y passed on is the bottom edge: child A of a packed row, 5 down and 50 high, gives
        // 1010 - 5 - 50 = 955.
        ExpectRect(children[i]->ScreenRect(), groupLeft + p.left, groupTop - p.down - p.height, p.width,
                   p.height, 0.01f);
    }
}

// An equal slot for three children: the 570 inside the padding less two gaps of 10, about 183.33.
constexpr float kShare = (570.f - 20.f) / 3.f;

// Packed children with their gaps take 100 + 150 + 50 + 20 = 320 of 570, leaving 250. Centring
// shifts them by half, so A starts at 10 + 125 = 135; right alignment shifts them by all of it, to
// 260. Expansion without control spaces the slots evenly but keeps the child's size, while control
// with expansion makes the child fill its slot. In ColumnFullWidth only the width is controlled,
// so heights still decide the steps: 5 + 50 + 10 = 65, then 65 + 60 + 10 = 135.
INSTANTIATE_TEST_SUITE_P(
    Groups, UiLayoutGroupTest,
    ::testing::Values(
        GroupCase{"RowPacked",
                  false,
                  TextAnchor::UpperLeft,
                  false,
                  false,
                  false,
                  false,
                  {{10, 5, 100, 50}, {120, 5, 150, 60}, {280, 5, 50, 40}}},
        GroupCase{"RowCentred",
                  false,
                  TextAnchor::MiddleCenter,
                  false,
                  false,
                  false,
                  false,
                  {{135, 25, 100, 50}, {245, 20, 150, 60}, {405, 30, 50, 40}}},
        GroupCase{"RowLowerRight",
                  false,
                  TextAnchor::LowerRight,
                  false,
                  false,
                  false,
                  false,
                  {{260, 45, 100, 50}, {370, 35, 150, 60}, {530, 55, 50, 40}}},
        GroupCase{"RowEqualSlots",
                  false,
                  TextAnchor::UpperLeft,
                  false,
                  false,
                  true,
                  true,
                  {{10, 5, 100, 50}, {10 + kShare + 10, 5, 150, 60}, {10 + 2 * (kShare + 10), 5, 50, 40}}},
        GroupCase{"RowControlledAndExpanded",
                  false,
                  TextAnchor::UpperLeft,
                  true,
                  true,
                  true,
                  true,
                  {{10, 5, kShare, 90},
                   {10 + kShare + 10, 5, kShare, 90},
                   {10 + 2 * (kShare + 10), 5, kShare, 90}}},
        GroupCase{"ColumnPacked",
                  true,
                  TextAnchor::UpperLeft,
                  false,
                  false,
                  false,
                  false,
                  {{10, 5, 100, 50}, {10, 65, 150, 60}, {10, 135, 50, 40}}},
        GroupCase{"ColumnFullWidth",
                  true,
                  TextAnchor::UpperCenter,
                  true,
                  false,
                  true,
                  false,
                  {{10, 5, 570, 50}, {10, 65, 570, 60}, {10, 135, 570, 40}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
