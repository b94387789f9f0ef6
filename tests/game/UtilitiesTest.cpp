/*
 * Checks small maths and scene helpers against worked values. The numeric tests run a table of
 * cases through one loop, with a trace that names the failing row. The scene tests build a local
 * Scene and compare raw component pointers, which are used only while that scene lives. The
 * shuffle tests draw from the shared Engine::Random state, so they seed it before each result that
 * depends on the order drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

#include "Utilities/EasingFunctionsSingle.h"
#include "Utilities/MathParabola.h"
#include "Utilities/Utilities.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

using namespace Vorplex;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// An empty component, so the lookup and distance tests can search for a type that nothing else
// here adds.
class Marker : public Engine::Component {
    ENGINE_COMPONENT(Marker)
};

}  // namespace

TEST(UtilitiesNormalize, MapsIntoTheRangeClampingAndInvertingOnRequest) {
    struct Case {
        float value, min, max;
        bool inverse, clamp;
        float expected;
    };
    // 2 in 0..10 is 0.2 and inverts to 0.8. Without the clamp -5 is -0.5, which inverts to 1.5;
    // with it 12 stops at 1 and inverts to 0.
    const Case cases[] = {
        {5.f, 0.f, 10.f, false, true, 0.5f},  {12.f, 0.f, 10.f, false, true, 1.f},
        {12.f, 0.f, 10.f, true, true, 0.f},   {-5.f, 0.f, 10.f, false, true, 0.f},
        {2.f, 0.f, 10.f, true, false, 0.8f},  {12.f, 0.f, 10.f, false, false, 1.2f},
        {-5.f, 0.f, 10.f, true, false, 1.5f}, {3.f, 2.f, 6.f, false, true, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " inverse " << c.inverse << " clamp " << c.clamp);
        EXPECT_FLOAT_EQ(Utilities::Normalize(c.value, c.min, c.max, c.inverse, c.clamp), c.expected);
    }
}

TEST(UtilitiesRemap, MapsBetweenRangesAndClampsToTheOutput) {
    struct Case {
        float value, inMin, inMax, outMin, outMax;
        bool clamp;
        float expected;
    };
    // 15 lies halfway through 10..20, so it lands at 100 + 0.5 * 100 = 150. 1 is twice the width
    // of 0..0.5, giving 2 unclamped and 1 clamped.
    const Case cases[] = {
        {0.25f, 0.f, 0.5f, 0.f, 1.f, false, 0.5f},     {1.f, 0.f, 0.5f, 0.f, 1.f, false, 2.f},
        {1.f, 0.f, 0.5f, 0.f, 1.f, true, 1.f},         {-1.f, 0.f, 0.5f, 0.f, 1.f, true, 0.f},
        {15.f, 10.f, 20.f, 100.f, 200.f, true, 150.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " clamp " << c.clamp);
        EXPECT_FLOAT_EQ(Utilities::Remap(c.value, c.inMin, c.inMax, c.outMin, c.outMax, c.clamp), c.expected);
    }
}

TEST(UtilitiesGetComponentInTopChildren, LooksOnlyAtRootObjectsInOrder) {
    Engine::Scene s("T");
    auto* root = s.CreateObject("A");
    root->CreateChild("B")->AddComponent<Marker>();
    // The only Marker sits on the child B, so null shows that the search does not go below the
    // roots.
    EXPECT_EQ(Utilities::GetComponentInTopChildren<Marker>(s), nullptr);

    // Both C and D carry a Marker, so the result also fixes which of two matches wins.
    auto* first = s.CreateObject("C")->AddComponent<Marker>();
    s.CreateObject("D")->AddComponent<Marker>();
    EXPECT_EQ(Utilities::GetComponentInTopChildren<Marker>(s), first);
}

TEST(UtilitiesFindClosest, PicksTheNearestAndKeepsTheEarlierOnATie) {
    Engine::Scene s("T");
    auto make = [&](Vector3 p) {
        auto* o = s.CreateObject("o");
        o->transform().SetPosition(p);
        return o->AddComponent<Marker>();
    };
    Marker* far = make({10.f, 0.f, 0.f});
    Marker* left = make({-1.f, 0.f, 0.f});
    Marker* right = make({1.f, 0.f, 0.f});
    // Seen from (0, 0, 2.5) this one is about 0.71 away and left about 2.69. From the origin left
    // and right are both exactly 1 away, so swapping them in the list must swap the answer.
    Marker* high = make({0.f, 0.5f, 3.f});

    EXPECT_EQ(Utilities::FindClosest(std::vector<Marker*>{}, {}), nullptr);
    EXPECT_EQ(Utilities::FindClosest(std::vector<Marker*>{far}, {}), far);
    EXPECT_EQ(Utilities::FindClosest(std::vector<Marker*>{far, left, right}, {}), left);
    EXPECT_EQ(Utilities::FindClosest(std::vector<Marker*>{far, right, left}, {}), right);
    EXPECT_EQ(Utilities::FindClosest(std::vector<Marker*>{left, far, high}, {0.f, 0.f, 2.5f}), high);
}

TEST(UtilitiesShuffle, LeavesTinyListsAloneAndPermutesLargeOnes) {
    std::vector<int> empty;
    Utilities::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> one{7};
    Utilities::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});

    std::vector<int> original(50);
    std::iota(original.begin(), original.end(), 0);
    Engine::Random::Seed(11);
    std::vector<int> a = original;
    Utilities::Shuffle(a);
    // A fair shuffle may return the starting order, but with 50 distinct values and a fixed seed
    // the outcome is the same on each run.
    EXPECT_NE(a, original);
    EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), original.begin()));

    // The same seed repeats the same order.
    Engine::Random::Seed(11);
    std::vector<int> b = original;
    Utilities::Shuffle(b);
    EXPECT_EQ(a, b);
}

TEST(UtilitiesShuffle, EveryOrderOfThreeIsAboutEquallyLikely) {
    // An off-by-one in the pick range (never swapping an element with itself) would never produce the
    // identity and skew the rest.
    Engine::Random::Seed(3);
    std::map<std::vector<int>, int> counts;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> v{0, 1, 2};
        Utilities::Shuffle(v);
        ++counts[v];
    }
    ASSERT_EQ(counts.size(), 6u);
    // 6000 shuffles over 3! = 6 orders give 1000 each. The standard deviation is about 29, so a
    // margin of 150 is roughly five of them.
    for (const auto& [order, n] : counts) EXPECT_NEAR(n, 1000, 150);
}

TEST(UtilitiesWorldToCanvasPosition, IsAnOffsetFromTheCanvasPivot) {
    Engine::Scene s("T");
    auto* camera = s.CreateObject("Camera")->AddComponent<Engine::Camera>();
    auto* canvas = s.CreateObject("Canvas")->AddComponent<Engine::RectTransform>();
    canvas->sizeDelta = {1080.f, 1920.f};
    // Half of a 60 degree vertical view, at depth 10: a point 5.77 up sits on the view's top edge,
    // which is 960 above the centre of a canvas 1920 high.
    const float topY = 10.f * std::tan(30.f * 3.14159265f / 180.f);

    Vector2 centre = Utilities::WorldToCanvasPosition(*canvas, *camera, {0.f, 0.f, 10.f});
    EXPECT_NEAR(centre.x, 0.f, 1e-3f);
    EXPECT_NEAR(centre.y, 0.f, 1e-3f);
    Vector2 top = Utilities::WorldToCanvasPosition(*canvas, *camera, {0.f, topY, 10.f});
    EXPECT_NEAR(top.y, 960.f, 1e-2f);

    // With the pivot in the corner the same centred point reads as half the canvas size, 540 by
    // 960.
    canvas->pivot = {0.f, 0.f};
    Vector2 fromCorner = Utilities::WorldToCanvasPosition(*canvas, *camera, {0.f, 0.f, 10.f});
    EXPECT_NEAR(fromCorner.x, 540.f, 1e-2f);
    EXPECT_NEAR(fromCorner.y, 960.f, 1e-2f);
}

TEST(EasingSine, KnownPoints) {
    struct Case {
        float t, in, out;
    };
    const Case cases[] = {{0.f, 0.f, 0.f}, {0.5f, 1.f - std::sqrt(0.5f), std::sqrt(0.5f)}, {1.f, 1.f, 1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(EasingFunctionsSingle::EaseInSine(c.t), c.in, 1e-6f);
        EXPECT_NEAR(EasingFunctionsSingle::EaseOutSine(c.t), c.out, 1e-6f);
    }
}

TEST(MathParabola, ArcsAboveTheLineAndClampsOnlyTheLine) {
    const Vector3 start{0.f, 1.f, 0.f}, end{4.f, 3.f, 8.f};
    struct Case {
        float t;
        Vector3 expected;
    };
    // The arc adds 4 * height * t * (1 - t) to the line. At 0.25 that is 4 * 5 * 0.25 * 0.75 =
    // 3.75 over a line height of 1.5; at 2 it is 4 * 5 * 2 * -1 = -40 below the end's 3.
    const Case cases[] = {
        {0.f, start},
        {0.5f, {2.f, 2.f + 5.f, 4.f}},  // height 5 above the midpoint
        {1.f, end},
        {0.25f, {1.f, 1.5f + 3.75f, 2.f}},
        {2.f, {4.f, 3.f - 40.f, 8.f}},  // past the end: on the end point, arc keeps falling
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        Vector3 p = MathParabola::Parabola(start, end, 5.f, c.t);
        EXPECT_FLOAT_EQ(p.x, c.expected.x);
        EXPECT_FLOAT_EQ(p.y, c.expected.y);
        EXPECT_FLOAT_EQ(p.z, c.expected.z);
    }
}
