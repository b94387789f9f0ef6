// A ball thrown from the board as the robot is launched (45 degrees forward and up) rolls down every
// shipped course to its finish: nothing on the road snags it, no crack lets it through, and it never
// sinks below the course. The robot tumbles rather than rolls, but what stops a ball stops it too.
#include <gtest/gtest.h>

#include <algorithm>

#include "CourseContent.h"
#include "CourseProfile.h"
#include "ShippedCourses.h"
#include "engine/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace Content;
using namespace Engine;

namespace {

class CourseRoll : public ::testing::TestWithParam<LevelData> {};

TEST_P(CourseRoll, ABallThrownFromTheBoardRollsToTheFinish) {
    const LevelData& level = GetParam();
    const CourseProfile profile = LayOutCourse(level.course);
    float lowest = profile.finish.y;
    for (const Surface& s : profile.road) lowest = std::min({lowest, s.a.y, s.b.y});
    Runtime runtime;
    runtime.Scenes().RegisterScene("Main", [](Scene&) {});
    Scene* scene = runtime.Scenes().LoadScene("Main");
    PhysicsWorld world;
    world.SetGravity({0.f, -20.f, 0.f});
    auto course = BuildCourse(level);
    ASSERT_NE(course, nullptr);
    Instantiate(*course);
    GameObject* ball = scene->CreateObject("Ball");
    ball->transform().SetPosition({0.6f, 13.6f, 0.f});
    ball->AddComponent<SphereCollider>(1.2f);
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetVelocity({9.f, 9.f, 0.f});

    int frames = 0;
    for (; frames < 60 * 60 && body->position().x <= profile.finish.x; ++frames) {
        runtime.Frame(1.f / 60.f);
        ASSERT_GT(body->position().y, lowest - 2.f) << "fell through at x " << body->position().x;
    }
    EXPECT_GT(body->position().x, profile.finish.x)
        << "stuck at x " << body->position().x << " after a minute";
    EXPECT_GT(body->position().y, profile.finish.y - 1.f) << "on the road, not in a pit";
}

INSTANTIATE_TEST_SUITE_P(Shipped, CourseRoll, ::testing::ValuesIn(CourseTesting::ShippedLevels()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
