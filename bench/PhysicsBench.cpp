// One fixed step of a course with 30 tumbling bodies, through the engine (transform sync and contact
// notifications included) and through Bullet alone on the same world, with the ratio of the two.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "BulletReference.h"
#include "engine/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CollisionListener.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "support/AllocationCounter.h"
#include "support/BenchAllocations.h"

namespace BenchAllocations {

// These act on the same global counters that BM_PhysicsStepRatio writes directly, so counts must
// be read before that benchmark runs another pass.
void Reset() {
    AllocationCounter::allocations = 0;
}
void SetCounting(bool on) {
    AllocationCounter::counting = on;
}
bool IsCounting() {
    return AllocationCounter::counting;
}
long Count() {
    return AllocationCounter::allocations;
}

}  // namespace BenchAllocations

namespace {

using namespace Engine;

// Equal to the step BulletReference works out damping with; changing only one of them would make
// the two worlds damp differently.
constexpr float kStep = 0.02f;
// 200 steps of 0.02 s are 4 s of simulated time.
constexpr int kStepsPerRun = 200;  // then every body goes back to the top
constexpr int kBodies = 30;
const PhysicMaterial kMaterial{0.4f, 0.1f};  // one material everywhere: both worlds combine it alike

// The course: a 30-degree ramp between two walls, a bumpy mesh where it ends, 30 bodies above its top.
struct Course {
    struct Box {
        Vector3 position;
        Quaternion rotation;
        Vector3 size;
    };
    struct Body {
        Vector3 position;
        Quaternion rotation;
        bool sphere;
        float mass;
    };
    std::vector<Box> boxes;
    CollisionMesh landing;
    // The ramp's lower end lies near z = 12 * cos 30 = 10.4 and y = -12 * sin 30 = -6. The mesh
    // spans z from 10 to 26 around y = -7, so bodies drop onto it.
    Vector3 landingAt{0.f, -7.f, 18.f};
    std::vector<Body> bodies;

    Course() {
        const float slope = 30.f;
        const Quaternion tilt = Quaternion::Euler(slope, 0.f, 0.f);  // descends along +z
        boxes.push_back({{0.f, 0.f, 0.f}, tilt, {12.f, 0.5f, 24.f}});
        // The walls' inner faces are at x = 6 and -6, flush with the ramp's edges, and they reach
        // from its underside (-0.25) to 2.75 in the ramp's frame.
        boxes.push_back({tilt * Vector3{-6.25f, 1.25f, 0.f}, tilt, {0.5f, 3.f, 24.f}});
        boxes.push_back({tilt * Vector3{6.25f, 1.25f, 0.f}, tilt, {0.5f, 3.f, 24.f}});
        const int n = 16;
        // 17 x 17 vertices, row by row along x; the index arithmetic below relies on this order.
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x)
                landing.vertices.push_back({static_cast<float>(x - n / 2),
                                            0.3f * std::sin(1.3f * x) * std::cos(0.9f * z),
                                            static_cast<float>(z - n / 2)});
        for (int z = 0; z < n; ++z) {
            for (int x = 0; x < n; ++x) {
                const int a = z * (n + 1) + x;
                const int b = a + 1;
                const int c = a + n + 1;
                const int d = c + 1;
                // Both triangles of a cell wind so that their normals point up. The first cell has
                // corners 0, 1, 17 and 18 and gives (0, 17, 1) and (1, 17, 18).
                landing.indices.insert(landing.indices.end(), {a, c, b, b, c, d});
            }
        }
        // Six rows of five, in the ramp's frame. Body 7 is in column 2 and row 1, so x = 0 and z =
        // -7.8; being odd it is a sphere, and its mass is 1 + 7 % 3 = 2.
        for (int i = 0; i < kBodies; ++i) {
            const float x = -4.f + 2.f * static_cast<float>(i % 5);
            const float z = -10.f + 2.2f * static_cast<float>(i / 5);
            const Vector3 onSlope = tilt * Vector3{x, 1.5f, z};
            bodies.push_back({onSlope, Quaternion::Euler(10.f * i, 20.f * i, 0.f), i % 2 == 1,
                              1.f + static_cast<float>(i % 3)});
        }
    }
};

// Built on first use and then shared, so both worlds start from identical numbers.
const Course& TheCourse() {
    static const Course course;
    return course;
}

// Counts a contact when it begins and again for each stay notification, so lasting contacts weigh
// in step after step; endings are not counted.
struct ContactCounter : Component, CollisionListener {
    ENGINE_COMPONENT(ContactCounter)
    long contacts = 0;
    void OnCollisionEnter(const Collision&) override { ++contacts; }
    void OnCollisionStay(const Collision&) override { ++contacts; }
};

// The course through the engine: game objects, components, the runtime's frame with one fixed step.
class EngineCourse {
public:
    EngineCourse() {
        // The scene starts empty and is filled below, where the pointers to bodies and counters
        // can be kept.
        runtime_.Scenes().RegisterScene("Course", [](Scene&) {});
        Scene* scene = runtime_.Scenes().LoadScene("Course");
        const Course& course = TheCourse();
        for (const Course::Box& b : course.boxes) {
            GameObject* o = scene->CreateObject("Ground");
            o->transform().SetPositionAndRotation(b.position, b.rotation);
            o->AddComponent<BoxCollider>(b.size)->SetMaterial(kMaterial);
        }
        GameObject* landing = scene->CreateObject("Landing");
        landing->transform().SetPosition(course.landingAt);
        auto* mesh = landing->AddComponent<MeshCollider>();
        mesh->SetMesh(course.landing.vertices, course.landing.indices);
        mesh->SetMaterial(kMaterial);
        for (const Course::Body& b : course.bodies) {
            GameObject* o = scene->CreateObject("Body");
            o->transform().SetPositionAndRotation(b.position, b.rotation);
            if (b.sphere)
                o->AddComponent<SphereCollider>(0.4f)->SetMaterial(kMaterial);
            else
                o->AddComponent<BoxCollider>(Vector3{0.8f, 0.8f, 0.8f})->SetMaterial(kMaterial);
            auto* rb = o->AddComponent<Rigidbody>();
            rb->SetMass(b.mass);
            counters_.push_back(o->AddComponent<ContactCounter>());
            // Bodies are added in the course's order here and in BulletCourse, so index i means
            // the same body in both worlds.
            bodies_.push_back(rb);
        }
    }
    void Step() { runtime_.Frame(kStep); }
    Vector3 BodyPosition(std::size_t i) const { return bodies_[i]->worldCenterOfMass(); }
    // Total since construction: Reset does not clear the counters.
    long Contacts() const {
        long n = 0;
        for (const ContactCounter* c : counters_) n += c->contacts;
        return n;
    }
    // Does for the engine what BulletReference::ResetBodies does for Bullet: first pose and no
    // velocity.
    void Reset() {
        const Course& course = TheCourse();
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            bodies_[i]->transform()->SetPositionAndRotation(course.bodies[i].position,
                                                            course.bodies[i].rotation);
            bodies_[i]->SetVelocity({});
            bodies_[i]->SetAngularVelocity({});
        }
    }

private:
    Runtime runtime_;
    // Not used by name. It is constructed before the constructor's body fills the scene, and
    // destroyed before the runtime.
    PhysicsWorld world_;
    std::vector<Rigidbody*> bodies_;
    std::vector<ContactCounter*> counters_;
};

// The same course built with Bullet's own objects.
class BulletCourse {
public:
    BulletCourse() {
        const Course& course = TheCourse();
        for (const Course::Box& b : course.boxes)
            reference_.AddStaticBox(b.position, b.rotation, b.size, kMaterial);
        reference_.AddStaticMesh(course.landingAt, Quaternion::Identity(), course.landing, kMaterial);
        for (const Course::Body& b : course.bodies) {
            // The spheres start unrotated here, unlike in the engine, which makes no difference to
            // the motion of a uniform ball.
            if (b.sphere)
                reference_.AddDynamicSphere(b.position, 0.4f, b.mass, kMaterial);
            else
                reference_.AddDynamicBox(b.position, b.rotation, {0.8f, 0.8f, 0.8f}, b.mass, kMaterial);
        }
    }
    void Step() { reference_.Step(kStep); }
    Vector3 BodyPosition(std::size_t i) const { return reference_.BodyPosition(i); }
    void Reset() { reference_.ResetBodies(); }

private:
    BulletReference reference_;
};

template <typename World>
void BM_PhysicsStep(benchmark::State& state) {
    World world;
    int step = 0;
    for (auto _ : state) {
        world.Step();
        // The reset is kept out of the timing. Without it the bodies would come to rest and later
        // steps would measure a quiet world.
        if (++step == kStepsPerRun) {
            state.PauseTiming();
            world.Reset();
            step = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK_TEMPLATE(BM_PhysicsStep, EngineCourse)->Name("BM_PhysicsStep/Engine");
BENCHMARK_TEMPLATE(BM_PhysicsStep, BulletCourse)->Name("BM_PhysicsStep/BulletOnly");

// Both worlds run the same runs in turn. Counters: the time of a step in each and their ratio; heap
// allocations per engine step; the contact notifications delivered per step; and how far apart the bodies
// end a run in the two worlds (zero through the fall, then growing as the tumbling amplifies tiny
// differences in contact order and rounding).
void BM_PhysicsStepRatio(benchmark::State& state) {
    EngineCourse engine;
    BulletCourse bullet;
    using Clock = std::chrono::steady_clock;
    // Returns the microseconds taken by one whole run of 200 steps, not by a single step.
    auto run = [](auto& world) {
        const auto start = Clock::now();
        for (int i = 0; i < kStepsPerRun; ++i) world.Step();
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    };
    double engineTime = 0;
    double bulletTime = 0;
    double drift = 0;
    long engineAllocations = 0;
    bool warm = false;  // the first run grows the buffers
    for (auto _ : state) {
        AllocationCounter::allocations = 0;
        AllocationCounter::counting = warm;
        const double e = run(engine);
        // Switched off before Bullet's run, so only allocations made during the engine's steps are
        // counted.
        AllocationCounter::counting = false;
        const double b = run(bullet);
        if (warm) {
            engineTime += e;
            bulletTime += b;
            engineAllocations += AllocationCounter::allocations;
        }
        // Measured before the resets, while the bodies still stand where the run left them.
        // Dividing by the number of bodies adds the mean distance for this run.
        for (std::size_t i = 0; i < kBodies; ++i)
            drift += Vector3::Distance(engine.BodyPosition(i), bullet.BodyPosition(i)) / kBodies;
        engine.Reset();
        bullet.Reset();
        warm = true;
    }
    const double runs = static_cast<double>(state.iterations());
    // The first run is left out of times and allocations, so 11 runs are averaged over 10 * 200 =
    // 2000 steps.
    const double steps = (runs - 1) * kStepsPerRun;
    state.counters["engine_us"] = engineTime / steps;
    state.counters["bullet_us"] = bulletTime / steps;
    state.counters["ratio"] = engineTime / bulletTime;
    state.counters["allocs_per_step"] = static_cast<double>(engineAllocations) / steps;
    // Drift and contacts are gathered in the first run too, so they are divided by the full number
    // of runs.
    state.counters["drift_m"] = drift / runs;
    state.counters["contacts_per_step"] = static_cast<double>(engine.Contacts()) / (runs * kStepsPerRun);
}
BENCHMARK(BM_PhysicsStepRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
