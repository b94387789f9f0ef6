/*
 * Keeps a list of enabled rig cameras and works out the pose of each from its follow and look-at
 * targets. UpdatePose moves the object first and turns it afterwards, so the view direction used
 * for the follow distance is the one from before this update's turn. The list's order matters,
 * since Highest settles ties by it.
 */
#include "engine/platform/CameraRig/RigCamera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/CloneMap.h"

namespace Engine {
namespace {

std::vector<RigCamera*>& Enabled() {
    static std::vector<RigCamera*> cameras;
    return cameras;
}

void Unlist(RigCamera* camera) {
    auto& cameras = Enabled();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), camera), cameras.end());
}

// The share of the remaining distance that is left after dt with time constant tau.
float Remaining(float dt, float tau) {
    // With dt 0.02 and tau 0.5 about 0.96 is left. Shares multiply, so two half steps leave as
    // much as one whole step.
    return tau > 0.f ? std::exp(-dt / tau) : 0.f;
}

}  // namespace

RigCamera::RigCamera(const RigCamera& other)
    : Component(other),
      priority(other.priority),
      followOffset(other.followOffset),
      followDistance(other.followDistance),
      damping(other.damping),
      fieldOfView(other.fieldOfView),
      follow_(other.follow_),
      lookAt_(other.lookAt_) {}

RigCamera::~RigCamera() {
    // The list holds plain pointers, so a destroyed camera must not stay in it.
    Unlist(this);
}

void RigCamera::OnEnable() {
    // Taking it out first prevents a double entry and puts the camera last, where it wins ties.
    Unlist(this);
    Enabled().push_back(this);
    snapNext_ = true;
}

void RigCamera::OnDisable() {
    Unlist(this);
}

Transform* RigCamera::Follow() const {
    GameObject* o = follow_.Get();
    return o ? &o->transform() : nullptr;
}

void RigCamera::SetFollow(Transform* target) {
    follow_ = Weak<GameObject>(target ? target->gameObject() : nullptr);
}

Transform* RigCamera::LookAt() const {
    GameObject* o = lookAt_.Get();
    return o ? &o->transform() : nullptr;
}

void RigCamera::SetLookAt(Transform* target) {
    lookAt_ = Weak<GameObject>(target ? target->gameObject() : nullptr);
}

Vector3 RigCamera::DesiredPosition() const {
    const Transform* self = transform();
    if (!self) return {};
    const Transform* target = Follow();
    if (!target) return self->position();
    // With the target at (0, 1, 0), no offset, forward (0, 0, 1) and distance 10, this gives (0,
    // 1, -10).
    return target->position() + followOffset - self->forward() * followDistance;
}

void RigCamera::UpdatePose(float deltaTime) {
    Transform* self = transform();
    if (!self) return;
    const std::uint64_t frame = Time::FrameCount();
    // updatedFrame_ starts at the largest 64-bit value, so a new camera's first update is not
    // taken for a repeat.
    if (frame == updatedFrame_) return;
    updatedFrame_ = frame;

    if (Follow()) {
        Vector3 desired = DesiredPosition();
        Vector3 p = self->position();
        if (!snapNext_) {
            // From x 0 towards 10 with 0.5 remaining, x becomes 10 + (0 - 10) * 0.5 = 5.
            p.x = desired.x + (p.x - desired.x) * Remaining(deltaTime, damping.x);
            p.y = desired.y + (p.y - desired.y) * Remaining(deltaTime, damping.y);
            p.z = desired.z + (p.z - desired.z) * Remaining(deltaTime, damping.z);
        } else {
            p = desired;
        }
        self->SetPosition(p);
    }
    // Cleared even without a follow target, so a target set after this update is approached with
    // damping.
    snapNext_ = false;

    if (const Transform* look = LookAt()) {
        Vector3 toward = look->position() - self->position();
        // At nearly the same point there is no direction to look in, so the old rotation stays.
        if (toward.SqrMagnitude() > 1e-10f) self->SetRotation(Quaternion::LookRotation(toward));
    }
}

std::span<RigCamera* const> RigCamera::AllEnabled() {
    return Enabled();
}

RigCamera* RigCamera::Highest() {
    RigCamera* best = nullptr;
    for (RigCamera* c : Enabled())
        if (!best || c->priority >= best->priority) best = c;
    return best;
}

// A copied camera starts with the original's targets; this lets the map replace them.
void RigCamera::RemapReferences(const CloneMap& map) {
    map.Remap(follow_);
    map.Remap(lookAt_);
}

}  // namespace Engine
