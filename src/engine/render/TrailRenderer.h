#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/BlendMode.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Component.h"

namespace Engine {

// A ribbon behind a moving object: the world positions its transform went through in the last `time`
// seconds, drawn as a camera-facing strip from the object (start) to the oldest point (end).
class TrailRenderer : public Component {
    ENGINE_COMPONENT(TrailRenderer)

    TrailRenderer();
    TrailRenderer(const TrailRenderer&) = default;
    ~TrailRenderer() override;

    float time = 0.5f;               // seconds a point lives
    float minVertexDistance = 0.1f;  // a new point once the object has moved this far
    float startWidth = 0.4f;
    float endWidth = 0.f;
    Color startColor = Color::White();
    Color endColor{1.f, 1.f, 1.f, 0.f};
    bool emitting = true;
    bool useUnscaledTime = false;
    BlendMode blend = BlendMode::Alpha;
    int maxPoints = 256;  // the oldest points go first when the ribbon is longer

    // Forgets every point (after a teleport, or when an object is taken from a pool).
    void Clear();
    // Records the transform's position (when emitting) and drops old points; LateUpdate calls it.
    void Tick(float seconds);
    // Adds a point now, emitting or not.
    void AddPosition(const Vector3& worldPosition);

    // Points from the oldest to the newest.
    std::size_t positionCount() const { return count_; }
    Vector3 GetPosition(std::size_t i) const { return At(i).position; }
    // Seconds since the point was recorded.
    float GetAge(std::size_t i) const { return clock_ - At(i).born; }

    static std::span<TrailRenderer* const> All() { return RenderList<TrailRenderer>::All(); }
    RenderListSlot& RenderSlot() { return slot_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Point {
        Vector3 position;
        float born = 0.f;
    };
    const Point& At(std::size_t i) const { return points_[(first_ + i) % points_.size()]; }

    std::vector<Point> points_;  // a ring of maxPoints
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    float clock_ = 0.f;
    RenderListSlot slot_;
};

}  // namespace Engine
