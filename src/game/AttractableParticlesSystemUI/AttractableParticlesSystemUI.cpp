/*
 * Plays bursts of pooled pictures on the canvas. Play converts both world points to canvas points,
 * takes a burst record and idle particles, sets the spreading leg and starts Fly as a routine. Fly
 * moves the particles frame by frame through two legs, returns them to the pool, frees the record
 * and raises OnCompleted. A particle is listed as either pooled or active, and its object's active
 * flag must agree with that list. Stop ends the routines before it takes the particles back.
 */
#include "AttractableParticlesSystemUI/AttractableParticlesSystemUI.h"

#include <algorithm>
#include <cmath>

#include "AttractableParticlesSystemUI/AttractableParticleUI.h"
#include "Infrastructure/ServicesLocator.h"
#include "Models/CameraAgent.h"
#include "Services/CameraManager/ICameraManager.h"
#include "Services/UIFactory/IUIFactory.h"
#include "UI/UI.h"
#include "Utilities/EasingFunctionsSingle.h"
#include "Utilities/Utilities.h"
#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Vorplex {

namespace {

// How far in front of the camera a rect's world point lies; any depth inside the view gives the same
// point on screen.
constexpr float kRectDepth = 10.f;
constexpr float kTwoPi = 6.2831853f;

// Can return null when there is neither a runtime nor a current scheduler, so callers check the
// result.
Engine::RoutineScheduler* Scheduler() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    return runtime ? &runtime->Routines() : Engine::RoutineScheduler::Current();
}

// A uniformly random point of the disc: the square root keeps the middle from crowding.
Engine::Vector2 RandomInDisc(float radius) {
    // With radius 20 a random value of 0.25 gives a distance of 10, the circle that holds a
    // quarter of the disc's area.
    const float r = radius * std::sqrt(Engine::Random::Value());
    const float angle = kTwoPi * Engine::Random::Value();
    return {r * std::cos(angle), r * std::sin(angle)};
}

// A phase's share of its time, 1 from its end on (and at once for a phase of no time).
float Share(float elapsed, float length) {
    return length > 0.f ? std::min(elapsed / length, 1.f) : 1.f;
}

// Erases the first match and keeps the order of the rest; an item that is not listed changes
// nothing.
template <class T>
void Remove(std::vector<Engine::Weak<T>>& list, const T* item) {
    auto it = std::find_if(list.begin(), list.end(), [item](const Engine::Weak<T>& p) { return p == item; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

// The particle lists, the bursts and poolBuilt start fresh, so the copy builds its own pool
// instead of sharing particles with its source.
AttractableParticlesSystemUI::AttractableParticlesSystemUI(const AttractableParticlesSystemUI& other)
    : Engine::Component(other),
      attractor(other.attractor),
      particlePrefab(other.particlePrefab),
      container(other.container),
      sprites(other.sprites),
      poolSize(other.poolSize),
      splashParticlesAmount(other.splashParticlesAmount),
      splashDuration(other.splashDuration),
      splashRadius(other.splashRadius),
      cameraManager(other.cameraManager),
      uiFactory(other.uiFactory) {}

void AttractableParticlesSystemUI::Start() {
    TakeServices();
    // An early Play may have built the pool already; building it again would destroy particles in
    // flight.
    if (!poolBuilt) BuildPool();
}

void AttractableParticlesSystemUI::OnEnable() {
    Stop();
}

void AttractableParticlesSystemUI::OnDisable() {
    Stop();
}

void AttractableParticlesSystemUI::OnDestroy() {
    // Fly works on this object and its burst records, so its routines must be stopped before both
    // go away.
    EndBursts();
}

void AttractableParticlesSystemUI::TakeServices() {
    ServicesLocator* locator = ServicesLocator::Instance();
    // Without a locator the services stay as they are; if one is still null, Play logs a warning
    // and starts nothing.
    if (!locator) return;
    if (!cameraManager && locator->HasService<ICameraManager>())
        cameraManager = locator->GetService<ICameraManager>();
    if (!uiFactory && locator->HasService<IUIFactory>()) uiFactory = locator->GetService<IUIFactory>();
}

void AttractableParticlesSystemUI::BuildPool() {
    poolBuilt = true;
    if (Engine::RectTransform* parent = container.Get()) {
        Engine::GameObject* object = parent->gameObject();
        // Clears children that the lists do not know, such as particles cloned along with the
        // container. Walking by index relies on the child list staying unchanged during the loop.
        for (std::size_t i = 0; i < object->childCount(); ++i) Engine::Destroy(object->GetChild(i));
    }
    pooledParticles.clear();
    activeParticles.clear();
    // A negative size becomes 0 before the cast, which would otherwise turn it into a huge
    // unsigned number.
    const std::size_t size = static_cast<std::size_t>(std::max(poolSize, 0));
    pooledParticles.reserve(size);
    activeParticles.reserve(size);
    for (std::size_t i = 0; i < size; ++i) CreateParticle();
}

AttractableParticleUI* AttractableParticlesSystemUI::CreateParticle() {
    const AttractableParticleUI* prefab = particlePrefab.Get();
    Engine::RectTransform* parent = container.Get();
    // Without a prefab or a container no particle can be made; the null result makes Play stop
    // adding particles.
    if (!prefab || !parent) return nullptr;
    AttractableParticleUI* particle = Engine::Instantiate(*prefab, &parent->gameObject()->transform());
    if (!particle) return nullptr;
    particle->Initialize();
    pooledParticles.emplace_back(particle);
    return particle;
}

void AttractableParticlesSystemUI::ActivateParticle(AttractableParticleUI* particle) {
    // The active flag tells which list holds the particle, so a second call cannot list it twice.
    if (particle->IsActive()) return;
    activeParticles.emplace_back(particle);
    Remove(pooledParticles, particle);
    particle->Activate();
}

void AttractableParticlesSystemUI::DeactivateParticle(AttractableParticleUI* particle) {
    if (!particle->IsActive()) return;
    Remove(activeParticles, particle);
    pooledParticles.emplace_back(particle);
    particle->Deactivate();
}

void AttractableParticlesSystemUI::Play(const Engine::Vector3& fromWorldPoint) {
    Play(fromWorldPoint, splashParticlesAmount);
}

void AttractableParticlesSystemUI::Play(const Engine::Vector3& fromWorldPoint, std::int32_t amount) {
    const Engine::RectTransform* target = attractor.Get();
    // Without an attractor the burst spreads out and then returns to its starting point.
    Play(fromWorldPoint, target ? WorldPointOf(*target) : fromWorldPoint, amount);
}

void AttractableParticlesSystemUI::Play(const Engine::Vector3& fromWorldPoint,
                                        const Engine::Vector3& toWorldPoint) {
    Play(fromWorldPoint, toWorldPoint, splashParticlesAmount);
}

void AttractableParticlesSystemUI::Play(const Engine::Vector3& fromWorldPoint,
                                        const Engine::Vector3& toWorldPoint, std::int32_t amount) {
    Play(fromWorldPoint, toWorldPoint, amount, splashDuration);
}

void AttractableParticlesSystemUI::Play(const Engine::Vector3& fromWorldPoint,
                                        const Engine::Vector3& toWorldPoint, std::int32_t amount,
                                        float duration) {
    // A burst asked for before the first frame must not lose its particles to the pool being made.
    if (!poolBuilt) {
        TakeServices();
        BuildPool();
    }
    Engine::Vector2 from, to;
    // Both points are converted once, before any particle is taken: a failure leaves the pool
    // untouched, and a camera that moves later does not bend the flight.
    if (!ToCanvas(fromWorldPoint, from) || !ToCanvas(toWorldPoint, to)) {
        Engine::Log::Warning("AttractableParticlesSystemUI: no game camera or canvas to place a burst on");
        return;
    }
    Engine::RoutineScheduler* scheduler = Scheduler();
    if (!scheduler) return;

    Burst& burst = FreeBurst();
    // An amount of zero or less gives an empty burst that still runs its time and raises
    // OnCompleted.
    for (std::int32_t i = 0; i < amount; ++i) {
        // An empty pool grows by one particle at a time; if that fails, the burst flies with those
        // it has so far.
        if (pooledParticles.empty() && !CreateParticle()) break;
        AttractableParticleUI* particle = pooledParticles.back().Get();
        if (!particle) {
            pooledParticles.pop_back();
            // The particle was destroyed while idle: its entry is dropped and the round is
            // repeated, so the burst does not come out one short.
            --i;
            continue;
        }
        burst.particles.emplace_back(particle);
        ActivateParticle(particle);
        // Three sprites give an index from 0 to 2, which needs Range to leave out its upper bound.
        // With no sprites the particle keeps the picture it has.
        if (!sprites.empty())
            particle->SetSprite(sprites[static_cast<std::size_t>(
                Engine::Random::Range(0, static_cast<int>(sprites.size())))]);
        particle->TeleportTo(from);
        particle->SetScale(0.f);
    }
    // Comes after TeleportTo and SetScale, because the target setters take the current position
    // and scale as the start of the leg.
    for (const Engine::Weak<AttractableParticleUI>& p : burst.particles) {
        p->SetTargetScreenPoint(from + RandomInDisc(splashRadius));
        p->SetTargetScale(1.f);
    }
    burst.routine = scheduler->Start(Fly(burst, to, duration), this);
}

AttractableParticlesSystemUI::Burst& AttractableParticlesSystemUI::FreeBurst() {
    for (const std::unique_ptr<Burst>& burst : bursts) {
        if (!burst->inUse) {
            burst->inUse = true;
            return *burst;
        }
    }
    // Each record has its own allocation, so the reference a running Fly holds stays valid when
    // this vector grows.
    bursts.push_back(std::make_unique<Burst>());
    bursts.back()->inUse = true;
    return *bursts.back();
}

void AttractableParticlesSystemUI::Move(const Particles& particles, float t) {
    for (const Engine::Weak<AttractableParticleUI>& weak : particles) {
        // A particle may be destroyed in mid-flight; its entry is then passed over.
        if (AttractableParticleUI* p = weak.Get()) {
            p->MoveToTargetScreenPoint(t);
            p->MoveToTargetScale(t);
        }
    }
}

// The target is taken by value because the routine outlives the call to Play. A duration of 1
// gives two legs of 0.5: with frames of 0.2 the elapsed time runs 0.2, 0.4, 0.6, the share is
// capped at 1 on the third frame, and the leg ends.
Engine::Routine AttractableParticlesSystemUI::Fly(Burst& burst, Engine::Vector2 to, float duration) {
    const float half = std::max(duration, 0.f) * 0.5f;
    float elapsed = 0.f;
    while (elapsed <= half) {
        elapsed += Engine::Time::DeltaTime();
        Move(burst.particles, EasingFunctionsSingle::EaseOutSine(Share(elapsed, half)));
        co_await Engine::NextFrame{};
    }
    // The second leg starts from wherever each particle stands, including those that stopped short
    // of their splash point.
    for (const Engine::Weak<AttractableParticleUI>& weak : burst.particles) {
        if (AttractableParticleUI* p = weak.Get()) {
            p->SetTargetScreenPoint(to);
            p->SetTargetScale(0.f);
        }
    }
    // The first leg's overshoot is not carried over, so a burst can last slightly longer than its
    // duration.
    elapsed = 0.f;
    while (elapsed <= half) {
        elapsed += Engine::Time::DeltaTime();
        Move(burst.particles, EasingFunctionsSingle::EaseInSine(Share(elapsed, half)));
        co_await Engine::NextFrame{};
    }
    for (const Engine::Weak<AttractableParticleUI>& weak : burst.particles)
        if (AttractableParticleUI* p = weak.Get()) DeactivateParticle(p);
    // Free before telling anyone: a listener may start the next burst on this very record.
    burst.particles.clear();
    burst.routine = {};
    burst.inUse = false;
    // Must stay last: a listener may already have given the record to a new burst, so it must not
    // be touched afterwards.
    OnCompleted.Raise();
}

// Leaves the particles in the active list; Stop is what returns them to the pool.
void AttractableParticlesSystemUI::EndBursts() {
    Engine::RoutineScheduler* scheduler = Scheduler();
    for (const std::unique_ptr<Burst>& burst : bursts) {
        if (!burst->inUse) continue;
        if (scheduler && burst->routine) scheduler->Stop(burst->routine);
        burst->routine = {};
        burst->particles.clear();
        burst->inUse = false;
    }
}

void AttractableParticlesSystemUI::Stop() {
    // A burst left running would move particles that the pool hands to the next one.
    EndBursts();
    // Taking entries from the back avoids a search for each particle, and unlike
    // DeactivateParticle it also returns one whose object is already switched off. Destroyed ones
    // are dropped.
    while (!activeParticles.empty()) {
        AttractableParticleUI* particle = activeParticles.back().Get();
        activeParticles.pop_back();
        if (!particle) continue;
        pooledParticles.emplace_back(particle);
        particle->Deactivate();
    }
}

std::size_t AttractableParticlesSystemUI::PlayingCount() const {
    return static_cast<std::size_t>(std::count_if(bursts.begin(), bursts.end(),
                                                  [](const std::unique_ptr<Burst>& b) { return b->inUse; }));
}

// On failure canvasPoint is left unchanged, so callers must check the result before using it.
bool AttractableParticlesSystemUI::ToCanvas(const Engine::Vector3& worldPoint,
                                            Engine::Vector2& canvasPoint) const {
    const CameraAgent* agent = cameraManager ? cameraManager->Camera() : nullptr;
    const Engine::Camera* camera = agent ? agent->Camera() : nullptr;
    const Vorplex::UI* ui = uiFactory ? uiFactory->UI() : nullptr;
    const Engine::RectTransform* canvas = ui ? ui->CanvasRectTransform() : nullptr;
    if (!camera || !canvas) return false;
    canvasPoint = Utilities::WorldToCanvasPosition(*canvas, *camera, worldPoint);
    return true;
}

// Returns the zero vector when the camera or canvas is missing or the canvas has no area; a caller
// cannot tell that from a real point at the origin.
Engine::Vector3 AttractableParticlesSystemUI::WorldPointOf(const Engine::RectTransform& rect) const {
    const CameraAgent* agent = cameraManager ? cameraManager->Camera() : nullptr;
    const Engine::Camera* camera = agent ? agent->Camera() : nullptr;
    const Vorplex::UI* ui = uiFactory ? uiFactory->UI() : nullptr;
    const Engine::RectTransform* canvas = ui ? ui->CanvasRectTransform() : nullptr;
    if (!camera || !canvas) return {};
    // The canvas covers the screen, so a point's share of the canvas's screen rect is its viewport point.
    const Engine::Vector2 point = rect.localToScreen().Apply(rect.layoutRect().center());
    const Engine::Rect screen = canvas->ScreenRect();
    if (screen.width <= 0.f || screen.height <= 0.f) return {};
    // On a 1080 by 1920 screen rect at the origin, a point at (810, 480) becomes the viewport
    // point (0.75, 0.25).
    return camera->ViewportToWorldPoint(
        {(point.x - screen.x) / screen.width, (point.y - screen.y) / screen.height, kRectDepth});
}

void AttractableParticlesSystemUI::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(attractor);
    map.Remap(particlePrefab);
    map.Remap(container);
}

}  // namespace Vorplex
