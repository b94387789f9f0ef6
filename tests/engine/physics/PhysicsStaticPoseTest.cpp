// Static colliders follow their transforms: whatever game code changes on the way from a collider up to
// its root (its own pose, an ancestor's pose or scale, a new parent), the next step collides with and
// queries the collider where it now stands, however deep it sits, and a step with no change leaves it be.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace Engine;

namespace {

constexpr float kStep = 0.02f;

class PhysicsStaticPose;

struct PoseCase {
    std::string name;
    int depth;
    std::function<void(PhysicsStaticPose&)> change;
    float x;         // where the ray comes down
    float expected;  // the top it meets there
};

// Failures name the case rather than dump its bytes.
void PrintTo(const PoseCase& c, std::ostream* out) {
    *out << c.name;
}

// A plank 4 wide, 1 high and 1 deep under a top object and `depth` - 1 holders, its top at y 1 with
// nothing moved; an object 5 above the origin to move it under.
class PhysicsStaticPose : public ::testing::TestWithParam<PoseCase> {
public:
    void Build(int depth) {
        runtime.Scenes().RegisterScene("T", [](Scene&) {});
        scene = runtime.Scenes().LoadScene("T");
        top = scene->CreateObject("Top");
        GameObject* parent = top;
        for (int i = 1; i < depth; ++i) parent = parent->CreateChild("Holder" + std::to_string(i));
        holder = parent;
        plank = holder->CreateChild("Plank");
        plank->transform().SetLocalPosition({0.f, 0.5f, 0.f});
        collider = plank->AddComponent<BoxCollider>(Vector3{4.f, 1.f, 1.f});
        elsewhere = scene->CreateObject("Elsewhere");
        elsewhere->transform().SetPosition({0.f, 5.f, 0.f});
        world.Step(kStep);
    }

    // After a step, where a ray straight down at x meets the plank's top; far below when it misses.
    float TopAfterAStep(float x) {
        world.Step(kStep);
        RaycastHit hit;
        if (!Physics::Raycast({x, 20.f, 0.f}, {0.f, -1.f, 0.f}, hit) || hit.collider != collider)
            return -100.f;
        return hit.point.y;
    }

    Runtime runtime;
    Scene* scene = nullptr;
    PhysicsWorld world;
    GameObject* top = nullptr;
    GameObject* holder = nullptr;  // the plank's parent (the top when there are no holders)
    GameObject* plank = nullptr;
    GameObject* elsewhere = nullptr;
    BoxCollider* collider = nullptr;
};

TEST_P(PhysicsStaticPose, TheNextStepFindsThePlankWhereItNowStands) {
    const PoseCase& c = GetParam();
    Build(c.depth);
    ASSERT_NEAR(TopAfterAStep(0.f), 1.f, 1e-3f) << "before the change";
    c.change(*this);
    EXPECT_NEAR(TopAfterAStep(c.x), c.expected, 1e-3f) << "the step after the change";
    EXPECT_NEAR(TopAfterAStep(c.x), c.expected, 1e-3f) << "a later step with nothing changed";
}

auto* Cases() {
    using T = PhysicsStaticPose;
    static const PoseCase cases[] = {
        {"NothingChanged", 3, [](T&) {}, 1.5f, 1.f},
        {"TopRaised", 3,
         [](T& t) {
             t.top->transform().SetLocalPosition({0.f, 2.f, 0.f});
         },
         0.f, 3.f},
        {"HolderMovedAlong", 3,
         [](T& t) {
             t.holder->transform().SetLocalPosition({10.f, 0.f, 0.f});
         },
         11.5f, 1.f},
        {"HolderTurnedUpright", 3,
         [](T& t) {
             t.holder->transform().SetLocalEulerAngles({0.f, 0.f, 90.f});
         },
         -0.5f, 2.f},
        {"TopStretchedUpward", 3,
         [](T& t) {
             t.top->transform().SetLocalScale({1.f, 3.f, 1.f});
         },
         0.f, 3.f},
        {"PlankLifted", 3,
         [](T& t) {
             t.plank->transform().SetLocalPosition({0.f, 1.5f, 0.f});
         },
         0.f, 2.f},
        {"PlankMovedUnderAnotherParent", 3,
         [](T& t) { t.plank->transform().SetParent(&t.elsewhere->transform(), false); }, 0.f, 6.f},
        {"PlankMovedUnderAnotherParentWhichThenRises", 3,
         [](T& t) {
             t.plank->transform().SetParent(&t.elsewhere->transform(), false);
             EXPECT_NEAR(t.TopAfterAStep(0.f), 6.f, 1e-3f);
             t.elsewhere->transform().SetPosition({0.f, 6.f, 0.f});
         },
         0.f, 7.f},
        {"MovedAndMovedBack", 3,
         [](T& t) {
             t.top->transform().SetLocalPosition({0.f, 2.f, 0.f});
             EXPECT_NEAR(t.TopAfterAStep(0.f), 3.f, 1e-3f);
             t.top->transform().SetLocalPosition({0.f, 0.f, 0.f});
         },
         0.f, 1.f},
        {"SixDeepTopRaised", 5,
         [](T& t) {
             t.top->transform().SetLocalPosition({0.f, 2.f, 0.f});
         },
         0.f, 3.f},
        {"TenDeepTopRaised", 9,
         [](T& t) {
             t.top->transform().SetLocalPosition({0.f, 2.f, 0.f});
         },
         0.f, 3.f},
        {"TenDeepHolderMovedAlong", 9,
         [](T& t) {
             t.holder->transform().SetLocalPosition({10.f, 0.f, 0.f});
         },
         11.5f, 1.f},
    };
    return &cases;
}

INSTANTIATE_TEST_SUITE_P(Changes, PhysicsStaticPose, ::testing::ValuesIn(*Cases()),
                         [](const auto& info) { return info.param.name; });

// Three planks side by side under one holder, which they share the notes of, and a loose one at the root:
// each follows its own moves and the holder's, and not its neighbours'.
TEST(PhysicsStaticPoseShared, PlanksUnderOneParentFollowItAndEachItsOwnMoves) {
    Runtime runtime;
    runtime.Scenes().RegisterScene("T", [](Scene&) {});
    Scene* scene = runtime.Scenes().LoadScene("T");
    PhysicsWorld world;
    GameObject* holder = scene->CreateObject("Holder");
    GameObject* planks[3];
    for (int i = 0; i < 3; ++i) {
        planks[i] = holder->CreateChild("Plank" + std::to_string(i));
        planks[i]->transform().SetLocalPosition({10.f * static_cast<float>(i), 0.5f, 0.f});
        planks[i]->AddComponent<BoxCollider>(Vector3{4.f, 1.f, 1.f});
    }
    GameObject* loose = scene->CreateObject("Loose");
    loose->transform().SetLocalPosition({30.f, 0.5f, 0.f});
    loose->AddComponent<BoxCollider>(Vector3{4.f, 1.f, 1.f});
    // The tops under the three planks and the loose one, after a step.
    auto tops = [&] {
        world.Step(kStep);
        std::vector<float> out;
        for (GameObject* o : {planks[0], planks[1], planks[2], loose}) {
            const float x = o->transform().position().x;
            RaycastHit hit;
            const bool met = Physics::Raycast({x, 20.f, 0.f}, {0.f, -1.f, 0.f}, hit) &&
                             hit.collider == o->GetComponent<BoxCollider>();
            out.push_back(met ? hit.point.y : -100.f);
        }
        return out;
    };
    auto expect = [&](const std::vector<float>& expected, const char* after) {
        const std::vector<float> actual = tops();
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-3f) << "plank " << i << " after " << after;
    };

    expect({1.f, 1.f, 1.f, 1.f}, "nothing moved");
    planks[1]->transform().SetLocalPosition({10.f, 2.5f, 0.f});
    expect({1.f, 3.f, 1.f, 1.f}, "the middle plank was lifted");
    holder->transform().SetLocalPosition({0.f, 1.f, 0.f});
    expect({2.f, 4.f, 2.f, 1.f}, "the holder was lifted");
    planks[2]->transform().SetParent(nullptr, true);
    holder->transform().SetLocalPosition({0.f, 2.f, 0.f});
    expect({3.f, 5.f, 2.f, 1.f}, "the last plank left and the holder rose again");
    loose->transform().SetParent(&holder->transform(), false);
    expect({3.f, 5.f, 2.f, 3.f}, "the loose plank went under the holder");
    expect({3.f, 5.f, 2.f, 3.f}, "a step with nothing moved");
}

}  // namespace
