#pragma once

#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace Engine {

class Transform;
class CanvasGroup;
class Graphic;
class RectTransform;
struct Material;

// Ready-made tweens for the things windows, buttons and props animate. Each is id'd with its target (a
// transform's game object, the canvas group, the rect transform, the material) so Tweens::Kill(target)
// stops it, and linked to the target's object so destroying that object kills it. Both can be replaced
// on the returned handle.

enum class RotateMode {
    Fast,           // the shortest way to the end orientation
    FastBeyond360,  // through the Euler angles themselves: 0 -> 360 on z turns once round
    LocalAxisAdd,   // adds the angles about the object's own axes, starting from its orientation
};

Tween MoveTo(Transform& target, const Vector3& worldPosition, float duration);
Tween LocalMoveTo(Transform& target, const Vector3& localPosition, float duration);
// Local scale.
Tween ScaleTo(Transform& target, const Vector3& scale, float duration);
Tween ScaleTo(Transform& target, float uniformScale, float duration);
Tween RotateTo(Transform& target, const Vector3& eulerDegrees, float duration,
               RotateMode mode = RotateMode::Fast);
Tween LocalRotateTo(Transform& target, const Vector3& eulerDegrees, float duration,
                    RotateMode mode = RotateMode::Fast);

// The value swings around its start, first towards start + punch, about vibrato times, dying away, and
// ends exactly on the start. elasticity (0..1) is how far the swings back past the start go. The swing
// shape is built in, so these are linear unless another ease is set. Position and rotation are local.
Tween PunchScale(Transform& target, const Vector3& punch, float duration, int vibrato = 10,
                 float elasticity = 1.f);
Tween PunchPosition(Transform& target, const Vector3& punch, float duration, int vibrato = 10,
                    float elasticity = 1.f);
// punch in Euler degrees.
Tween PunchRotation(Transform& target, const Vector3& punch, float duration, int vibrato = 10,
                    float elasticity = 1.f);

Tween FadeTo(CanvasGroup& target, float alpha, float duration);
// An image's or a text's colour.
Tween ColorTo(Graphic& target, const Color& color, float duration);
// An image's or a text's colour, with only its opacity changed.
Tween FadeTo(Graphic& target, float alpha, float duration);
Tween AnchorPosTo(RectTransform& target, const Vector2& anchoredPosition, float duration);
Tween SizeTo(RectTransform& target, const Vector2& sizeDelta, float duration);

// A material is not a scene object, so these are not linked: link them to the renderer that uses the
// material when it may go away first.
Tween ColorTo(Material& target, const Color& color, float duration);
Tween FadeTo(Material& target, float alpha, float duration);
// For anything with a colour (images, texts); not id'd or linked.
Tween ColorTo(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& color,
              float duration);

}  // namespace Engine
