/*
 * Static front for scene queries, gravity and layer settings. Queries and gravity go to the
 * current PhysicsWorld, and without one they fall back to no hit, a default gravity or no effect.
 * Layer names and collision masks live in one shared table instead, so they can be set before a
 * world exists. The overloads that take a hit reference or layer names convert their arguments and
 * call the basic form.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/LayerTable.h"
#include "engine/physics/detail/WorldImpl.h"

namespace Engine {
namespace {

// Guards both the table index and the shifts by layer number: shifting a 32-bit value by 32 or
// more, or by a negative count, is undefined.
bool ValidLayer(int layer) {
    return layer >= 0 && layer < Physics::kLayerCount;
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      std::uint32_t layerMask, RaycastHit* hit, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    // Without a world the result is false and hit is left untouched.
    return world && world->Impl().Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return Raycast(origin, direction, maxDistance, layerMask, &hit, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, &hit, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                         std::uint32_t layerMask, RaycastHit* hit, QueryTriggerInteraction triggers) {
    // Same fallback as Raycast: no world means no hit, and hit keeps its old contents.
    PhysicsWorld* world = PhysicsWorld::Current();
    return world &&
           world->Impl().SphereCast(origin, radius, direction, maxDistance, layerMask, hit, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return SphereCast(origin, radius, direction, maxDistance, layerMask, &hit, triggers);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->SyncTransforms();
}

Vector3 Physics::gravity() {
    PhysicsWorld* world = PhysicsWorld::Current();
    // The default is used only while no world exists.
    return world ? world->gravity() : Vector3{0.f, -9.81f, 0.f};
}

void Physics::SetGravity(const Vector3& gravity) {
    // Without a world the value is dropped, not remembered for the next one.
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->SetGravity(gravity);
}

int Physics::LayerNameToIndex(std::string_view name) {
    // Unnamed layers have empty names, so an empty query would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = detail::Layers().names;
    // Names need not be unique; the lowest layer number wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

const std::string& Physics::LayerToName(int layer) {
    // The function returns a reference, so the empty result needs an object that outlives the
    // call.
    static const std::string none;
    return ValidLayer(layer) ? detail::Layers().names[layer] : none;
}

void Physics::SetLayerName(int layer, std::string name) {
    if (!ValidLayer(layer)) {
        Log::Error("Physics.SetLayerName: layer " + std::to_string(layer) + " is not in 0..31");
        return;
    }
    detail::Layers().names[layer] = std::move(name);
}

std::uint32_t Physics::GetMask(std::initializer_list<std::string_view> layerNames) {
    std::uint32_t mask = 0;
    for (std::string_view name : layerNames) {
        const int layer = LayerNameToIndex(name);
        // Layers 3 and 5 give 8 | 32 = 40. The unsigned 1u keeps the shift valid for layer 31. If
        // no name is known the mask stays 0, which selects no layer.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error("Physics.IgnoreLayerCollision: layers must be in 0..31");
        return;
    }
    detail::LayerTable& table = detail::Layers();
    // Each pair is stored twice, once in each layer's row, and both bits must change together.
    // Ignoring layers 2 and 5 clears bit 5 in row 2 and bit 2 in row 5. With layerA equal to
    // layerB, both lines touch the same bit, which is harmless.
    const std::uint32_t before = table.collides[layerA];
    if (ignore) {
        table.collides[layerA] &= ~(1u << layerB);
        table.collides[layerB] &= ~(1u << layerA);
    } else {
        table.collides[layerA] |= 1u << layerB;
        table.collides[layerB] |= 1u << layerA;
    }
    // Since the two bits change together, checking one row is enough. Repeating a setting leaves
    // the version alone.
    if (table.collides[layerA] != before) ++table.version;
}

void Physics::IgnoreLayerCollision(std::string_view layerA, std::string_view layerB, bool ignore) {
    const int a = LayerNameToIndex(layerA);
    const int b = LayerNameToIndex(layerB);
    if (a < 0 || b < 0) {
        // When both names are unknown, only the first is reported.
        Log::Error("Physics.IgnoreLayerCollision: unknown layer '" + std::string(a < 0 ? layerA : layerB) +
                   "'");
        return;
    }
    IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // An invalid layer gives false, the same answer as for a pair that collides.
    return ValidLayer(layerA) && ValidLayer(layerB) && !detail::LayersCollide(layerA, layerB);
}

void Physics::ResetLayers() {
    detail::Layers().Reset();
}

}  // namespace Engine
