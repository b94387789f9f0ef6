#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

// Scene queries against the current physics world, and the project-wide layer settings: 32 layers (the
// GameObject's layer), their names, and which pairs of layers collide (all of them, at first).
// Queries see the poses of the last step (or of the last SyncTransforms).
class Physics {
public:
    static constexpr std::uint32_t kAllLayers = 0xffffffffu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr int kLayerCount = 32;

    // First hit along the ray, if any within maxDistance.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        std::uint32_t layerMask = kAllLayers, RaycastHit* hit = nullptr,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        std::uint32_t layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // First collider a sphere meets when it moves from origin along direction. Colliders the sphere
    // already overlaps at the origin are not reported. distance: how far the centre moved.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                           std::uint32_t layerMask, RaycastHit* hit,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // Pushes transforms moved by game code into the world now rather than at the next step.
    static void SyncTransforms();
    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);

    // Layer 0 is "Default"; the others are unnamed until named.
    static int LayerNameToIndex(std::string_view name);  // -1 when no layer has that name
    static const std::string& LayerToName(int layer);    // empty when unnamed or out of range
    static void SetLayerName(int layer, std::string name);
    // The mask of the named layers; unknown names are left out.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> layerNames);

    // Pairs switched off never collide and produce no contacts or trigger overlaps.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    // Unknown names are logged and change nothing.
    static void IgnoreLayerCollision(std::string_view layerA, std::string_view layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Back to the start-up names and matrix.
    static void ResetLayers();
};

}  // namespace Engine
