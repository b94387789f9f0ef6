/*
 * Builds ready-made tweens for transforms, canvas groups, graphics, rect transforms and materials,
 * plus one for a colour reached through the caller's own functions. Plain values go through
 * Tweens::To with a getter and a setter. Rotations and punches need state that a simple blend
 * can't hold, so they have their own drivers, whose Capture stores the starting state that Apply
 * then works from; Capture therefore has to run first. Tweens on scene objects pass through Own,
 * which sets their id and link before the handle is returned.
 */
#include "engine/tween/TweenShortcuts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Tagged and linked with the object that owns the target, so killing or destroying it stops the tween.
// The id is the target's own address (as callers pass it to Kill), whatever its base classes.
template <typename T>
Tween Own(Tween tween, T* target) {
    return tween.SetId(static_cast<const void*>(target)).SetLink(target);
}
// A transform's tweens carry the game object's address as their id, not the transform's. Move,
// scale, rotate and punch tweens on one object therefore share an id and are found together by it.
Tween Own(Tween tween, Transform& target) {
    return Own(tween, target.gameObject());
}

// q raised to a whole power: the same turn, count times.
Quaternion Repeat(Quaternion q, std::int64_t count) {
    // q and -q are the same orientation. Taking the one with w >= 0 makes the repeated turn the
    // short one, at most 180 degrees.
    if (q.w < 0.f) q = {-q.x, -q.y, -q.z, -q.w};
    // Rounding can push w slightly past 1, where acos returns NaN, hence the clamp.
    const float half = std::acos(std::clamp(q.w, -1.f, 1.f));
    // With almost no turn the vector part is close to zero and gives no usable axis.
    if (half < 1e-6f) return Quaternion::Identity();
    // The quaternion holds half the angle. For a 90 degree turn w is about 0.707 and half is pi/4,
    // so a count of 3 gives 270 degrees.
    const float degrees = 2.f * half * 180.f / kPi * float(count);
    return Quaternion::AngleAxis(degrees, {q.x, q.y, q.z});
}

// Turns a transform in world or local space. Capture works out both ends once; Apply computes each
// orientation from them and never from the transform's present rotation, so errors don't build up
// from frame to frame.
class RotateDriver final : public TweenDriver {
public:
    RotateDriver(Transform& target, const Vector3& euler, RotateMode mode, bool local)
        : target_(&target), euler_(euler), mode_(mode), local_(local) {}

    void Capture(bool isFrom, bool isRelative) override {
        const Quaternion current = Read();
        Quaternion target;
        switch (mode_) {
            case RotateMode::Fast:
                target = Quaternion::Euler(isRelative ? current.EulerAngles() + euler_ : euler_);
                break;
            case RotateMode::FastBeyond360: {
                // Angles as read (0..360) to angles as given, unwrapped, so whole turns are kept.
                const Vector3 currentEuler = current.EulerAngles();
                // From a z of 350, an absolute target of 10 turns back through 340 degrees, while
                // a relative 20 runs on to 370.
                const Vector3 targetEuler = isRelative ? currentEuler + euler_ : euler_;
                startEuler_ = isFrom ? targetEuler : currentEuler;
                endEuler_ = isFrom ? currentEuler : targetEuler;
                target = Quaternion::Euler(targetEuler);
                break;
            }
            case RotateMode::LocalAxisAdd:
                // The angles are added whether or not the tween is relative. Multiplying on the
                // right applies them about the object's own axes.
                target = current * Quaternion::Euler(euler_);
                axisAngles_ = isFrom ? -euler_ : euler_;
                break;
        }
        start_ = isFrom ? target : current;
        end_ = isFrom ? current : target;
    }

    void Apply(float eased, std::int64_t loopOffset) override {
        Quaternion q;
        // start_ and end_ belong to the cycle with no offset, so later incremental loops have to
        // compute their ends too. Eases that overshoot 0 or 1 also take the computed path.
        if (loopOffset == 0 && (eased == 0.f || eased == 1.f)) {
            // The ends are set as they are, so the tween lands exactly.
            q = eased == 1.f ? end_ : start_;
        } else {
            switch (mode_) {
                case RotateMode::Fast:
                    q = Quaternion::Slerp(start_, end_, eased);
                    // The turn from start to end is applied once for each loop already done, on
                    // the left because it was taken as end * inverse(start). With a 90 degree
                    // turn, offset 2 and eased 0.5 the result is 180 + 45 = 225 degrees from the
                    // start.
                    if (loopOffset != 0) q = Repeat(end_ * start_.Inverse(), loopOffset) * q;
                    break;
                case RotateMode::FastBeyond360: {
                    const Vector3 span = endEuler_ - startEuler_;
                    // The loop offset simply extends the progress: a span of 90 degrees at eased
                    // 0.25 in offset 2 lies 202.5 degrees past the start.
                    q = Quaternion::Euler(startEuler_ + span * (eased + float(loopOffset)));
                    break;
                }
                case RotateMode::LocalAxisAdd:
                    q = start_ * Quaternion::Euler(axisAngles_ * (eased + float(loopOffset)));
                    break;
            }
        }
        if (local_)
            target_->SetLocalRotation(q);
        else
            target_->SetRotation(q);
    }

private:
    Quaternion Read() const { return local_ ? target_->localRotation() : target_->rotation(); }

    Transform* target_;
    Vector3 euler_;
    RotateMode mode_;
    bool local_;
    Quaternion start_;
    Quaternion end_;
    // Used by FastBeyond360 alone. Angles are kept next to the quaternions because an orientation
    // can't tell 0 from 360 degrees.
    Vector3 startEuler_;
    Vector3 endEuler_;
    Vector3 axisAngles_;
};

enum class PunchKind { Position, Scale, Rotation };

// Swings one local property of a transform around the value captured at the start. Each Apply sets
// start plus offset afresh, so offsets don't accumulate.
class PunchDriver final : public TweenDriver {
public:
    PunchDriver(Transform& target, PunchKind kind, const Vector3& punch, int vibrato, float elasticity)
        : target_(&target),
          kind_(kind),
          punch_(punch),
          halfWaves_(float(std::max(vibrato, 1))),
          elasticity_(std::clamp(elasticity, 0.f, 1.f)) {}

    // A punch always swings around the value it starts from; From and relative change nothing.
    void Capture(bool, bool) override {
        // All three properties are read whatever the kind; Apply writes back only the one that
        // kind_ selects.
        startPosition_ = target_->localPosition();
        startScale_ = target_->localScale();
        startRotation_ = target_->localRotation();
    }

    // The loop offset is ignored, so incremental loops swing around the same start instead of
    // drifting away.
    void Apply(float eased, std::int64_t) override {
        // At either end, or beyond it with an overshooting ease, the captured value itself is
        // written, which leaves no rounding error behind.
        const bool atRest = eased <= 0.f || eased >= 1.f;
        const Vector3 offset = atRest ? Vector3{} : punch_ * Swing(eased);
        switch (kind_) {
            case PunchKind::Position:
                target_->SetLocalPosition(atRest ? startPosition_ : startPosition_ + offset);
                break;
            case PunchKind::Scale:
                target_->SetLocalScale(atRest ? startScale_ : startScale_ + offset);
                break;
            case PunchKind::Rotation:
                target_->SetLocalRotation(atRest ? startRotation_
                                                 : startRotation_ * Quaternion::Euler(offset));
                break;
        }
    }

private:
    // Whole half waves end on zero; swings away from the punch are scaled by the elasticity, and all of
    // them die away linearly.
    float Swing(float t) const {
        // With 10 half waves and elasticity 0.5, t = 0.05 is the first peak and gives 1 * 0.95 =
        // 0.95 of the punch; t = 0.15 is the first swing back and gives -1 * 0.5 * 0.85 = -0.425.
        float wave = std::sin(kPi * halfWaves_ * t);
        if (wave < 0.f) wave *= elasticity_;
        return wave * (1.f - t);
    }

    Transform* target_;
    PunchKind kind_;
    Vector3 punch_;
    // A whole number of at least 1, so the sine crosses zero at t = 1.
    float halfWaves_;
    float elasticity_;
    Vector3 startPosition_;
    Vector3 startScale_;
    Quaternion startRotation_;
};

Tween Punch(Transform& target, PunchKind kind, const Vector3& punch, float duration, int vibrato,
            float elasticity) {
    // Linear replaces the default ease because Swing already shapes the motion over time; another
    // ease would stretch or squeeze the waves.
    return Own(Tweens::Create<PunchDriver>(duration, target, kind, punch, vibrato, elasticity), target)
        .SetEase(Ease::Linear);
}

}  // namespace

Tween MoveTo(Transform& target, const Vector3& worldPosition, float duration) {
    // The lambdas outlive this call, so they copy a pointer to the target. The link set by Own
    // ends the tween when the target's object is destroyed.
    Transform* t = &target;
    return Own(Tweens::To<Vector3>([t] { return t->position(); },
                                   [t](const Vector3& v) { t->SetPosition(v); }, worldPosition, duration),
               target);
}

Tween LocalMoveTo(Transform& target, const Vector3& localPosition, float duration) {
    Transform* t = &target;
    return Own(
        Tweens::To<Vector3>([t] { return t->localPosition(); },
                            [t](const Vector3& v) { t->SetLocalPosition(v); }, localPosition, duration),
        target);
}

Tween ScaleTo(Transform& target, const Vector3& scale, float duration) {
    Transform* t = &target;
    return Own(Tweens::To<Vector3>([t] { return t->localScale(); },
                                   [t](const Vector3& v) { t->SetLocalScale(v); }, scale, duration),
               target);
}

Tween ScaleTo(Transform& target, float uniformScale, float duration) {
    return ScaleTo(target, Vector3{uniformScale, uniformScale, uniformScale}, duration);
}

Tween RotateTo(Transform& target, const Vector3& eulerDegrees, float duration, RotateMode mode) {
    return Own(Tweens::Create<RotateDriver>(duration, target, eulerDegrees, mode, false), target);
}

Tween LocalRotateTo(Transform& target, const Vector3& eulerDegrees, float duration, RotateMode mode) {
    return Own(Tweens::Create<RotateDriver>(duration, target, eulerDegrees, mode, true), target);
}

Tween PunchScale(Transform& target, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Punch(target, PunchKind::Scale, punch, duration, vibrato, elasticity);
}

Tween PunchPosition(Transform& target, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Punch(target, PunchKind::Position, punch, duration, vibrato, elasticity);
}

Tween PunchRotation(Transform& target, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Punch(target, PunchKind::Rotation, punch, duration, vibrato, elasticity);
}

Tween FadeTo(CanvasGroup& target, float alpha, float duration) {
    CanvasGroup* g = &target;
    return Own(Tweens::To<float>([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha, duration),
               &target);
}

Tween ColorTo(Graphic& target, const Color& color, float duration) {
    Graphic* g = &target;
    return Own(
        Tweens::To<Color>([g] { return g->color; }, [g](const Color& c) { g->color = c; }, color, duration),
        &target);
}

Tween FadeTo(Graphic& target, float alpha, float duration) {
    // The end colour's red, green and blue are taken at the time of the call, whereas the start
    // colour is read when the tween starts. The tween writes all four channels.
    Color to = target.color;
    to.a = alpha;
    return ColorTo(target, to, duration);
}

Tween AnchorPosTo(RectTransform& target, const Vector2& anchoredPosition, float duration) {
    RectTransform* r = &target;
    return Own(
        Tweens::To<Vector2>([r] { return r->anchoredPosition; },
                            [r](const Vector2& v) { r->anchoredPosition = v; }, anchoredPosition, duration),
        &target);
}

Tween SizeTo(RectTransform& target, const Vector2& sizeDelta, float duration) {
    RectTransform* r = &target;
    return Own(Tweens::To<Vector2>([r] { return r->sizeDelta; }, [r](const Vector2& v) { r->sizeDelta = v; },
                                   sizeDelta, duration),
               &target);
}

Tween ColorTo(Material& target, const Color& color, float duration) {
    Material* m = &target;
    return Tweens::To<Color>([m] { return m->color; }, [m](const Color& c) { m->color = c; }, color, duration)
        .SetId(m);
}

Tween FadeTo(Material& target, float alpha, float duration) {
    Material* m = &target;
    // Blends and writes alpha alone, so the material's other channels stay free for other code to
    // change meanwhile.
    return Tweens::To<float>([m] { return m->color.a; }, [m](float a) { m->color.a = a; }, alpha, duration)
        .SetId(m);
}

Tween ColorTo(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& color,
              float duration) {
    // With no id or link to stop this tween through its target, whatever the two functions capture
    // must stay valid until the tween ends or is killed through its handle.
    return Tweens::To<Color>(std::move(getter), std::move(setter), color, duration);
}

}  // namespace Engine
