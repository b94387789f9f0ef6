/*
 * Plays a series of particle bursts, either placed in the camera's view by a routine or scattered
 * in the world by a tween sequence. The two ways share the burst count, the delay and Burst, which
 * picks the colour and replays the collected particle systems. Each start replaces its own earlier
 * series, and StopFireworks ends both kinds.
 */
#include "Models/Fireworks.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Vorplex {
namespace {

// Uniform in the ball of the given radius.
Engine::Vector3 RandomInsideBall(float radius) {
    // Draws points in the enclosing cube and rejects those outside the ball, which keeps the
    // density even. The ball fills about 52 percent of the cube, so two tries are typical.
    for (;;) {
        const Engine::Vector3 p{Engine::Random::Range(-1.f, 1.f), Engine::Random::Range(-1.f, 1.f),
                                Engine::Random::Range(-1.f, 1.f)};
        if (p.SqrMagnitude() <= 1.f) return p * radius;
    }
}

}  // namespace

void Fireworks::Awake() {
    if (!fireworksPS) fireworksPS = GetComponent<Engine::ParticleSystem>();
    systems.Collect(fireworksPS.Get());
    initialPosition = transform()->position();
}

void Fireworks::OnDestroy() {
    // The world sequence's callback captures this object, so it must not outlive it.
    StopFireworks();
}

void Fireworks::StartFireworks() {
    Engine::RoutineScheduler* scheduler = Engine::RoutineScheduler::Current();
    if (!scheduler) return;
    scheduler->Stop(fireworksCor);
    fireworksCor = scheduler->Start(ScreenBursts(count), this);
}

// Rules place the first bursts and the rest are random: with two rules and a count of five, bursts
// 0 and 1 use the rules. A count of zero or less never ends. The wait also follows the last burst,
// so the routine counts as running for one more delay.
Engine::Routine Fireworks::ScreenBursts(int bursts) {
    for (int n = 0; bursts <= 0 || n < bursts; ++n) {
        if (n < static_cast<int>(optinalRules.size()))
            PlayAtViewportPosition(optinalRules[static_cast<std::size_t>(n)]);
        else
            PlayRandom();
        co_await Engine::WaitForSeconds(delay);
    }
}

bool Fireworks::IsScreenBurstsRunning() const {
    const Engine::RoutineScheduler* scheduler = Engine::RoutineScheduler::Current();
    return scheduler && scheduler->IsRunning(fireworksCor);
}

void Fireworks::PlayAtViewportPosition(const Vector2Random& rect) {
    PlayAtViewport(Engine::Random::Range(rect.xMin, rect.xMax), Engine::Random::Range(rect.yMin, rect.yMax));
}

void Fireworks::PlayRandom() {
    // With a scale of 0.8 and an offset of 0.1, a value of 0.25 lands at 0.3.
    PlayAtViewport(Engine::Random::Value() * viewportScale.x + viewportOffset.x,
                   Engine::Random::Value() * viewportScale.y + viewportOffset.y);
}

void Fireworks::PlayAtViewport(float x, float y) {
    // Without a camera the burst plays where the object already stands.
    if (camera) transform()->SetPosition(camera->ViewportToWorldPoint({x, y, distanceFromCamera}));
    Burst();
}

void Fireworks::StartFireworksWorld(float startDelay) {
    const Engine::TweenId id = WorldBurstsId();
    Engine::Tweens::Kill(id);
    Engine::Tweens::Sequence()
        .SetId(id)
        .SetLoops(count > 0 ? count : -1)
        .AppendInterval(startDelay)
        .AppendCallback([this] { BurstInWorld(); })
        .AppendInterval(delay);
    // Raised once when the series is started, not at each burst.
    OnPlay.Raise();
}

Engine::TweenId Fireworks::WorldBurstsId() const {
    // Named by the burst itself; without one, by the fireworks, so the bursts can still be stopped.
    if (const Engine::ParticleSystem* ps = fireworksPS.Get()) return ps;
    return this;
}

void Fireworks::BurstInWorld() {
    initialPosition = transform()->position();
    transform()->SetPosition(initialPosition + RandomInsideBall(worldRadius));
    Burst();
}

void Fireworks::Burst() {
    Engine::ParticleSystem* ps = fireworksPS.Get();
    if (ps && !colors.empty()) {
        // Colours repeat in order: with three, the fourth burst takes the first again. Neither
        // start method resets the counter, so a new series continues the cycle.
        const Engine::Color& c = colors[static_cast<std::size_t>(burstCount) % colors.size()];
        ps->startColorA = c;
        ps->startColorB = Engine::Color::Lerp(c, Engine::Color::White(), 0.35f);
    }
    ++burstCount;
    systems.Replay();
}

void Fireworks::StopFireworks() {
    if (Engine::RoutineScheduler* scheduler = Engine::RoutineScheduler::Current()) scheduler->Stop(fireworksCor);
    fireworksCor = {};
    Engine::Tweens::Kill(WorldBurstsId());
}

// Ends the series first, so no further burst can replay the systems after they are cleared.
void Fireworks::StopFireworksNow() {
    StopFireworks();
    systems.StopAndClear();
}

void Fireworks::RemapReferences(const Engine::CloneMap& map) {
    // Lets a clone refer to its own particle system instead of the one it was copied from.
    map.Remap(fireworksPS);
}

}  // namespace Vorplex
