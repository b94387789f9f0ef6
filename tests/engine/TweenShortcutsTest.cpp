/*
 * Checks the tween shortcuts for transforms, UI components, materials and colours by running a
 * Runtime frame by frame and reading the animated values back. A table pairs the call that starts
 * each tween with a check of its end state and the id it is found under; three tests walk it for
 * normal completion, killing by id and destruction of the target. Further tests look at the path
 * between start and end: rotation modes, incremental loops, punches and a sequence played while
 * paused. The tweens advance when Frame() drives the runtime, so elapsed time is a count of 1/60 s
 * frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

using namespace Engine;

namespace {

// A 0.5 s tween needs 30 of these frames. 1/60 is not exact in binary, so the tests run at least
// one frame more than the sum before they expect an end.
constexpr float kFrame = 1.f / 60.f;

bool Near(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
           std::abs(a.z - b.z) <= tolerance;
}

// Degrees between two orientations (atan2 stays precise for tiny angles, where acos does not).
float AngleBetween(const Quaternion& a, const Quaternion& b) {
    // The rotation that leads from a to b. Its vector part has the length sin(angle / 2) and w is
    // cos(angle / 2), so a 90 degree difference gives atan2(0.707, 0.707) = 45 degrees, doubled to
    // 90. Taking |w| makes q and -q count as the same orientation and keeps the result within 0 to
    // 180.
    const Quaternion d = a.Inverse() * b;
    const float sine = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.f * std::atan2(sine, std::abs(d.w)) * 180.f / 3.14159265f;
}

// An object under a moved parent, with everything the shortcuts animate.
struct Target {
    GameObject* object = nullptr;
    CanvasGroup* group = nullptr;
    RectTransform* rect = nullptr;
    // Held by value, so its own address serves as the tween id. It does not go away with the game
    // object.
    Material material;
    Color color{0.f, 0.f, 0.f, 1.f};

    Transform& transform() { return object->transform(); }
};

class TweenShortcutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time is global state, so it is reset on both sides of a test; otherwise the zero time
        // scale set by the paused window test would leak into the next one.
        Time::Reset();
        runtime.Scenes().RegisterScene("T", [](Scene&) {});
        scene = runtime.Scenes().LoadScene("T");
        Frame();
    }
    void TearDown() override { Time::Reset(); }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) runtime.Frame(kFrame);
    }

    // Targets live on the heap because tweens and callers keep references into them while the
    // vector grows. The parent's offset of 10 on x separates world from local space: a shortcut
    // that mixed them up would miss its end by 10.
    Target& MakeTarget() {
        auto& t = *targets.emplace_back(std::make_unique<Target>());
        GameObject* parent = scene->CreateObject("parent");
        parent->transform().SetLocalPosition({10.f, 0.f, 0.f});
        t.object = parent->CreateChild("target");
        t.group = t.object->AddComponent<CanvasGroup>();
        t.rect = t.object->AddComponent<RectTransform>();
        return t;
    }

    Runtime runtime;
    Scene* scene = nullptr;
    std::vector<std::unique_ptr<Target>> targets;
};

// One shortcut under test. start begins a 0.5 s tween, atEnd must be false until that tween has
// finished, and id gives the pointer under which Tweens can find it.
struct ShortcutCase {
    const char* name;
    std::function<Tween(Target&)> start;
    std::function<bool(Target&)> atEnd;
    std::function<const void*(Target&)> id;
    // False where destroying the game object does not end the tween, as for a material; the
    // destruction test skips those cases.
    bool linked = true;
};

const void* ObjectId(Target& t) {
    return t.object;
}

const std::vector<ShortcutCase>& ShortcutCases() {
    // Built once and shared by the tests. The lambdas capture nothing and work on the Target
    // passed in, so no state carries over from one test to another.
    static const std::vector<ShortcutCase> cases = {
        {"MoveTo",
         [](Target& t) {
             return MoveTo(t.transform(), {1.f, 2.f, 3.f}, 0.5f);
         },
         [](Target& t) {
             // The world position is converted through the parent at x = 10, so local x must come
             // out as 1 - 10 = -9. The tolerance allows for rounding in that conversion, while
             // values written directly are compared exactly.
             return Near(t.transform().position(), {1.f, 2.f, 3.f}) &&
                    Near(t.transform().localPosition(), {-9.f, 2.f, 3.f});
         },
         ObjectId},
        {"LocalMoveTo",
         [](Target& t) {
             return LocalMoveTo(t.transform(), {1.f, 2.f, 3.f}, 0.5f);
         },
         [](Target& t) {
             return t.transform().localPosition() == Vector3{1.f, 2.f, 3.f};
         },
         ObjectId},
        {"ScaleTo",
         [](Target& t) {
             return ScaleTo(t.transform(), {2.f, 3.f, 4.f}, 0.5f);
         },
         [](Target& t) {
             return t.transform().localScale() == Vector3{2.f, 3.f, 4.f};
         },
         ObjectId},
        {"ScaleToUniform", [](Target& t) { return ScaleTo(t.transform(), 0.5f, 0.5f); },
         [](Target& t) {
             return t.transform().localScale() == Vector3{0.5f, 0.5f, 0.5f};
         },
         ObjectId},
        {"RotateToFast",
         [](Target& t) {
             return RotateTo(t.transform(), {0.f, 90.f, 0.f}, 0.5f);
         },
         [](Target& t) {
             return AngleBetween(t.transform().rotation(), Quaternion::Euler(0.f, 90.f, 0.f)) < 0.01f;
         },
         ObjectId},
        {"LocalRotateToBeyond360",
         [](Target& t) {
             return LocalRotateTo(t.transform(), {0.f, 0.f, 270.f}, 0.5f, RotateMode::FastBeyond360);
         },
         [](Target& t) { return t.transform().localRotation() == Quaternion::Euler(0.f, 0.f, 270.f); },
         ObjectId},
        {"LocalRotateAddsOnItsOwnAxes",
         [](Target& t) {
             // The start is turned away from identity so that the order of multiplication matters.
             // Adding on the object's own axes means start * added; added * start would be a
             // different orientation and fail the check.
             t.transform().SetLocalRotation(Quaternion::Euler(0.f, 90.f, 0.f));
             return LocalRotateTo(t.transform(), {90.f, 0.f, 0.f}, 0.5f, RotateMode::LocalAxisAdd);
         },
         [](Target& t) {
             const Quaternion expected =
                 Quaternion::Euler(0.f, 90.f, 0.f) * Quaternion::Euler(90.f, 0.f, 0.f);
             return AngleBetween(t.transform().localRotation(), expected) < 0.01f;
         },
         ObjectId},
        {"FadeCanvasGroup", [](Target& t) { return FadeTo(*t.group, 0.25f, 0.5f); },
         [](Target& t) { return t.group->alpha == 0.25f; }, [](Target& t) -> const void* { return t.group; }},
        {"AnchorPosTo",
         [](Target& t) {
             return AnchorPosTo(*t.rect, {5.f, -7.f}, 0.5f);
         },
         [](Target& t) {
             return t.rect->anchoredPosition == Vector2{5.f, -7.f};
         },
         [](Target& t) -> const void* { return t.rect; }},
        {"SizeTo",
         [](Target& t) {
             return SizeTo(*t.rect, {100.f, 50.f}, 0.5f);
         },
         [](Target& t) {
             return t.rect->sizeDelta == Vector2{100.f, 50.f};
         },
         [](Target& t) -> const void* { return t.rect; }},
        {"MaterialColor",
         [](Target& t) {
             return ColorTo(t.material, {0.2f, 0.4f, 0.6f, 0.8f}, 0.5f);
         },
         [](Target& t) {
             return t.material.color == Color{0.2f, 0.4f, 0.6f, 0.8f};
         },
         [](Target& t) -> const void* { return &t.material; }, false},
        {"MaterialFadeKeepsTheColour", [](Target& t) { return FadeTo(t.material, 0.3f, 0.5f); },
         [](Target& t) {
             // Only alpha may change: the red, green and blue of 1 are the values the material
             // started with.
             return t.material.color == Color{1.f, 1.f, 1.f, 0.3f};
         },
         [](Target& t) -> const void* { return &t.material; }, false},
    };
    return cases;
}

}  // namespace

TEST_F(TweenShortcutsTest, EachReachesItsEndExactly) {
    for (const ShortcutCase& c : ShortcutCases()) {
        SCOPED_TRACE(c.name);
        Target& t = MakeTarget();
        Tween tween = c.start(t);
        // Three frames are 0.05 s, well inside the 0.5 s tween; the 30 that follow bring the total
        // to 0.55 s. Checking atEnd early as well proves that the case does not pass from the
        // start.
        Frame(3);
        EXPECT_TRUE(tween.IsPlaying());
        EXPECT_FALSE(c.atEnd(t));
        Frame(30);
        EXPECT_TRUE(c.atEnd(t));
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenShortcutsTest, GenericColourTweenReachesItsEnd) {
    Color color{0.f, 0.f, 0.f, 1.f};
    Tween tween =
        ColorTo([&] { return color; }, [&](const Color& c) { color = c; }, {1.f, 0.5f, 0.f, 0.f}, 0.5f);
    Frame(31);
    EXPECT_EQ(color, (Color{1.f, 0.5f, 0.f, 0.f}));
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenShortcutsTest, KillByTargetStopsIt) {
    for (const ShortcutCase& c : ShortcutCases()) {
        SCOPED_TRACE(c.name);
        Target& t = MakeTarget();
        Tween tween = c.start(t);
        Frame(3);
        ASSERT_TRUE(Tweens::IsTweening(c.id(t)));
        // The returned count of 1 shows that a shortcut registers exactly one tween under its id.
        EXPECT_EQ(Tweens::Kill(c.id(t)), 1);
        EXPECT_FALSE(tween.IsActive());
        // Long enough for the tween to have finished if the kill had not stopped it.
        Frame(30);
        EXPECT_FALSE(c.atEnd(t));
    }
}

// The tweens write through their target, so one outliving it would also trip the sanitizers.
TEST_F(TweenShortcutsTest, DestroyingTheTargetKillsLinkedTweens) {
    for (const ShortcutCase& c : ShortcutCases()) {
        if (!c.linked) continue;
        SCOPED_TRACE(c.name);
        Target& t = MakeTarget();
        Tween tween = c.start(t);
        Frame(3);
        Destroy(t.object);
        // Gives the destruction and the tween update time to take effect. Only 5 of the 30 frames
        // have passed by then, so an inactive tween cannot simply have run out.
        Frame(2);
        EXPECT_FALSE(tween.IsActive());
    }
    // Destroying only the component stops its tween but not the ones on its object.
    Target& t = MakeTarget();
    Tween fade = FadeTo(*t.group, 0.f, 0.5f);
    Tween move = LocalMoveTo(t.transform(), {1.f, 1.f, 1.f}, 0.5f);
    // The fade is linked to the group and the move to the object that owns it, so only the fade
    // may stop.
    Destroy(t.group);
    Frame(2);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(move.IsPlaying());
}

TEST_F(TweenShortcutsTest, FullTurnGoesRoundOnlyBeyond360) {
    struct Case {
        RotateMode mode;
        float turnedAtMiddle;
    };
    // A full turn ends where it began, so only the middle tells the modes apart. Going beyond 360,
    // linear easing has reached 180 degrees after 0.5 of 1 s; the fast mode sees no difference
    // between 0 and 360 and stays put. One frame is worth 6 degrees, so the 0.5 degree tolerance
    // also catches a tween that is a frame off.
    for (const Case& c : {Case{RotateMode::FastBeyond360, 180.f}, Case{RotateMode::Fast, 0.f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Target& t = MakeTarget();
        Tween tween = LocalRotateTo(t.transform(), {0.f, 0.f, 360.f}, 1.f, c.mode).SetEase(Ease::Linear);
        Frame(30);
        EXPECT_NEAR(AngleBetween(t.transform().localRotation(), Quaternion::Identity()), c.turnedAtMiddle,
                    0.5f);
        Frame(31);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_LT(AngleBetween(t.transform().localRotation(), Quaternion::Identity()), 0.01f);
    }
}

// Each incremental loop carries on from where the previous one ended, whatever the rotation mode.
TEST_F(TweenShortcutsTest, IncrementalRotationLoopsKeepTurning) {
    for (RotateMode mode : {RotateMode::Fast, RotateMode::FastBeyond360, RotateMode::LocalAxisAdd}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Target& t = MakeTarget();
        Tween tween = LocalRotateTo(t.transform(), {0.f, 0.f, 60.f}, 0.25f, mode)
                          .SetEase(Ease::Linear)
                          .SetLoops(3, LoopType::Incremental);
        // Three loops of 0.25 s take 45 frames, and one more covers rounding. The loops add up to
        // 3 * 60 = 180 degrees; if each began again from zero, the object would end at 60.
        Frame(46);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_LT(AngleBetween(t.transform().localRotation(), Quaternion::Euler(0.f, 0.f, 180.f)), 0.01f);
    }
}

TEST_F(TweenShortcutsTest, PunchesSwingAroundTheStartAndEndOnIt) {
    enum class Kind { Scale, Position, Rotation };
    struct Case {
        const char* name;
        Kind kind;
        float elasticity;
        bool swingsPastStart;
    };
    // The same vector serves as scale, distance and degrees. It lies along z alone, so one
    // component describes the whole swing.
    const Vector3 punch{0.f, 0.f, 30.f};
    for (const Case& c : {Case{"Scale", Kind::Scale, 1.f, true}, Case{"Position", Kind::Position, 1.f, true},
                          Case{"Rotation", Kind::Rotation, 1.f, true},
                          Case{"InelasticPosition", Kind::Position, 0.f, false}}) {
        SCOPED_TRACE(c.name);
        Target& t = MakeTarget();
        Transform& tr = t.transform();
        // A start away from zero tells a return to the start from a reset to the origin.
        tr.SetLocalPosition({1.f, 2.f, 3.f});
        const Vector3 startPosition = tr.localPosition();
        const Vector3 startScale = tr.localScale();
        const Quaternion startRotation = tr.localRotation();
        // The signed swing along the punch.
        auto swing = [&] {
            switch (c.kind) {
                case Kind::Scale:
                    return tr.localScale().z - startScale.z;
                case Kind::Position:
                    return tr.localPosition().z - startPosition.z;
                case Kind::Rotation: {
                    const float z = tr.localEulerAngles().z;
                    // Maps the upper half of the circle to negative angles, so a swing to 350
                    // degrees reads as -10 and counts as being past the start.
                    return z > 180.f ? z - 360.f : z;
                }
            }
            return 0.f;
        };
        Tween tween = c.kind == Kind::Scale      ? PunchScale(tr, punch, 0.5f, 5, c.elasticity)
                      : c.kind == Kind::Position ? PunchPosition(tr, punch, 0.5f, 5, c.elasticity)
                                                 : PunchRotation(tr, punch, 0.5f, 5, c.elasticity);
        Frame();
        EXPECT_GT(swing(), 0.f) << "first towards the punch";
        float lowest = 0.f, highest = 0.f;
        // With the frame above this makes 29 frames, or 0.483 s, so every sample is taken while
        // the 0.5 s punch is still running. The three frames further down carry it over its end.
        for (int i = 0; i < 28; ++i) {
            Frame();
            lowest = std::min(lowest, swing());
            highest = std::max(highest, swing());
        }
        EXPECT_GT(highest, 10.f);
        EXPECT_LE(highest, 30.f);
        if (c.swingsPastStart)
            EXPECT_LT(lowest, -5.f);
        else
            EXPECT_GE(lowest, 0.f);
        Frame(3);
        EXPECT_FALSE(tween.IsActive());
        // Compared exactly: a punch that only faded out close to its start would leave a small
        // drift, which would add up over repeated punches.
        EXPECT_EQ(tr.localPosition(), startPosition);
        EXPECT_EQ(tr.localScale(), startScale);
        EXPECT_EQ(tr.localRotation(), startRotation);
    }
}

// A window opening while the game is paused: fade in, a pop inserted shortly after, then a callback.
TEST_F(TweenShortcutsTest, WindowSequencePlaysOnUnscaledTimeWhilePaused) {
    Target& t = MakeTarget();
    Transform& tr = t.transform();
    t.group->alpha = 0.f;
    bool opened = false;
    // The fade covers 0 to 0.3 s and the pop 0.1 to 0.5 s, so the pop sets the length of the
    // sequence. Unscaled time is chosen on the sequence and applies to the tweens placed in it.
    Sequence open = Tweens::Sequence()
                        .Append(FadeTo(*t.group, 1.f, 0.3f))
                        .Insert(0.1f, PunchScale(tr, {0.2f, 0.2f, 0.2f}, 0.4f))
                        .AppendCallback([&] { opened = true; })
                        .SetUpdate(true);
    // The counterpart on scaled time. It moves the same transform but must not advance while the
    // time scale is 0, even though the sequence plays to its end.
    Tween scaled = LocalMoveTo(tr, {5.f, 5.f, 5.f}, 0.2f);
    Time::SetTimeScale(0.f);

    Frame(3);  // 0.05 s: fading, the pop not yet begun
    EXPECT_GT(t.group->alpha, 0.f);
    EXPECT_EQ(tr.localScale(), Vector3::One());
    Frame(9);  // 0.2 s
    EXPECT_NE(tr.localScale(), Vector3::One());
    EXPECT_FALSE(opened);
    Frame(20);  // 0.53 s
    EXPECT_TRUE(opened);
    EXPECT_FALSE(open.IsActive());
    EXPECT_EQ(t.group->alpha, 1.f);
    EXPECT_EQ(tr.localScale(), Vector3::One());
    EXPECT_TRUE(scaled.IsPlaying());
    EXPECT_EQ(tr.localPosition(), Vector3{});
}
