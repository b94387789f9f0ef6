// The shipped courses as the run and the distance flag meet them: ground under the flag's ray all along,
// ground under the robot everywhere (pits have floors), only "Ground" surfaces with road tiles, and a
// finish trigger too tall to jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "ContentData.h"
#include "CourseContent.h"
#include "CourseProfile.h"
#include "Models/Level.h"
#include "Models/RoadTile.h"
#include "ShippedCourses.h"
#include "engine/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "support/TestSupport.h"

using namespace Content;
using Engine::BoxCollider;
using Engine::Physics;
using Engine::QueryTriggerInteraction;
using Engine::RaycastHit;
using Engine::Vector3;

namespace {

using CourseTesting::Shipped;
using CourseTesting::ShippedLevels;

// A course copied into a scene with a physics world, as the level generator spawns it.
class CourseInScene {
public:
    // Loads an empty scene before instantiating, so the copy has a scene to live in. When
    // BuildCourse refuses the level, the instance stays null, which is why tests assert on
    // Instance() before using it.
    explicit CourseInScene(const LevelData& level) {
        runtime_.Scenes().RegisterScene("Main", [](Engine::Scene&) {});
        runtime_.Scenes().LoadScene("Main");
        template_ = BuildCourse(level);
        if (template_) instance_ = Engine::Instantiate(*template_);
        // Brings the colliders to the copy's transforms, so rays cast straight after construction
        // meet the course where it stands.
        Physics::SyncTransforms();
    }
    Engine::GameObject* Instance() const { return instance_; }
    const Engine::GameObject* Template() const { return template_.get(); }

private:
    // Members are destroyed in reverse order: the template goes first, then the physics world, and
    // the runtime with its scenes last. Keep the runtime declared first.
    Engine::Runtime runtime_;
    Engine::PhysicsWorld world_;
    std::unique_ptr<Engine::GameObject> template_;
    Engine::GameObject* instance_ = nullptr;
};

// Walks up the parents from the object. The tree's own root counts as within it, and a null object
// gives false.
bool Within(const Engine::GameObject* tree, const Engine::GameObject* object) {
    for (const Engine::GameObject* o = object; o; o = o->parent())
        if (o == tree) return true;
    return false;
}

class ShippedCourse : public ::testing::TestWithParam<LevelData> {};

TEST_P(ShippedCourse, GroundUnderTheFlagsRayAndUnderTheRobotFromStartToEnd) {
    const LevelData& level = GetParam();
    const CourseProfile profile = LayOutCourse(level.course);
    CourseInScene course(level);
    ASSERT_NE(course.Instance(), nullptr);
    int checked = 0;
    // Samples every whole unit from the start to two units past the course's end, so the run-out
    // is covered as well.
    for (float x = level.course.start.x; x <= profile.endX + 2.f; x += 1.f, ++checked) {
        // The record flag's ray, with triggers seen too: the finish trigger must not be in its way.
        for (auto triggers : {QueryTriggerInteraction::Ignore, QueryTriggerInteraction::Collide}) {
            RaycastHit hit;
            // The ray starts 32 up at z = 12 and points straight down. In the Collide pass a
            // trigger in the way would be the first hit, and the tag check below would fail on it.
            ASSERT_TRUE(Physics::Raycast({x, 32.f, 12.f}, {0.f, -1.f, 0.f}, hit, Physics::kInfinity,
                                         Physics::kAllLayers, triggers))
                << "nothing under the flag at x " << x;
            EXPECT_TRUE(hit.transform()->gameObject()->CompareTag("Ground"))
                << "x " << x << ": " << hit.transform()->gameObject()->Path();
        }
        // Where the robot runs: road, or a pit floor that ends a run that falls short.
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({x, 32.f, 0.f}, {0.f, -1.f, 0.f}, hit)) << "a hole at x " << x;
        EXPECT_TRUE(hit.transform()->gameObject()->CompareTag("Ground")) << "x " << x;
        // Null when x is not over a gap. Over one, the expected height is the pit's floor rather
        // than the road's.
        const GapSpan* gap = profile.GapAt(x);
        EXPECT_NEAR(hit.point.y, gap ? gap->pitY : profile.RoadHeightAt(x), 0.05f) << "x " << x;
    }
    // Keeps the loop from passing on next to nothing: 101 samples need a course at least 98 units
    // long from start to endX.
    EXPECT_GT(checked, 100);
}

TEST_P(ShippedCourse, EverySolidColliderIsGroundWithARoadTileAndTheFinishIsOneTallTrigger) {
    const LevelData& level = GetParam();
    const CourseProfile profile = LayOutCourse(level.course);
    CourseInScene course(level);
    ASSERT_NE(course.Instance(), nullptr);
    std::vector<Engine::Collider*> colliders;
    course.Instance()->GetComponentsInChildren(colliders);
    std::vector<Engine::Collider*> triggers;
    for (Engine::Collider* c : colliders) {
        const Engine::GameObject* o = c->gameObject();
        // Triggers are set aside for the finish checks below; what remains is solid and must be
        // road.
        if (c->isTrigger()) {
            triggers.push_back(c);
            continue;
        }
        EXPECT_TRUE(o->CompareTag("Ground")) << o->Path() << " is tagged " << o->tag();
        EXPECT_NE(o->GetComponent<Vorplex::RoadTile>(), nullptr) << o->Path();
    }
    // An assert, because the next line reads the first element.
    ASSERT_EQ(triggers.size(), 1u);
    const auto* finish = dynamic_cast<const BoxCollider*>(triggers[0]);
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(finish->gameObject()->CompareTag("Finish"));
    EXPECT_GE(finish->size().y, 100.f) << "no jump may clear it";
    const Vector3 at = finish->transform()->position();
    // The box's lower edge: position plus centre offset minus half the height. With the position
    // at 10, no offset and a height of 100, that is -40. Size and centre are used as world units,
    // so this holds only while the object is unscaled.
    EXPECT_LT(at.y + finish->center().y - 0.5f * finish->size().y, profile.finish.y) << "reaches the road";
    // Half the depth, measured from the trigger's middle. At 5 it still leaves 7 units to the ray
    // if the trigger sits at z = 0.
    EXPECT_LE(finish->size().z * 0.5f, 5.f) << "clear of the flag's ray at z = 12";

    // The level's references point into its own copy.
    const auto* copy = course.Instance()->GetComponent<Vorplex::Level>();
    // A copy that kept its template's pointers would still look complete, so the checks below
    // compare identity and ancestry within the instance, not just non-null values.
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->Finish(), nullptr);
    ASSERT_NE(copy->SpawnPoint(), nullptr);
    EXPECT_EQ(copy->Finish(), finish->transform());
    EXPECT_TRUE(Within(course.Instance(), copy->roadGenerator->gameObject()));
    EXPECT_TRUE(Within(course.Instance(), copy->SpawnPoint()->gameObject()));
    EXPECT_EQ(copy->SpawnPoint()->position(), level.course.spawnPoint);
}

TEST_P(ShippedCourse, PadsBounceAsTheirPiecesSayAndTheRoadStartsUnderTheBoard) {
    const LevelData& level = GetParam();
    const CourseProfile profile = LayOutCourse(level.course);
    CourseInScene course(level);
    ASSERT_NE(course.Instance(), nullptr);
    for (const Surface& s : profile.road) {
        // A downward ray has no top to hit on a vertical face.
        if (s.Vertical()) continue;
        RaycastHit hit;
        // The middle of the surface keeps the ray away from the joints with its neighbours, where
        // either tile could be hit.
        const float x = 0.5f * (s.a.x + s.b.x);
        ASSERT_TRUE(Physics::Raycast({x, 32.f, 0.f}, {0.f, -1.f, 0.f}, hit));
        const auto* tile = hit.transform()->gameObject()->GetComponent<Vorplex::RoadTile>();
        ASSERT_NE(tile, nullptr);
        // Only a pad takes its multiplier from the piece it was laid out from; every other surface
        // must leave the bounce at exactly 1.
        const float want =
            s.kind == SurfaceKind::Pad ? level.course.pieces[std::size_t(s.piece)].bounce : 1.f;
        EXPECT_FLOAT_EQ(tile->BounceForceMultiplier, want) << "x " << x;
        if (s.kind == SurfaceKind::Pad) {
            // A pad of 1 would match its piece and still do nothing.
            EXPECT_GT(want, 1.f);
        }
    }
    // Under the whole launch, below the robot's lowest part.
    for (float x = -5.f; x <= 5.f; x += 1.f) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({x, 32.f, 0.f}, {0.f, -1.f, 0.f}, hit)) << x;
        // Eleven rays from x = -5 to 5 must find the road between heights 0 and 9.
        EXPECT_LT(hit.point.y, 9.f) << x;
        EXPECT_GT(hit.point.y, 0.f) << x;
    }
}

// The scenery is merged into one mesh per stretch of course, so a course of hundreds of trees, rocks and
// signs costs a handful of draw calls (and stretches off screen are culled whole).
TEST_P(ShippedCourse, DrawsInAFewMergedMeshes) {
    const LevelData& level = GetParam();
    // No scene is needed here, as the test only reads the meshes on the built tree.
    auto course = BuildCourse(level);
    ASSERT_NE(course, nullptr);
    std::vector<Engine::MeshRenderer*> renderers;
    course->GetComponentsInChildren(renderers, true);
    std::size_t triangles = 0, coarseForms = 0;
    for (const auto* r : renderers) {
        triangles += r->mesh->triangleCount();
        if (!r->coarseMesh) continue;
        // The round scenery's coarse form: a quarter of the triangles, and inside the full form's bounds,
        // which are what the view culls by.
        ++coarseForms;
        const std::string name = r->gameObject()->name();
        // Multiplied rather than divided, so a remainder shows: 402 / 4 would round down to 100
        // and pass, while 100 * 4 is not 402.
        EXPECT_EQ(r->coarseMesh->triangleCount() * 4, r->mesh->triangleCount()) << name;
        // Positive where the coarse form sticks out past the full one, on the low side here and on
        // the high side below. If the full form starts at -2 and the coarse at -1.9, the result is
        // -0.1, which is inside. The largest of the six values must not exceed 0.001.
        const Vector3 below = r->mesh->bounds.min() - r->coarseMesh->bounds.min();
        const Vector3 above = r->coarseMesh->bounds.max() - r->mesh->bounds.max();
        EXPECT_LE(std::max({below.x, below.y, below.z, above.x, above.y, above.z}), 1e-3f) << name;
    }
    // Without this, a course with no coarse forms would skip every check in the loop and pass.
    EXPECT_GT(coarseForms, 0u);
    EXPECT_LE(renderers.size(), 40u);
    EXPECT_LE(triangles, 120000u);
}

// The level's name becomes part of the test's name, so it must be unique and limited to letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedCourse, ::testing::ValuesIn(ShippedLevels()),
                         [](const auto& info) { return info.param.name; });

// Two courses count as the same when their pieces match in type, length and drop, in order. A
// course that differs only in another setting, such as a pad's bounce, is still a repeat.
TEST(ShippedCourses, EightOfEachEachItsOwnFirstOneShortAndForgivingLaterOnesLongerAndHarder) {
    const ContentData& data = Shipped();
    ASSERT_GE(data.startingLevels.size(), 8u);
    ASSERT_GE(data.randomLevels.size(), 8u);
    std::set<std::string> layouts;
    for (const LevelData& level : ShippedLevels()) {
        std::string layout;
        for (const PieceData& p : level.course.pieces)
            layout +=
                std::string(PieceTypeName(p.type)) + std::to_string(p.length) + std::to_string(p.drop) + ";";
        // insert() reports false when the layout is already in the set.
        EXPECT_TRUE(layouts.insert(layout).second) << level.name << " repeats another course";
    }
    auto finishX = [](const LevelData& l) { return LayOutCourse(l.course).finish.x; };
    auto count = [](const LevelData& l, PieceType type) {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const PieceData& p : l.course.pieces) n += p.type == type;
        return n;
    };
    const LevelData& first = data.startingLevels.front();
    EXPECT_GE(finishX(first), 120.f);
    // Long enough for a run of 10 s or more at the first robot's pace, the shortest of all.
    EXPECT_LE(finishX(first), 240.f);
    EXPECT_EQ(count(first, PieceType::Gap), 0);
    EXPECT_GE(count(first, PieceType::Bump), 1);
    float longest = 0.f;
    // Totals over all the courses together; no single course has to hold every kind.
    int gaps = 0, kickers = 0, drops = 0, pads = 0;
    for (const LevelData& level : ShippedLevels()) {
        longest = std::max(longest, finishX(level));
        gaps += count(level, PieceType::Gap);
        kickers += count(level, PieceType::Kicker);
        drops += count(level, PieceType::Drop);
        pads += count(level, PieceType::Pad);
        EXPECT_LE(finishX(level), 420.f) << level.name;
    }
    EXPECT_GE(longest, 350.f);
    // If the first course finished at 200, the last starting one would have to finish beyond 300.
    EXPECT_GT(finishX(data.startingLevels.back()), finishX(first) * 1.5f);
    for (const LevelData& level : ShippedLevels()) EXPECT_GE(finishX(level), finishX(first)) << level.name;
    for (int n : {gaps, kickers, drops, pads}) EXPECT_GE(n, 5);
}

// The builder's own check, for courses made in code rather than read from a file.
TEST(CourseBuilder, RefusesASurfaceWithoutTheGroundTagOrACourseWithoutAFinish) {
    // `piece` counts from zero while the messages count from one, so piece 1 is reported as "piece
    // 2 (slope)".
    struct Case {
        const char* name;
        int piece;
        const char* tag;
        bool dropFinish;
        const char* message;
    };
    const Case cases[] = {
        {"missing tag", 1, "", false, "piece 2 (slope): no tag"},
        {"other tag", 2, "Road", false, "piece 3 (bump): tag \"Road\" is not \"Ground\""},
        {"finish untagged", 3, "Untagged", false, "piece 4 (finish): tag \"Untagged\""},
        {"no finish", 0, "Ground", true, "no finish piece"},
    };
    for (const Case& c : cases) {
        // Starts from a shipped level so its other settings are ones the builder accepts, and only
        // the pieces below can cause the refusal.
        LevelData level = Shipped().startingLevels.front();
        level.name = "Made";
        level.course.pieces = {
            {PieceType::Flat, "Ground", 10.f},
            {PieceType::Slope, "Ground", 40.f, 10.f},
            {PieceType::Bump, "Ground", 10.f, 0.f, 1.f},
            {PieceType::Finish, "Ground"},
        };
        // The "no finish" case writes "Ground" over the same tag, so its missing finish is the
        // only thing wrong.
        level.course.pieces[std::size_t(c.piece)].tag = c.tag;
        // Relies on the finish being the last piece in the list above.
        if (c.dropFinish) level.course.pieces.pop_back();
        // Created before the build so it catches the message, and anew for each case, so an
        // earlier refusal can't satisfy a later check.
        TestSupport::LogCapture log;
        EXPECT_EQ(BuildCourse(level), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(std::string("course Made: ") + c.message)) << c.name;
    }
}

}  // namespace
