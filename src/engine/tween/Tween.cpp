/*
 * Implements the handles through which callers configure, query and control tweens. A handle holds
 * no tween state: each call looks its record up again through the current manager, and an outdated
 * handle finds none, so the call does nothing. Options are written straight into the record, where
 * the manager reads them on its next step; restarting, killing and completing go to the manager
 * because they run callbacks and setters. Options that would disturb a timeline are refused for
 * nested tweens.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/scene/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"

namespace Engine {

TweenManager* TweenHandle::Manager() const {
    TweenManager* m = TweenManager::Current();
    // A handle made by an earlier manager has another serial, so its index is not looked up in the
    // wrong pool.
    return m && m->serial_ == serial_ ? m : nullptr;
}

TweenRecord* TweenHandle::Record() const {
    TweenManager* m = TweenManager::Current();
    return m ? m->Resolve(*this) : nullptr;
}

bool TweenHandle::IsActive() const {
    return Record() != nullptr;
}

bool TweenHandle::IsPlaying() const {
    const TweenRecord* r = Record();
    if (!r) return false;
    // A nested tween plays when the sequence around it does.
    while (r->IsNested()) r = &Manager()->At(r->parent);
    return r->playing;
}

float TweenHandle::Elapsed(bool includeLoops) const {
    const TweenRecord* r = Record();
    if (!r) return 0.f;
    // Time includes the delay, so during the wait the difference is negative and counts as 0.
    double played = std::max(0.0, r->time - r->delay);
    // With a delay of 1, a duration of 2 and time 6, 5 seconds were played; loop is 2, which
    // leaves 1 second in the current loop.
    if (!includeLoops && !r->atEnd) played -= double(r->loop) * r->duration;
    if (!includeLoops && r->atEnd) played = r->duration;
    return static_cast<float>(played);
}

float TweenHandle::Duration(bool includeLoops) const {
    const TweenRecord* r = Record();
    if (!r) return 0.f;
    if (!includeLoops) return static_cast<float>(r->duration);
    if (r->loops < 0) return std::numeric_limits<float>::infinity();
    return static_cast<float>(r->duration * r->loops);
}

template <typename Self>
Self& BasicTween<Self>::SetEase(Ease ease) {
    if (TweenRecord* r = Record()) {
        r->ease = ease;
        // Dropped so that RenderSequence, which eases whenever a curve is set, does not go on
        // treating a linear sequence as curved.
        r->curve = nullptr;
    }
    return Me();
}

template <typename Self>
Self& BasicTween<Self>::SetEase(EaseCurve curve) {
    if (TweenRecord* r = Record()) r->curve = std::move(curve);
    return Me();
}

template <typename Self>
Self& BasicTween<Self>::SetDelay(float seconds) {
    TweenRecord* r = Record();
    // Goto subtracts the delay from the running time, so changing it after the start would make
    // the tween jump.
    if (r && !r->IsNested() && !r->started) r->delay = std::max(0.f, seconds);
    return Me();
}

template <typename Self>
Self& BasicTween<Self>::SetLoops(int count, LoopType type) {
    TweenRecord* r = Record();
    if (r && !r->IsNested()) {
        // Any negative count becomes -1, the endless mark, and 0 becomes 1, so the last loop's
        // index, loops - 1, is at least 0.
        r->loops = count < 0 ? -1 : std::max(count, 1);
        r->loopType = type;
    }
    return Me();
}

template <typename Self>
Self& BasicTween<Self>::SetUpdate(bool ignoreTimeScale) {
    TweenRecord* r = Record();
    if (r && !r->IsNested()) r->ignoreTimeScale = ignoreTimeScale;
    return Me();
}

template <typename Self>
Self& BasicTween<Self>::SetId(TweenId id) {
    // Stored for a nested tween too, but the manager's searches by id pass over nested tweens.
    if (TweenRecord* r = Record()) r->id = std::move(id);
    return Me();
}

template <typename Self>
Self& BasicTween<Self>::SetLink(const Object* object) {
    if (TweenRecord* r = Record()) r->link = object ? object->GetHandle() : Object::Handle();
    return Me();
}

template <typename Self>
Self& BasicTween<Self>::From() {
    TweenRecord* r = Record();
    // The flag is read by Capture, which runs once at the start, so setting it later would have no
    // effect.
    if (r && !r->started) r->isFrom = true;
    return Me();
}

template <typename Self>
Self& BasicTween<Self>::SetRelative() {
    TweenRecord* r = Record();
    if (r && !r->started) r->isRelative = true;
    return Me();
}

template <typename Self>
Self& BasicTween<Self>::OnStart(std::function<void()> callback) {
    if (TweenRecord* r = Record()) r->onStart = std::move(callback);
    return Me();
}

template <typename Self>
Self& BasicTween<Self>::OnUpdate(std::function<void()> callback) {
    if (TweenRecord* r = Record()) r->onUpdate = std::move(callback);
    return Me();
}

template <typename Self>
Self& BasicTween<Self>::OnStepComplete(std::function<void()> callback) {
    if (TweenRecord* r = Record()) r->onStepComplete = std::move(callback);
    return Me();
}

template <typename Self>
Self& BasicTween<Self>::OnComplete(std::function<void()> callback) {
    if (TweenRecord* r = Record()) r->onComplete = std::move(callback);
    return Me();
}

template <typename Self>
Self& BasicTween<Self>::OnKill(std::function<void()> callback) {
    if (TweenRecord* r = Record()) r->onKill = std::move(callback);
    return Me();
}

template <typename Self>
Self& BasicTween<Self>::Pause() {
    TweenRecord* r = Record();
    if (r && !r->IsNested()) r->playing = false;
    return Me();
}

template <typename Self>
Self& BasicTween<Self>::Play() {
    TweenRecord* r = Record();
    if (r && !r->IsNested()) r->playing = true;
    return Me();
}

template <typename Self>
Self& BasicTween<Self>::Restart() {
    // A record was found, so Manager() cannot be null here.
    if (Record()) Manager()->RestartTween(Index());
    return Me();
}

template <typename Self>
void BasicTween<Self>::Kill(bool complete) {
    if (TweenManager* m = Manager()) m->KillHandle(*this, complete);
}

template <typename Self>
void BasicTween<Self>::Complete() {
    if (Record()) Manager()->CompleteTween(Index());
}

// The member templates are defined only in this source file and the headers declare these
// instantiations extern, so another handle type needs its own line here to link.
template class BasicTween<Tween>;
template class BasicTween<Sequence>;

}  // namespace Engine
