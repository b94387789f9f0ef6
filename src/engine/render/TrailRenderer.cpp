/*
 * Records where the transform has been as a ring of timed points, oldest at first_. LateUpdate
 * calls Tick, which advances the trail's own clock, drops expired points and then appends through
 * AddPosition. AddPosition also resizes the ring and overwrites the oldest point when it is full.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace Engine {

TrailRenderer::TrailRenderer() {
    UseCallbacks(kLateUpdate);
}

TrailRenderer::~TrailRenderer() {
    RenderList<TrailRenderer>::Remove(this);
}

void TrailRenderer::OnEnable() {
    RenderList<TrailRenderer>::Add(this);
}

void TrailRenderer::OnDisable() {
    RenderList<TrailRenderer>::Remove(this);
}

void TrailRenderer::LateUpdate() {
    Tick(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void TrailRenderer::Clear() {
    first_ = 0;
    count_ = 0;
}

void TrailRenderer::AddPosition(const Vector3& worldPosition) {
    const std::size_t capacity = static_cast<std::size_t>(std::max(2, maxPoints));
    if (points_.size() != capacity) {
        // Only when maxPoints changes: keep the newest points that fit.
        std::vector<Point> kept;
        kept.reserve(capacity);
        // With 10 points and a capacity of 4 this starts at 6, so points 6 to 9 survive in order.
        for (std::size_t i = count_ > capacity ? count_ - capacity : 0; i < count_; ++i)
            kept.push_back(At(i));
        kept.resize(capacity);
        count_ = std::min(count_, capacity);
        points_.swap(kept);
        first_ = 0;
    }
    if (count_ == capacity) {
        first_ = (first_ + 1) % capacity;
        --count_;
    }
    points_[(first_ + count_) % capacity] = {worldPosition, clock_};
    ++count_;
}

void TrailRenderer::Tick(float seconds) {
    clock_ += std::max(0.f, seconds);
    // The clock never runs backwards, so the first live point ends the search. Testing count_
    // first keeps At from taking a modulo by zero on an empty ring.
    while (count_ > 0 && clock_ - At(0).born > time) {
        first_ = (first_ + 1) % points_.size();
        --count_;
    }
    if (!emitting) return;
    const Transform* t = transform();
    if (!t) return;
    Vector3 here = t->position();
    if (count_ == 0 || Vector3::Distance(here, At(count_ - 1).position) >= minVertexDistance)
        AddPosition(here);
}

}  // namespace Engine
