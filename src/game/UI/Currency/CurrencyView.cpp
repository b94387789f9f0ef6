/*
 * Shows an amount in a text field, either at once or through a coroutine that rewrites the digits
 * once a frame. A count takes its start from the number it can parse out of the label, so the text
 * itself is the record of how far a count has come. Starting a count stops the one before it, and
 * the textAnimation handle ties together the start, the stop and the routine's own end.
 */
#include "UI/Currency/CurrencyView.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/CloneMap.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vorplex {

namespace {

// Null when there is neither a current Runtime nor a current scheduler, so callers have to check.
Engine::RoutineScheduler* Scheduler() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    return runtime ? &runtime->Routines() : Engine::RoutineScheduler::Current();
}

// The number a label shows, "+120" included (the result windows show rewards that way).
std::optional<std::uint64_t> ShownNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::uint64_t value = 0;
    // Parsing stops at the first character that is not a digit: "120 gems" reads as 120 and
    // "1,200" as 1. Text without leading digits, or a number too big for 64 bits, gives no value.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end == text.data()) return std::nullopt;
    return value;
}

}  // namespace

// The handle is left out because it names the original's routine, which the copy could otherwise
// stop.
CurrencyView::CurrencyView(const CurrencyView& other)
    : Engine::Component(other),
      textField(other.textField),
      image(other.image),
      animationTime(other.animationTime) {}

void CurrencyView::SetText(const std::string& text) {
    if (Engine::Text* t = textField.Get()) t->text = text;
}

void CurrencyView::SetText(std::uint64_t amount) {
    Write(amount);
}

void CurrencyView::Write(std::uint64_t amount) {
    Engine::Text* t = textField.Get();
    if (!t) return;
    // Into the label's own storage: a count rewrites it every frame.
    char digits[24];
    // The largest 64-bit number has 20 digits, so 24 characters are enough and the conversion
    // cannot run out of room.
    const auto result = std::to_chars(digits, digits + sizeof digits, amount);
    t->text.assign(digits, result.ptr);
}

void CurrencyView::SetText(std::uint64_t value, float duration, std::function<void()> onComplete) {
    // Two routines would otherwise write the same label in turn. Without a scheduler no count
    // starts and onComplete is not called.
    StopTextAnimation();
    if (Engine::RoutineScheduler* s = Scheduler())
        textAnimation = s->Start(TextAnimation(value, duration, std::move(onComplete)), this);
}

void CurrencyView::StopTextAnimation() {
    if (textAnimation) {
        if (Engine::RoutineScheduler* s = Scheduler()) s->Stop(textAnimation);
    }
    textAnimation = {};
}

bool CurrencyView::IsCounting() const {
    Engine::RoutineScheduler* s = Scheduler();
    return textAnimation && s && s->IsRunning(textAnimation);
}

bool CurrencyView::IsTextShown() const {
    const Engine::Text* t = textField.Get();
    return t && t->isActiveAndEnabled();
}

Engine::Routine CurrencyView::TextAnimation(std::uint64_t value, float duration,
                                            std::function<void()> onComplete) {
    const Engine::Text* t = textField.Get();
    // Nothing to count from: the count holds the target for its time, so callers wait as long as ever.
    const std::uint64_t start = (t ? ShownNumber(t->text) : std::nullopt).value_or(value);
    if (duration <= 0.f) duration = std::max(animationTime, 0.f);
    const double from = static_cast<double>(start);
    // Taken in doubles because a count may fall: 100 to 40 gives a span of -60, where unsigned
    // subtraction would wrap.
    const double span = static_cast<double>(value) - from;
    float elapsed = 0.f;
    while (elapsed <= duration) {
        if (!IsTextShown()) {
            Write(value);
            break;
        }
        elapsed += Engine::Time::DeltaTime();
        // Multiplied before dividing: exact quarters and halves stay exact, so rounding sees them.
        const double share = duration > 0.f ? span * std::min(elapsed, duration) / duration : span;
        // Counting from 10 to 20 over one second, 0.25 s gives 12.5, written as 12, and 0.75 s
        // gives 17.5, written as 18.
        Write(RoundHalfToEven(from + share));
        co_await Engine::NextFrame{};
    }
    // Cleared before the callback, which may start a new count whose handle must survive.
    textAnimation = {};
    if (onComplete) onComplete();
}

std::uint64_t CurrencyView::RoundHalfToEven(double value) {
    // Written as a negation so that NaN also ends up as 0.
    if (!(value > 0.0)) return 0;
    double whole = std::floor(value);
    const double rest = value - whole;
    // 2.5 stays at 2 because 2 is even, while 3.5 goes up to 4.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return static_cast<std::uint64_t>(whole);
}

void CurrencyView::SetIcon(const std::string& sprite) {
    if (Engine::Image* i = image.Get()) i->sprite = sprite;
}

void CurrencyView::ShowIcon() {
    if (Engine::Image* i = image.Get()) i->SetEnabled(true);
}

void CurrencyView::HideIcon() {
    if (Engine::Image* i = image.Get()) i->SetEnabled(false);
}

void CurrencyView::OnDestroy() {
    // The routine works through this view's members and must not outlive it.
    StopTextAnimation();
}

void CurrencyView::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(textField);
    map.Remap(image);
}

}  // namespace Vorplex
