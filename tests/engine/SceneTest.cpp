/*
 * Runs a complete Runtime frame by frame and checks the life of scene objects: callback order,
 * activity, destruction, copying, transforms and scene loads. SetUp registers scenes A and B,
 * opens A and spends one frame, so a test begins with a running scene and an empty log. Probe and
 * FrameProbe append a line to the global calls for the callbacks they record, and tests compare
 * that log as a whole, which makes order and repetition part of the result. Since calls is shared
 * between tests, it has to be cleared before each.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/core/Routine.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

namespace {

std::vector<std::string> calls;

// Records its lifecycle calls as "<name>.<call>".
class Probe : public Component {
    ENGINE_COMPONENT(Probe)

    explicit Probe(std::string n = "p", std::uint32_t mask = kUpdate) : name(std::move(n)) {
        // The mask opts in to per-frame calls, not to the lifecycle ones: the probe in scene A has
        // kNoCallbacks and still logs OnDisable and OnDestroy when its scene is replaced.
        UseCallbacks(mask);
    }
    std::string name;
    Probe* partner = nullptr;  // a reference into the same tree, remapped on copy
    int updates = 0;

    // A copied probe would otherwise go on pointing at the template's partner; the map swaps that
    // for its counterpart in the copy. A pointer to something outside the copied tree stays as it
    // is.
    void RemapReferences(const CloneMap& map) override { map.Remap(partner); }

protected:
    void Awake() override { calls.push_back(name + ".Awake"); }
    void OnEnable() override { calls.push_back(name + ".OnEnable"); }
    void Start() override { calls.push_back(name + ".Start"); }
    void Update() override {
        ++updates;
        calls.push_back(name + ".Update");
    }
    void OnDisable() override { calls.push_back(name + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(name + ".OnDestroy"); }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        // The probe in A opts in to no per-frame calls, so it adds no Update lines to the logs the
        // tests compare.
        runtime.Scenes().RegisterScene(
            "A", [](Scene& s) { s.CreateObject("a")->AddComponent<Probe>("a", kNoCallbacks); });
        runtime.Scenes().RegisterScene("B", [](Scene& s) { s.CreateObject("b")->AddComponent<Probe>("b"); });
        scene = runtime.Scenes().LoadScene("A");
        Frame();  // the scene's own probe has started and updated once
        calls.clear();
    }
    void Frame() { runtime.Frame(1.f / 60.f); }

    Runtime runtime;
    // Set once to scene A and not updated by a later load, so tests that load another scene ask
    // GetActiveScene instead.
    Scene* scene = nullptr;
};

TEST_F(SceneTest, LifecycleOrderAndStartBeforeFirstUpdate) {
    GameObject* o = scene->CreateObject("o");
    o->AddComponent<Probe>("x");
    // Awake and OnEnable run inside AddComponent on an active object. Start waits for the first
    // frame, comes before Update there, and isn't repeated in the second.
    EXPECT_EQ(calls, (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
    Frame();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"x.Awake", "x.OnEnable", "x.Start", "x.Update", "x.Update"}));
}

// Records the per-frame calls of a component that opts in to all of them.
class FrameProbe : public Component {
    ENGINE_COMPONENT(FrameProbe)

    FrameProbe() { UseCallbacks(kUpdate | kLateUpdate | kFixedUpdate); }

protected:
    void FixedUpdate() override { calls.push_back("fixed update"); }
    void Update() override { calls.push_back("update"); }
    void LateUpdate() override { calls.push_back("late update"); }
    void OnDestroy() override { calls.push_back("destruction"); }
};

// Waits before its first entry, so starting it logs nothing.
Routine RecordEveryFrame() {
    for (;;) {
        co_await NextFrame{};
        calls.push_back("routines");
    }
}

// One frame, every stage of it recording itself once: the order the game relies on (a late update
// sees what update, routines and tweens did; the UI is laid out before it is drawn; what is destroyed
// goes after the drawing; a scene load completes last).
TEST_F(SceneTest, AFrameRunsItsStagesInTheirOrder) {
    runtime.Scenes().RegisterScene("Next", [](Scene&) { calls.push_back("scene load"); });
    GameObject* o = scene->CreateObject("o");
    o->AddComponent<FrameProbe>();
    runtime.Routines().Start(RecordEveryFrame());
    float x = 0.f;
    Tweens::To<float>([&] { return x; }, [&](float v) { x = v; }, 1.f, 10.f).OnUpdate([] {
        calls.push_back("tweens");
    });
    const std::pair<Event<>*, const char*> stages[] = {{&runtime.OnInput, "input"},
                                                       {&runtime.OnPhysicsStep, "physics step"},
                                                       {&runtime.OnAfterUpdate, "after update"},
                                                       {&runtime.OnCameraRig, "camera rig"},
                                                       {&runtime.OnLayout, "layout"},
                                                       {&runtime.OnRender, "render"},
                                                       {&runtime.OnEndOfFrame, "end of frame"}};
    // name is copied by an init-capture because older standards don't let a lambda capture a
    // structured binding by name. The pointers lead to string literals, so they stay valid after
    // the table is gone.
    for (const auto& [event, name] : stages) event->Subscribe([name = name] { calls.push_back(name); });
    runtime.Scenes().LoadSceneAsync("Next");  // a load completes at the end of the frame after
    Frame();                                  // starts, and the first wait of the routine
    calls.clear();

    // Marked before the frame, yet o still gets its fixed, normal and late update in it; its
    // OnDestroy comes after render.
    Destroy(o);
    Frame();
    const std::vector<std::string> expected = {
        "input", "fixed update", "physics step", "update", "routines", "tweens", "late update",
        "after update", "camera rig", "layout", "render", "destruction",
        // The load replaces the open scene: its objects go as the new one opens.
        "a.OnDisable", "a.OnDestroy", "scene load", "end of frame"};
    EXPECT_EQ(calls, expected);
}

TEST_F(SceneTest, OnlyOptedInComponentsAreUpdated) {
    auto* idle = scene->CreateObject("idle")->AddComponent<Probe>("idle", kNoCallbacks);
    auto* busy = scene->CreateObject("busy")->AddComponent<Probe>("busy", kUpdate);
    Frame();
    EXPECT_EQ(idle->updates, 0);
    EXPECT_EQ(busy->updates, 1);
}

TEST_F(SceneTest, ActivityFollowsTheHierarchy) {
    GameObject* parent = scene->CreateObject("parent");
    GameObject* child = parent->CreateChild("child");
    auto* probe = child->AddComponent<Probe>("c");
    // The child is switched off before it has seen a frame, so its Start is still due and comes in
    // the first frame after reactivation. The log therefore has two OnEnable but one Awake and one
    // Start.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(probe->isActiveAndEnabled());
    Frame();
    EXPECT_EQ(probe->updates, 0);
    parent->SetActive(true);
    Frame();
    EXPECT_EQ(probe->updates, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable",
                                               "c.Start", "c.Update"}));
}

TEST_F(SceneTest, AwakeWaitsForAnInactiveObjectAndSeesTheWholeTree) {
    auto tree = GameObject::Create("root");
    GameObject* hidden = tree->CreateChild("hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Probe>("h");
    tree->AddComponent<Probe>("r");
    EXPECT_TRUE(calls.empty());  // detached trees run nothing
    // Entering the scene wakes the root alone. The hidden child gets its calls when it is switched
    // on, even though its component was added first.
    scene->AddRootObject(std::move(tree));
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    hidden->SetActive(true);
    EXPECT_EQ(calls.back(), "h.OnEnable");
}

TEST_F(SceneTest, DestructionWaitsForTheEndOfTheFrameAndWeakRefsTurnToNone) {
    GameObject* o = scene->CreateObject("o");
    auto* probe = o->AddComponent<Probe>("d");
    Weak<GameObject> weakObject(o);
    Weak<Probe> weakProbe(probe);
    // Destroy marks the object; in its last frame it still gets Start and Update, then OnDisable
    // and OnDestroy.
    Destroy(o);
    EXPECT_TRUE(weakObject);  // still there until the frame ends
    Frame();
    EXPECT_FALSE(weakObject);
    EXPECT_FALSE(weakProbe);
    EXPECT_TRUE(weakProbe.IsExpired());
    EXPECT_EQ(scene->Find("o"), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"d.Awake", "d.OnEnable", "d.Start", "d.Update", "d.OnDisable",
                                               "d.OnDestroy"}));
}

TEST_F(SceneTest, DestroyingAComponentKeepsItsObject) {
    GameObject* o = scene->CreateObject("o");
    auto* probe = o->AddComponent<Probe>("k");
    Destroy(probe);
    Frame();
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(scene->Find("o"), o);
}

TEST_F(SceneTest, InstantiateMakesADeepCopyWithReferencesIntoTheCopy) {
    auto templ = GameObject::Create("T");
    templ->transform().SetLocalPosition({1, 2, 3});
    auto* a = templ->AddComponent<Probe>("ta");
    auto* b = templ->CreateChild("child")->AddComponent<Probe>("tb");
    a->partner = b;
    Probe outside("outside");
    b->partner = &outside;  // points out of the tree: stays

    // The template is a detached tree, so its own components stay inactive; the copy lands in the
    // open scene and is active at once.
    GameObject* copy = Instantiate(*templ);
    ASSERT_NE(copy, templ.get());
    EXPECT_EQ(copy->scene(), scene);
    EXPECT_EQ(copy->transform().position(), (Vector3{1, 2, 3}));
    auto* ca = copy->GetComponent<Probe>();
    auto* cb = copy->Find("child")->GetComponent<Probe>();
    EXPECT_EQ(ca->partner, cb);
    EXPECT_EQ(cb->partner, &outside);
    EXPECT_TRUE(ca->isActiveAndEnabled());
    EXPECT_FALSE(a->isActiveAndEnabled());  // the template itself never runs

    GameObject* parent = scene->CreateObject("parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    // The copy keeps the template's local position under its new parent: (10, 0, 0) + (1, 2, 3) =
    // (11, 2, 3) in the world.
    GameObject* child = Instantiate(*templ, &parent->transform());
    EXPECT_EQ(child->parent(), parent);
    EXPECT_EQ(child->transform().localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(child->transform().position(), (Vector3{11, 2, 3}));
}

TEST_F(SceneTest, TransformsComposeWithParents) {
    GameObject* parent = scene->CreateObject("parent");
    parent->transform().SetLocalPosition({0, 5, 0});
    parent->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = parent->CreateChild("child");
    // Scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), a turn of 90 degrees
    // about y takes it to (2, 0, 0), and the parent's position gives (2, 5, 0).
    child->transform().SetLocalPosition({0, 0, 1});
    Vector3 p = child->transform().position();
    EXPECT_NEAR(p.x, 2.f, 1e-5f);
    EXPECT_NEAR(p.y, 5.f, 1e-5f);
    EXPECT_NEAR(p.z, 0.f, 1e-5f);
    // Re-parenting to the root keeps the world pose.
    child->transform().SetParent(nullptr);
    Vector3 q = child->transform().position();
    EXPECT_NEAR(q.x, 2.f, 1e-5f);
    EXPECT_NEAR(q.y, 5.f, 1e-5f);
    // The parent's scale of 2 moves into the child's own scale, as no parent is left to supply it.
    EXPECT_NEAR(child->transform().localScale().x, 2.f, 1e-5f);
    EXPECT_EQ(child->parent(), nullptr);
}

TEST_F(SceneTest, AsyncLoadFinishesInALaterFrameAndKeepsSurvivors) {
    GameObject* keeper = scene->CreateObject("keeper");
    // Moves keeper out of A into a scene of its own, so replacing A leaves it active, while the
    // object "a" expires.
    runtime.Scenes().DontDestroyOnLoad(keeper);
    Weak<GameObject> old(scene->Find("a"));
    auto op = runtime.Scenes().LoadSceneAsync("B");
    EXPECT_FALSE(op->isDone);
    // One frame brings progress above 0 without opening B; the second opens it and sets progress
    // to 1.
    Frame();
    EXPECT_FALSE(op->isDone);
    EXPECT_GT(op->progress, 0.f);
    Frame();
    ASSERT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.f);
    EXPECT_EQ(runtime.Scenes().GetActiveScene()->name(), "B");
    EXPECT_FALSE(old);
    EXPECT_EQ(keeper->scene(), &runtime.Scenes().DontDestroyOnLoadScene());
    EXPECT_TRUE(keeper->activeInHierarchy());
}

TEST_F(SceneTest, UnknownSceneFailsAndNeverFinishes) {
    auto op = runtime.Scenes().LoadSceneAsync("Nowhere");
    Frame();
    Frame();
    // A failed load leaves isDone false, so code that waits on isDone alone would keep waiting;
    // failed has to be checked too. The open scene stays in place.
    EXPECT_TRUE(op->failed);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(runtime.Scenes().GetActiveScene()->name(), "A");
}

TEST_F(SceneTest, FocusReachesOptedInComponentsOnce) {
    struct Focus : Component {
        ENGINE_COMPONENT(Focus)
        Focus() { UseCallbacks(kFocus); }
        std::vector<bool> seen;
        void OnApplicationFocus(bool f) override { seen.push_back(f); }
    };
    auto* f = scene->CreateObject("f")->AddComponent<Focus>();
    // The repeated false changes nothing and isn't passed on, so three calls give two entries.
    // They arrive inside the call, with no Frame.
    runtime.SetApplicationFocus(false);
    runtime.SetApplicationFocus(false);
    runtime.SetApplicationFocus(true);
    EXPECT_EQ(f->seen, (std::vector<bool>{false, true}));
}

}  // namespace
