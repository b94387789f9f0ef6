#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenId.h"

namespace Engine {

class Object;
class TweenManager;
struct TweenRecord;

enum class LoopType {
    Restart,      // every loop plays from the start again
    Yoyo,         // loops alternate forwards and backwards
    Incremental,  // every loop continues from where the previous one ended
};

// A light reference to a tween of the current manager. It is checked on every use: once its tween has
// finished or been killed, every call does nothing and IsActive() is false. Copy it freely.
class TweenHandle {
public:
    TweenHandle() = default;

    bool IsActive() const;
    // Active and not paused; a tween waiting out its delay counts as playing.
    bool IsPlaying() const;
    // Time played so far, without the delay; with includeLoops false, within the current loop only.
    float Elapsed(bool includeLoops = true) const;
    // Without the delay; infinite when the tween loops without end and includeLoops is true.
    float Duration(bool includeLoops = true) const;

    bool operator==(const TweenHandle&) const = default;

protected:
    TweenHandle(std::uint32_t serial, std::uint32_t index, std::uint32_t generation)
        : serial_(serial), index_(index), generation_(generation) {}
    TweenManager* Manager() const;
    TweenRecord* Record() const;
    std::uint32_t Index() const { return index_; }

private:
    friend class TweenManager;
    std::uint32_t serial_ = 0;  // which manager made it; 0 for a handle that never had a tween
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// The chainable options shared by tweens and sequences; Self is the handle type they return.
// A tween placed in a sequence keeps its ease, callbacks and link, but only the sequence moves it: its
// timing options and Pause, Play, Restart, Kill and Complete are ignored from then on.
template <typename Self>
class BasicTween : public TweenHandle {
public:
    Self& SetEase(Ease ease);
    Self& SetEase(EaseCurve curve);
    // Ignored once the tween has started.
    Self& SetDelay(float seconds);
    // count -1 loops without end; 0 and 1 both mean play once.
    Self& SetLoops(int count, LoopType type = LoopType::Restart);
    // true: advance on unscaled time, so the time scale neither slows nor stops it.
    Self& SetUpdate(bool ignoreTimeScale);
    Self& SetId(TweenId id);
    // The tween kills itself (without completing) once this object has been destroyed; inside a
    // sequence it drops out of the timeline then and the rest of the sequence plays on. Completing or
    // restarting a tween whose object is gone kills it instead.
    Self& SetLink(const Object* object);
    // Start at the end value and go to the value read when the tween starts.
    Self& From();
    // The end value is an offset from the value read when the tween starts.
    Self& SetRelative();

    Self& OnStart(std::function<void()> callback);
    Self& OnUpdate(std::function<void()> callback);
    Self& OnStepComplete(std::function<void()> callback);
    Self& OnComplete(std::function<void()> callback);
    Self& OnKill(std::function<void()> callback);

    Self& Pause();
    Self& Play();
    // Back to the start (values included) and playing; the start values read earlier are kept.
    Self& Restart();
    // complete: jump to the end first, which fires OnComplete.
    void Kill(bool complete = false);
    // Jump to the end, fire OnComplete, and be removed. A tween that loops without end ends its current
    // loop.
    void Complete();

protected:
    BasicTween() = default;
    explicit BasicTween(const TweenHandle& handle) : TweenHandle(handle) {}

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

class Tween final : public BasicTween<Tween> {
public:
    Tween() = default;
    // Any handle (a sequence's too) can be used as a plain tween handle.
    Tween(const TweenHandle& other) : BasicTween(other) {}
};

extern template class BasicTween<Tween>;

}  // namespace Engine
