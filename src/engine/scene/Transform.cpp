/*
 * Computes world poses on demand by walking up the parent chain, and edits the hierarchy by moving
 * owning pointers between child lists and scene root lists. Only local values are stored, so
 * moving a parent moves its descendants without any update, and each world setter converts back to
 * local space. SetParent ties both halves together and then lets Lifecycle refresh activity.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scene.h"

namespace Engine {

std::size_t Transform::childCount() const {
    return owner_->childCount();
}

Transform* Transform::GetChild(std::size_t index) const {
    return index < owner_->childCount() ? &owner_->GetChild(index)->transform() : nullptr;
}

std::size_t Transform::GetSiblingIndex() const {
    // A detached root has no list that contains it, so its own children stand in, the search finds
    // nothing and the result is 0.
    const auto& list =
        parent_ ? parent_->owner_->children_ : (owner_->scene_ ? owner_->scene_->roots_ : owner_->children_);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == owner_) return i;
    return 0;
}

void Transform::SetSiblingIndex(std::size_t index) {
    auto* list = parent_ ? &parent_->owner_->children_ : (owner_->scene_ ? &owner_->scene_->roots_ : nullptr);
    if (!list) return;
    std::size_t from = GetSiblingIndex();
    // The list holds at least this object, so size() - 1 cannot wrap. The index is the final
    // position: moving A to 2 in [A, B, C] erases it to [B, C], then inserts it to give [B, C, A].
    index = std::min(index, list->size() - 1);
    if (from == index) return;
    auto self = std::move((*list)[from]);
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(from));
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf also counts the transform itself, so parenting an object to itself is refused here
    // too.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("Transform.SetParent: '" + owner_->name() +
                   "' cannot become a child of its own descendant");
        return;
    }
    // The world pose depends on the current parents, so it is read before Detach breaks the chain.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    Scene* oldScene = owner_->scene_;
    if (!newParent && !oldScene) {
        Log::Error("Transform.SetParent: '" + owner_->name() + "' has no scene to become a root of");
        return;
    }
    std::unique_ptr<GameObject> self = owner_->Detach();
    if (!self) {
        Log::Error("Transform.SetParent: '" + owner_->name() + "' is a detached root; use AddChild");
        return;
    }
    if (newParent) {
        newParent->owner_->children_.push_back(std::move(self));
        parent_ = newParent;
        owner_->SetSceneRecursive(newParent->owner_->scene_);
    } else {
        oldScene->roots_.push_back(std::move(self));
        parent_ = nullptr;
        owner_->SetSceneRecursive(oldScene);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Divides out the new parent's scale: world scale 6 under a parent of 2 gives local 3. On
        // an axis where the parent's scale is 0, the world value is kept as the local one.
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::One();
        auto div = [](float a, float b) { return b != 0.f ? a / b : a; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    // Comes last, so callbacks see the new parent, scene and pose.
    Lifecycle::RefreshActivity(*owner_);
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& world) {
    // World rotation is parent * local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up.
    localRotation_ = parent_ ? (parent_->rotation().Inverse() * world).Normalized() : world;
}

Vector3 Transform::lossyScale() const {
    // A per-axis product that ignores rotation, so it is only approximate under a rotated parent
    // with uneven scale.
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // Scale, then rotate, then translate; InverseTransformPoint undoes these in reverse order,
    // starting from the topmost parent. Unrotated, with scale 2 and position 1, local 3 maps to 7,
    // and back by (7 - 1) / 2 = 3.
    Vector3 p = localRotation_ * Vector3::Scale(localScale_, local) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = localRotation_.Inverse() * (p - localPosition_);
    // An axis scaled to 0 cannot be inverted and yields 0.
    auto div = [](float a, float b) { return b != 0.f ? a / b : 0.f; };
    return {div(p.x, localScale_.x), div(p.y, localScale_.y), div(p.z, localScale_.z)};
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& up) {
    Vector3 dir = worldTarget - position();
    // A target less than about 1e-6 units away gives no usable direction, so the rotation is left
    // as it is.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* found = owner_->Find(path);
    return found ? &found->transform() : nullptr;
}

}  // namespace Engine
