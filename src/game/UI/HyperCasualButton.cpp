/*
 * Plays a button's press, release and greyed-out looks as tweens between set values and the
 * resting ones Awake remembers. The press and release handlers first kill what runs under the
 * button's own id, so the latest gesture takes over. The icon's shake runs under the icon as its
 * id, which lets it carry on through a press. Awake has to come first, because the way back to
 * rest depends on the remembered scale and colours.
 */
#include "UI/HyperCasualButton.h"

#include "Services/SoundManager/SoundCue.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vorplex {

namespace {

constexpr float kPressTime = 0.2f;
constexpr float kPopTime = 0.1f;
constexpr float kSettleTime = 0.2f;
constexpr float kTintTime = 0.2f;

template <typename G>
Engine::Tween TintTween(const Engine::Weak<G>& graphic, const Engine::Color& to, float duration) {
    // Getter and setter share a weak reference, so a step taken after the graphic is gone reads a
    // default colour and writes nothing.
    Engine::Weak<G> weak = graphic;
    return Engine::ColorTo([weak] { return weak ? weak->color : Engine::Color{}; },
                           [weak](const Engine::Color& c) {
                               if (weak) weak->color = c;
                           },
                           to, duration)
        .SetLink(graphic.Get());
}

}  // namespace

void HyperCasualButton::Awake() {
    if (Engine::RectTransform* r = baseRect.Get()) initialScale = r->transform()->localScale();
    if (Engine::RectTransform* r = iconRect.Get()) initialIconRotation = r->transform()->localRotation();
    initialColorsImages.clear();
    // A missing image still gets a placeholder, which keeps both lists aligned: with the second of
    // three gone, the third is still index 2 in each.
    for (const auto& image : images) initialColorsImages.push_back(image ? image->color : Engine::Color{});
    initialColorsTexts.clear();
    for (const auto& text : texts) initialColorsTexts.push_back(text ? text->color : Engine::Color{});
}

void HyperCasualButton::OnEnable() {
    PlayIconShake();
}

void HyperCasualButton::OnDisable() {
    StopIconShakeNow();
}

Engine::Tween HyperCasualButton::ScaleBaseTo(const Engine::Vector3& to, float duration) {
    // baseRect is dereferenced without a check here, so each caller tests it first.
    return Engine::ScaleTo(*baseRect->transform(), to, duration).SetId(this).SetUpdate(true);
}

void HyperCasualButton::Tint(const Engine::Color* color, float duration, Engine::Sequence* sequence) {
    auto place = [&](Engine::Tween tween) {
        tween.SetId(this).SetUpdate(true);
        if (sequence) sequence->Join(tween);
    };
    // Graphics added after creation have no remembered colour: they keep their own.
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (!images[i]) continue;
        // Only the way back to rest needs this; an explicit colour applies to late additions too.
        const bool known = i < initialColorsImages.size();
        place(TintTween(images[i],
                        color   ? *color
                        : known ? initialColorsImages[i]
                                : images[i]->color,
                        duration));
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!texts[i]) continue;
        const bool known = i < initialColorsTexts.size();
        place(TintTween(texts[i],
                        color   ? *color
                        : known ? initialColorsTexts[i]
                                : texts[i]->color,
                        duration));
    }
}

void HyperCasualButton::Down() {
    Engine::Tweens::Kill(this);
    // The pressed scale is absolute, not a factor of initialScale: 0.8 means 0.8 on each axis.
    if (baseRect) ScaleBaseTo({scale.x, scale.x, scale.x}, kPressTime);
    Tint(&pressedColor, kTintTime);
}

void HyperCasualButton::Up() {
    Engine::Tweens::Kill(this);
    Engine::Sequence sequence = Engine::Tweens::Sequence();
    sequence.SetId(this).SetUpdate(true).SetLink(gameObject());
    if (baseRect) sequence.Append(ScaleBaseTo({scale.y, scale.y, scale.y}, kPopTime));
    // Placed between the two scale steps so that the tint joins the pop and not the settling: both
    // run from 0 to 0.1 s, then the scale settles until 0.3 s.
    Tint(nullptr, kPopTime, &sequence);
    if (baseRect) sequence.Append(ScaleBaseTo(initialScale, kSettleTime));
    PlaySoundCue(SoundCue::ButtonTap);
}

void HyperCasualButton::FailedUp() {
    Engine::Tweens::Kill(this);
    // A release that is no click goes straight back to rest, without the overshoot or the tap
    // sound.
    if (baseRect) ScaleBaseTo(initialScale, kSettleTime);
    Tint(nullptr, kTintTime);
}

void HyperCasualButton::FailedInactiveUp() {
    Engine::Tweens::Kill(this);
    if (baseRect) ScaleBaseTo(initialScale, kSettleTime);
    // The kill may have cut the greying short (the button went dead during the press): finish it.
    Tint(&inactiveColor, kTintTime);
}

void HyperCasualButton::ToInteractive() {
    isInteractive = true;
    // Nothing is killed here, so a scale tween under the same id keeps running.
    Tint(nullptr, kTintTime);
}

void HyperCasualButton::ToNonInteractive() {
    isInteractive = false;
    Tint(&inactiveColor, kTintTime);
}

void HyperCasualButton::PlayIconShake() {
    Engine::RectTransform* icon = iconRect.Get();
    if (!shakeIcon || !icon) return;
    // Back to the remembered rotation first, so a shake stopped in mid-swing does not pass its
    // tilt on to the next.
    icon->transform()->SetLocalRotation(initialIconRotation);
    Engine::Tweens::Kill(icon);
    Engine::Sequence sequence = Engine::Tweens::Sequence();
    sequence.SetId(icon).SetUpdate(true).SetLoops(-1, Engine::LoopType::Restart).SetLink(icon);
    // Each loop waits 1 s and twitches for 0.5 s, so the icon moves once every 1.5 s until its id
    // is killed.
    sequence.AppendInterval(1.f).Append(
        Engine::PunchRotation(*icon->transform(), {0.f, 0.f, shakePower}, 0.5f, 7, 1.f).SetId(icon));
}

void HyperCasualButton::StopIconShake() {
    Engine::RectTransform* icon = iconRect.Get();
    if (!shakeIcon || !icon) return;
    Engine::Tweens::Kill(icon);
    Engine::LocalRotateTo(*icon->transform(), {0.f, 0.f, 0.f}, 0.2f).SetId(icon).SetUpdate(true);
}

void HyperCasualButton::StopIconShakeNow() {
    Engine::RectTransform* icon = iconRect.Get();
    if (!shakeIcon || !icon) return;
    // The icon keeps the angle it had at this moment; the next PlayIconShake straightens it.
    Engine::Tweens::Kill(icon);
}

void HyperCasualButton::Activate() {
    PlayIconShake();
    ToInteractive();
}

void HyperCasualButton::Deactivate() {
    StopIconShake();
    ToNonInteractive();
}

void HyperCasualButton::ShowIndicator() {
    if (indicator && !indicator->gameObject()->activeSelf()) indicator->gameObject()->SetActive(true);
}

void HyperCasualButton::HideIndicator() {
    if (indicator && indicator->gameObject()->activeSelf()) indicator->gameObject()->SetActive(false);
}

void HyperCasualButton::SetText(Engine::Text* text) {
    label = text;
}

std::string HyperCasualButton::FirstSprite() const {
    // The first entry counts as the main image; an empty list or a dead reference gives an empty
    // string.
    return !images.empty() && images[0] ? images[0]->sprite : std::string();
}

void HyperCasualButton::SetFirstSprite(const std::string& sprite) {
    if (!images.empty() && images[0]) images[0]->sprite = sprite;
}

Engine::Color HyperCasualButton::Color() const {
    // Read from the remembered list, so a tint in progress does not show here. Before Awake, or
    // without images, it is a default colour.
    return initialColorsImages.empty() ? Engine::Color{} : initialColorsImages[0];
}

void HyperCasualButton::RemapReferences(const Engine::CloneMap& map) {
    BaseButton::RemapReferences(map);
    map.Remap(baseRect);
    map.RemapAll(images);
    map.RemapAll(texts);
    map.Remap(iconRect);
    map.Remap(indicator);
    // A clone must point at its own parts, so a new weak reference in this class needs a line here
    // as well.
    map.Remap(label);
}

}  // namespace Vorplex
