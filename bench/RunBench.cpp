// The run, measured in the shipped game running headless:
// - one fixed step of the full robot on the longest course, through the engine (the fixed updates, the
//   world's step with its transform sync and contact handlers) and through Bullet alone stepping the same
//   bodies from the same state, with the ratio of the two, and the heap allocations of the run's frames;
// - a whole run of the first level as a player plays it, in simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "AssemblingSystem/Part.h"
#include "BulletReference.h"
#include "CourseProfile.h"
#include "Models/Level.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "support/BenchAllocations.h"
#include "support/RunDriver.h"

// StartedGame's few helpers from tests/support/TestSupport.cpp, which the benchmark binary does not build
// (the rest of that file runs the game program, whose path only the test binary knows).
namespace TestSupport {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tumblebot-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

Content::ContentData ShippedContent() {
    std::string error;
    auto data = Content::LoadContentData(Content::DefaultAssetsDir(), &error);
    if (!data) throw std::runtime_error(error);
    return *data;
}

std::unique_ptr<App::GameSession> StartGame(const std::filesystem::path& dataDir, std::uint64_t seed,
                                            bool audioDevice, bool dev) {
    App::GameSession::Settings settings;
    settings.dataDir = dataDir.string();
    settings.seed = seed;
    settings.audioDevice = audioDevice;
    settings.dev = dev;
    auto session = std::make_unique<App::GameSession>(settings, ShippedContent());
    session->Start();
    return session;
}

}  // namespace TestSupport

namespace {

using Clock = std::chrono::steady_clock;
using Engine::Quaternion;
using Engine::Vector3;

double Microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Every kind of part: the body with the head on top, a claw on each side, two springs under it.
const std::vector<TestSupport::Placement> kFullRobot = {{0, 21}, {1, 33}, {2, 19}, {2, 22}, {3, 8}, {3, 9}};

// Frames of a run not counted for allocations: its first jumps grow the pools (as the allocation test).
constexpr int kWarmFrames = 120;

struct CourseChoice {
    bool starting = true;
    int index = 0;
    std::string name;
    float finishX = 0.f;
};

// The shipped course whose finish lies farthest along x.
CourseChoice LongestCourse(const Content::ContentData& data) {
    CourseChoice best;
    auto consider = [&best](const std::vector<Content::LevelData>& levels, bool starting) {
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const float x = Content::LayOutCourse(levels[i].course).finish.x;
            if (x > best.finishX) best = {starting, static_cast<int>(i), levels[i].name, x};
        }
    };
    consider(data.startingLevels, true);
    consider(data.randomLevels, false);
    return best;
}

// The course spawned by the level generator, as between levels; false if it never arrives.
bool SpawnCourse(TestSupport::StartedGame& game, const CourseChoice& course) {
    Vorplex::ILevelsGenerator* levels = game.Levels();
    const Vorplex::Level* before = levels->CurrentLevel();
    if (course.starting) {
        Engine::Task<> spawning = levels->SpawnStartingLevel(course.index);
        (void)spawning;  // it runs on without its handle
    } else {
        levels->SpawnRandomLevel(course.index);
    }
    for (int i = 0; i < 60; ++i) {
        game.session->Frame();
        if (levels->CurrentLevel() && levels->CurrentLevel() != before) return true;
    }
    return false;
}

// The run driver's sensible player, a frame at a time.
class Finger {
public:
    void Frame(TestSupport::StartedGame& game, const Vorplex::Robot* robot) {
        TestSupport::PlayFrame(game, robot ? finger_.Decide(*robot) : 0);
    }
    void Lift(TestSupport::StartedGame& game) {
        if (finger_.IsHolding()) game.Release();
        finger_ = {};
    }

private:
    TestSupport::SensibleFinger finger_;
};

// A Bullet world holding what the engine's world holds during the run: its static colliders, once, and
// the robot's bodies (the robot and any part flying on a body of its own), rebuilt when the engine's
// change and put in the engine's state before each step.
class ReferenceWorld {
public:
    // The static colliders of the open scenes; an empty text, or what cannot be mirrored.
    std::string AddStatics() {
        std::vector<Engine::Collider*> colliders;
        Engine::SceneManager* scenes = Engine::SceneManager::Current();
        for (Engine::Scene* scene : {scenes->GetActiveScene(), &scenes->DontDestroyOnLoadScene()}) {
            if (!scene) continue;
            for (Engine::GameObject* root : scene->GetRootGameObjects())
                root->GetComponentsInChildren(colliders);
        }
        bool first = true;
        for (const Engine::Collider* c : colliders) {
            if (!c->isActiveAndEnabled() || c->attachedRigidbody()) continue;
            const Engine::Transform& t = *c->transform();
            const Vector3 scale = t.lossyScale();
            if (!c->isTrigger()) {
                // Bullet multiplies the two sides' values where the module averages them: the statics
                // carry 1 and each body the average of its material with theirs.
                if (first) staticMaterial_ = c->material();
                first = false;
                if (c->material().friction != staticMaterial_.friction ||
                    c->material().bounciness != staticMaterial_.bounciness)
                    return "static colliders of different materials";
            }
            if (const auto* box = dynamic_cast<const Engine::BoxCollider*>(c)) {
                const Vector3 size{std::abs(box->size().x * scale.x), std::abs(box->size().y * scale.y),
                                   std::abs(box->size().z * scale.z)};
                reference_.AddStaticBox(t.position() + t.rotation() * Vector3::Scale(box->center(), scale),
                                        t.rotation(), size, {}, c->isTrigger());
            } else if (const auto* mesh = dynamic_cast<const Engine::MeshCollider*>(c);
                       mesh && mesh->convex() && mesh->mesh() && !mesh->mesh()->vertices.empty() &&
                       !c->isTrigger()) {
                std::vector<Vector3> points;
                for (const Vector3& v : mesh->mesh()->vertices) points.push_back(Vector3::Scale(v, scale));
                reference_.AddStaticHull(t.position(), t.rotation(), points, {});
            } else {
                return std::string("a static collider of a kind not mirrored on ") + c->gameObject()->name();
            }
        }
        reference_.SetGravity(Engine::PhysicsWorld::Current()->gravity());
        return {};
    }

    // After the fixed updates, before the engine's step: the bodies under the robot as the step will
    // take them. An empty text, or what cannot be mirrored.
    std::string Capture(const Vorplex::Robot& robot) {
        for (Mirrored& m : bodies_) m.seen = false;
        rigidbodies_.clear();
        robot.gameObject()->GetComponentsInChildren(rigidbodies_);
        acceleration_ = {};
        accelerated_ = kNone;
        states_.clear();
        for (Engine::Rigidbody* rb : rigidbodies_) {
            if (!rb->isActiveAndEnabled() || rb->isKinematic()) continue;
            colliders_.clear();
            rb->gameObject()->GetComponentsInChildren(colliders_);
            std::erase_if(colliders_, [rb](const Engine::Collider* c) {
                return !c->isActiveAndEnabled() || c->attachedRigidbody() != rb;
            });
            auto it = std::find_if(bodies_.begin(), bodies_.end(),
                                   [rb](const Mirrored& m) { return m.rb.Get() == rb; });
            if (it == bodies_.end() || it->colliders != colliders_ || it->mass != rb->mass()) {
                if (it != bodies_.end()) {
                    reference_.RemoveBody(it->index);
                    bodies_.erase(it);
                }
                Engine::ReferenceBody spec;
                if (std::string problem = Describe(*rb, spec); !problem.empty()) return problem;
                const Engine::Transform& t = *rb->transform();
                bodies_.push_back({rb, colliders_, rb->mass(),
                                   reference_.AddBody(spec, t.position(), t.rotation()), false});
                ++rebuilds_;
                it = bodies_.end() - 1;
            }
            it->seen = true;
            // Put into the reference in its step, which thus does what the engine's does with a body whose
            // transform game code has moved (as the robot's does nearly every step, back onto z = 0).
            const Engine::Transform& t = *rb->transform();
            const Vector3 p = t.position();
            const Quaternion q = t.rotation();
            states_.push_back({it->index, p, q, rb->velocity(), rb->angularVelocity(),
                               p != rb->position() || q != rb->rotation()});
            if (rb == robot.Body()) {
                // The torque the robot's fixed update gave its body.
                using Type = Vorplex::Robot::RotationType;
                if (robot.CurrentRotationType() == Type::Auto)
                    acceleration_ = {0.f, 0.f, -robot.autoRotationAccelerator.Rotation()};
                else if (robot.CurrentRotationType() == Type::Counter)
                    acceleration_ = {0.f, 0.f, robot.counterRotationAccelerator.Rotation()};
                accelerated_ = it->index;
            }
        }
        for (auto it = bodies_.begin(); it != bodies_.end();) {
            if (it->seen) {
                ++it;
                continue;
            }
            reference_.RemoveBody(it->index);
            it = bodies_.erase(it);
        }
        return {};
    }

    // The bodies in the engine's state, the robot's torque and one step, as the engine took them.
    void Step() {
        for (const State& s : states_)
            reference_.SetBodyState(s.index, s.position, s.rotation, s.velocity, s.angularVelocity, s.moved);
        if (accelerated_ != kNone) reference_.AddAngularAcceleration(accelerated_, acceleration_);
        reference_.Step(Engine::Time::FixedDeltaTime());
    }

    std::size_t Statics() const { return reference_.StaticCount(); }
    long Rebuilds() const { return rebuilds_; }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    struct Mirrored {
        Engine::Weak<Engine::Rigidbody> rb;
        std::vector<Engine::Collider*> colliders;
        float mass;
        std::size_t index;
        bool seen;
    };

    // The body's settings and its boxes in its object's frame, as the world builds them.
    std::string Describe(const Engine::Rigidbody& rb, Engine::ReferenceBody& spec) const {
        using Engine::RigidbodyConstraints;
        spec.mass = rb.mass();
        spec.drag = rb.drag();
        spec.angularDrag = rb.angularDrag();
        spec.useGravity = rb.useGravity();
        auto free = [&rb](RigidbodyConstraints flag) { return HasAny(rb.constraints(), flag) ? 0.f : 1.f; };
        spec.linearFactor = {free(RigidbodyConstraints::FreezePositionX),
                             free(RigidbodyConstraints::FreezePositionY),
                             free(RigidbodyConstraints::FreezePositionZ)};
        spec.angularFactor = {free(RigidbodyConstraints::FreezeRotationX),
                              free(RigidbodyConstraints::FreezeRotationY),
                              free(RigidbodyConstraints::FreezeRotationZ)};
        spec.continuous = rb.collisionDetectionMode() != Engine::CollisionDetectionMode::Discrete;
        const Engine::Transform& bt = *rb.transform();
        const Quaternion inverse = bt.rotation().Inverse();
        bool first = true;
        for (const Engine::Collider* c : colliders_) {
            const auto* box = dynamic_cast<const Engine::BoxCollider*>(c);
            if (!box || c->isTrigger())
                return std::string("a collider of a kind not mirrored on ") + c->gameObject()->name();
            if (first) {
                const Engine::PhysicMaterial& m = c->material();
                spec.surface = {0.5f * (m.friction + staticMaterial_.friction),
                                0.5f * (m.bounciness + staticMaterial_.bounciness)};
            } else if (c->material().friction != colliders_.front()->material().friction ||
                       c->material().bounciness != colliders_.front()->material().bounciness) {
                return "a body with colliders of different materials";
            }
            first = false;
            const Engine::Transform& ct = *c->transform();
            const Vector3 scale = ct.lossyScale();
            auto half = [](float size, float s) { return std::max(std::abs(size * s) * 0.5f, 1e-4f); };
            const Quaternion r = ct.rotation();
            const Vector3 p = ct.position() + r * Vector3::Scale(box->center(), scale);
            spec.boxes.push_back(
                {{half(box->size().x, scale.x), half(box->size().y, scale.y), half(box->size().z, scale.z)},
                 inverse * (p - bt.position()),
                 (inverse * r).Normalized()});
        }
        return {};
    }

    Engine::BulletReference reference_;
    Engine::PhysicMaterial staticMaterial_;
    std::vector<Mirrored> bodies_;
    std::vector<Engine::Rigidbody*> rigidbodies_;
    std::vector<Engine::Collider*> colliders_;
    struct State {
        std::size_t index;
        Vector3 position;
        Quaternion rotation;
        Vector3 velocity;
        Vector3 angularVelocity;
        bool moved;
    };
    std::vector<State> states_;
    Vector3 acceleration_;
    std::size_t accelerated_ = kNone;
    long rebuilds_ = 0;
};

// Times a run's fixed steps in both worlds. The opener's fixed update runs before every other (it joins
// before any robot); the capture's, on the robot's object, right after the robot's; and our listener of
// the runtime's physics-step event after the engine world's. The engine's time of a step is from the
// opener to that listener, less the capture. The reference steps in the listener or, every other step, in
// the capture: the two take turns going first, so that neither always finds the caches warm from the
// other's step. Our own work is kept out of the allocation count.
class StepClock {
public:
    struct Opener : Engine::Component {
        ENGINE_COMPONENT(Opener)
        Opener() { UseCallbacks(Engine::kFixedUpdate); }
        StepClock* clock = nullptr;
        void FixedUpdate() override {
            if (clock) clock->Open();
        }
    };
    struct Capture : Engine::Component {
        ENGINE_COMPONENT(Capture)
        Capture() { UseCallbacks(Engine::kFixedUpdate); }
        StepClock* clock = nullptr;
        void FixedUpdate() override {
            if (clock) clock->CaptureBodies(*gameObject()->GetComponent<Vorplex::Robot>());
        }
    };

    StepClock(Engine::Runtime& runtime, ReferenceWorld& reference)
        : runtime_(runtime), reference_(reference) {
        token_ = runtime_.OnPhysicsStep.Subscribe([this] { Close(); });
    }
    ~StepClock() { runtime_.OnPhysicsStep.Unsubscribe(token_); }

    long steps = 0;  // steps timed in both worlds
    double engineUs = 0.0;
    double bulletUs = 0.0;
    double lastEngineUs = 0.0;
    double fixedUpdateUs = 0.0;  // the part of engineUs before the capture: the robot's fixed update
    double bulletFirstUs = 0.0, bulletSecondUs = 0.0, engineFirstUs = 0.0, engineSecondUs = 0.0;
    std::string problem;

private:
    void Open() {
        open_ = true;
        captured_ = false;
        opened_ = Clock::now();
    }
    void CaptureBodies(const Vorplex::Robot& robot) {
        if (!open_) return;
        const auto start = Clock::now();
        const bool counting = BenchAllocations::IsCounting();
        BenchAllocations::SetCounting(false);
        if (std::string p = reference_.Capture(robot); !p.empty() && problem.empty()) problem = std::move(p);
        referenceFirst_ = steps % 2 == 1;
        if (referenceFirst_) {
            const auto begin = Clock::now();
            reference_.Step();
            referenceUs_ = Microseconds(Clock::now() - begin);
        }
        BenchAllocations::SetCounting(counting);
        captured_ = true;
        captureUs_ = Microseconds(start - opened_);
        fixedUpdateUs += captureUs_;
        resumed_ = Clock::now();
    }
    void Close() {
        const auto end = Clock::now();
        if (!open_ || !captured_) {
            open_ = false;
            return;
        }
        open_ = false;
        const double engine = captureUs_ + Microseconds(end - resumed_);
        const bool counting = BenchAllocations::IsCounting();
        BenchAllocations::SetCounting(false);
        double bullet = referenceUs_;
        if (!referenceFirst_) {
            const auto start = Clock::now();
            reference_.Step();
            bullet = Microseconds(Clock::now() - start);
        }
        BenchAllocations::SetCounting(counting);
        ++steps;
        engineUs += engine;
        bulletUs += bullet;
        (referenceFirst_ ? bulletFirstUs : bulletSecondUs) += bullet;
        (referenceFirst_ ? engineSecondUs : engineFirstUs) += engine;
        lastEngineUs += engine;
    }

    Engine::Runtime& runtime_;
    ReferenceWorld& reference_;
    Engine::EventToken token_ = 0;
    bool open_ = false;
    bool captured_ = false;
    Clock::time_point opened_;
    Clock::time_point resumed_;
    double captureUs_ = 0.0;
    bool referenceFirst_ = false;
    double referenceUs_ = 0.0;
};

// The full robot running down the longest course, restarted from the board whenever a run ends.
// An iteration is the frames up to and including the next fixed step, timed as the engine's time of that
// step. Counters: the time of a step in the engine and in Bullet alone (the same bodies from the same
// state) and their ratio, also apart for the steps where each went first, and the share of the engine's
// time that the fixed updates before the world's step take (the robot's); the heap allocations of a run's
// frames once warmed up, leaving out those where a part is lost or the head is shot (new bodies) and, counted
// apart, those where a lost part's object is removed; and how much was run.
void BM_RunPhysicsStep(benchmark::State& state) {
    TestSupport::StartedGame game;
    const CourseChoice course = LongestCourse(TestSupport::ShippedContent());
    game.Put(kFullRobot);
    if (!SpawnCourse(game, course)) {
        state.SkipWithError("the longest course was not spawned");
        return;
    }
    ReferenceWorld reference;
    if (std::string problem = reference.AddStatics(); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    StepClock clock(game.session->Runtime(), reference);
    Engine::Scene* scene = Engine::SceneManager::Current()->GetActiveScene();
    scene->CreateObject("StepOpener")->AddComponent<StepClock::Opener>()->clock = &clock;

    Finger finger;
    Engine::Weak<Vorplex::Robot> alive;
    int runs = 0, frameOfRun = 0;
    long framesCounted = 0, framesAllocating = 0, allocations = 0, lostFrames = 0;
    long removalFrames = 0, removalAllocations = 0;
    float farthest = 0.f, runX = 0.f;
    auto launch = [&]() -> bool {
        finger.Lift(game);
        if (game.Current() != game.Assembling()) {
            game.Machine()->Enter<Vorplex::RobotAssemblingState>();
            game.session->Frames(2);
        }
        game.PressStart();
        Vorplex::Robot* robot = game.Robot();
        if (!robot || game.Current() != game.Falling() || robot->PartsCount() != kFullRobot.size() ||
            robot->Arms().size() != 2)
            return false;
        robot->gameObject()->AddComponent<StepClock::Capture>()->clock = &clock;
        alive = robot;
        frameOfRun = 0;
        runX = 0.f;
        ++runs;
        return true;
    };

    for (auto _ : state) {
        const long before = clock.steps;
        clock.lastEngineUs = 0.0;
        while (clock.steps == before) {
            Vorplex::Robot* robot = alive.Get();
            if (!robot || robot->IsDestructed() || game.Current() != game.Falling()) {
                farthest = std::max(farthest, runX);
                if (!launch()) {
                    state.SkipWithError("the full robot did not start a run");
                    return;
                }
                robot = alive.Get();
            }
            const std::size_t parts = robot->PartsCount();
            const bool shot = robot->IsHeadShot();
            const std::size_t children = robot->gameObject()->childCount();
            BenchAllocations::Reset();
            BenchAllocations::SetCounting(true);
            finger.Frame(game, robot);
            BenchAllocations::SetCounting(false);
            const long made = BenchAllocations::Count();
            ++frameOfRun;
            Vorplex::Robot* after = alive.Get();
            if (!after || after->IsDestructed() || game.Current() != game.Falling()) continue;
            runX = std::max(runX, after->Position().x);
            if (after->PartsCount() != parts || after->IsHeadShot() != shot) {
                ++lostFrames;
                continue;
            }
            if (after->gameObject()->childCount() != children) {
                // A lost part's object leaves the robot a while after the loss.
                ++removalFrames;
                removalAllocations += made;
                continue;
            }
            if (frameOfRun <= kWarmFrames) continue;
            ++framesCounted;
            allocations += made;
            framesAllocating += made > 0;
        }
        if (!clock.problem.empty()) {
            state.SkipWithError(clock.problem.c_str());
            return;
        }
        state.SetIterationTime(clock.lastEngineUs * 1e-6);
    }
    farthest = std::max(farthest, runX);
    const double steps = static_cast<double>(std::max(clock.steps, 1L));
    state.counters["engine_us"] = clock.engineUs / steps;
    state.counters["bullet_us"] = clock.bulletUs / steps;
    state.counters["ratio"] = clock.engineUs / clock.bulletUs;
    state.counters["fixed_update_us"] = clock.fixedUpdateUs / steps;
    state.counters["bullet_first_us"] = 2 * clock.bulletFirstUs / steps;
    state.counters["bullet_second_us"] = 2 * clock.bulletSecondUs / steps;
    state.counters["engine_first_us"] = 2 * clock.engineFirstUs / steps;
    state.counters["engine_second_us"] = 2 * clock.engineSecondUs / steps;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / std::max(framesCounted, 1L);
    state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
    state.counters["frames_counted"] = static_cast<double>(framesCounted);
    state.counters["frames_part_lost"] = static_cast<double>(lostFrames);
    state.counters["frames_part_removed"] = static_cast<double>(removalFrames);
    state.counters["allocs_part_removed"] = static_cast<double>(removalAllocations);
    state.counters["runs"] = runs;
    state.counters["farthest_x"] = farthest;
    state.counters["finish_x"] = course.finishX;
    state.counters["statics"] = static_cast<double>(reference.Statics());
    state.counters["body_rebuilds"] = static_cast<double>(reference.Rebuilds());
    state.SetLabel(course.name);
}
BENCHMARK(BM_RunPhysicsStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(6000);

// A whole run of the first level with the first robot, Start pressed to the end of the run, the whole
// game frame each frame (input, physics, UI, tweens, the null renderer), as the run driver's sensible
// player plays it. Counter: the run's simulated seconds per wall second.
void BM_RunLevel(benchmark::State& state) {
    double simulated = 0.0, wall = 0.0;
    int completed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<TestSupport::StartedGame>();
        game->Put(TestSupport::kFirstRobot);
        state.ResumeTiming();
        const auto start = Clock::now();
        const TestSupport::RunResult result = TestSupport::PlayRun(*game, TestSupport::RunPolicy::Sensible);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        if (result.end == "none") {
            state.SkipWithError("the run did not end");
            return;
        }
        completed += result.end == "completed";
        simulated += result.seconds;
        wall += seconds;
        state.SetIterationTime(seconds);
        game.reset();
        state.ResumeTiming();
    }
    state.counters["sim_per_wall"] = simulated / wall;
    state.counters["run_seconds"] = simulated / static_cast<double>(state.iterations());
    state.counters["completed"] = completed;
}
BENCHMARK(BM_RunLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
