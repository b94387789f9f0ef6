/*
 * Shows a value from 0 to 1 on a fill image, either by moving one anchor of its rect or by setting
 * its fill amount. The setters pass through Initialize, which pins the fixed edge, and the two
 * update methods then move only the free one. Animated updates run under two tween ids, the fill
 * image for the value and the fill's parent for the pop, so either can be restarted without
 * cancelling the other. The value updates of a sliced bar and the pop depend on references that
 * Awake looks up.
 */
#include "UI/ProgressBar.h"

#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vorplex {

void ProgressBar::Awake() {
    if (Engine::Image* image = fill.Get()) {
        fillRect = image->rectTransform();
        fillArea = fillRect ? fillRect->parentRect() : nullptr;
        // Taken once, before a pop can tint the fill, so a pop that interrupts another still
        // returns to the true color and not to a half-blended one.
        initialColor = image->color;
    }
}

void ProgressBar::SetType(Type value) {
    type = value;
    Initialize();
}

void ProgressBar::SetDirection(Direction value) {
    direction = value;
    Initialize();
}

void ProgressBar::Initialize() {
    Engine::Image* image = fill.Get();
    if (!image) return;
    // Before creation (in a template) the fill's rect is looked up here.
    Engine::RectTransform* rect = fillRect ? fillRect.Get() : image->rectTransform();
    if (type == Type::Sliced) {
        image->type = Engine::Image::Type::Sliced;
        // Only the far anchor moves with the value.
        if (!rect) return;
        // Pins the edge the bar grows from: the right one for RightToLeft, else the left. The
        // opposite anchor keeps its place until the next fill update.
        if (direction == Direction::RightToLeft)
            rect->anchorMax.x = 1.f;
        else
            rect->anchorMin.x = 0.f;
    } else {
        image->type = Engine::Image::Type::Filled;
        if (rect) {
            // The rect is stretched over the whole parent, because here the fill amount does the
            // cutting; anchors left over from a sliced bar would shorten the image a second time.
            rect->anchorMin = {0.f, 0.f};
            rect->anchorMax = {1.f, 1.f};
        }
        image->fillOrigin = direction == Direction::RightToLeft ? 1 : 0;
    }
}

void ProgressBar::UpdateFillNow(float normalizedValue) {
    Engine::Image* image = fill.Get();
    if (!image) return;
    if (type == Type::Filled) {
        image->SetFillAmount(normalizedValue);
        return;
    }
    Engine::RectTransform* rect = fillRect.Get();
    if (!rect) return;
    // A right-to-left bar grows by lowering its left anchor: a value of 0.3 puts it at 0.7, so the
    // fill covers 0.7 to 1.
    if (direction == Direction::RightToLeft)
        rect->anchorMin.x = 1.f - normalizedValue;
    else
        rect->anchorMax.x = normalizedValue;
    ThinBarFix(normalizedValue);
}

void ProgressBar::UpdateFillAnimated(float normalizedValue) {
    // Comes before the type check, so a filled bar pops as well, although its amount jumps
    // straight to the new value.
    PopAnimation();
    Engine::Image* image = fill.Get();
    if (!image) return;
    // Drops the previous value tween, so that two never pull the same anchor. The new one reads
    // the anchor's present position and carries on from there without a jump.
    Engine::Tweens::Kill(image);
    if (type == Type::Filled) {
        image->SetFillAmount(normalizedValue);
        return;
    }
    Engine::RectTransform* rect = fillRect.Get();
    if (!rect) return;
    // The tween is linked to the image, not to the rect it writes, so the lambdas check the rect
    // for themselves.
    Engine::Weak<Engine::RectTransform> weak(rect);
    if (direction == Direction::RightToLeft)
        Engine::Tweens::To<float>([weak] { return weak ? weak->anchorMin.x : 0.f; },
                                  [weak](const float& x) {
                                      if (weak) weak->anchorMin.x = x;
                                  },
                                  1.f - normalizedValue, fillDuration)
            .SetId(image)
            .SetLink(image);
    else
        Engine::Tweens::To<float>([weak] { return weak ? weak->anchorMax.x : 0.f; },
                                  [weak](const float& x) {
                                      if (weak) weak->anchorMax.x = x;
                                  },
                                  normalizedValue, fillDuration)
            .SetId(image)
            .SetLink(image);
    // Thinned (or restored) at once for the value the tween is heading to.
    ThinBarFix(normalizedValue);
}

void ProgressBar::ThinBarFix(float normalizedValue) {
    Engine::RectTransform* rect = fillRect.Get();
    if (!rect) return;
    Engine::Transform* t = rect->transform();
    Engine::Vector3 scale = t->localScale();
    // At 0 the height scale is 0.5, at 0.035 it is 0.5 + 0.5 * 0.5 = 0.75, and at 0.07 it reaches
    // 1, so there is no step where the two branches meet.
    if (normalizedValue <= kThinBarValue) {
        // [0, kThinBarValue] onto [kThinBarScale, 1], not clamped.
        scale.y = kThinBarScale + (1.f - kThinBarScale) * normalizedValue / kThinBarValue;
        t->SetLocalScale(scale);
    } else if (scale.y != 1.f) {
        scale.y = 1.f;
        t->SetLocalScale(scale);
    }
}

void ProgressBar::PopAnimation() {
    Engine::RectTransform* area = fillArea.Get();
    Engine::Image* image = fill.Get();
    if (!area) return;
    // A pop cut short may leave the area slightly enlarged; the new sequence scales to absolute
    // sizes, so repeated pops do not add up.
    Engine::Tweens::Kill(area);
    Engine::Sequence sequence = Engine::Tweens::Sequence();
    sequence.SetId(area).SetLink(area);
    sequence.Append(Engine::ScaleTo(*area->transform(), kPopScale, kPopUpTime).SetId(area));
    if (!image) {
        sequence.Append(Engine::ScaleTo(*area->transform(), 1.f, kPopDownTime).SetId(area));
        return;
    }
    Engine::Weak<Engine::Image> weak(image);
    auto tint = [weak, area](const Engine::Color& to, float duration) {
        return Engine::ColorTo([weak] { return weak ? weak->color : Engine::Color{}; },
                               [weak](const Engine::Color& c) {
                                   if (weak) weak->color = c;
                               },
                               to, duration)
            .SetId(area);
    };
    // The flash goes with the scale up and the return tint with the scale down. That tint takes
    // 0.3 against 0.2, so the color settles after the size does.
    sequence.Join(tint(highlightColor, kPopUpTime));
    sequence.Append(Engine::ScaleTo(*area->transform(), 1.f, kPopDownTime).SetId(area));
    sequence.Join(tint(initialColor, kTintBackTime));
}

void ProgressBar::ShowProgressBarNow() {
    // A running value tween is stopped where it stands: the fill keeps the anchor it had reached,
    // not the target.
    if (Engine::Image* image = fill.Get()) Engine::Tweens::Kill(image);
    gameObject()->SetActive(true);
}

void ProgressBar::HideProgressBarNow() {
    if (Engine::Image* image = fill.Get()) Engine::Tweens::Kill(image);
    gameObject()->SetActive(false);
}

void ProgressBar::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(fill);
    map.Remap(text);
    map.Remap(fillRect);
    map.Remap(fillArea);
}

}  // namespace Vorplex
