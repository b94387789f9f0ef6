/*
 * Turns a preset into timed rumble calls to SDL. Play() counts the request and, with a device
 * open, picks the preset's pattern and starts its first pulse at once; Update() then counts down
 * to each later pulse and hands it to Rumble(). Without a device a request is counted and logged
 * but nothing is scheduled. The tables of patterns, names and log lines are indexed by the
 * preset's value, so their order must follow the enum.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace Engine {
namespace {

using Pattern = Haptics::Pattern;

// Short and light for a tap, longer and stronger for a crash; the results are little rhythms.
const std::array<Pattern, kHapticPresetCount>& Patterns() {
    // A new preset needs its entry here as well: an array with too few initialisers still
    // compiles, and the missing pattern would have a count of 0 and play nothing.
    static const std::array<Pattern, kHapticPresetCount> patterns = {{
        {{{{0.f, 0.35f, 15, 0}}}, 1},                                           // Selection
        {{{{0.3f, 0.5f, 40, 0}, {0.6f, 0.8f, 60, 60}}}, 2},                     // Success
        {{{{0.5f, 0.5f, 50, 0}, {0.5f, 0.5f, 50, 80}}}, 2},                     // Warning
        {{{{0.7f, 0.7f, 50, 0}, {0.7f, 0.7f, 50, 50}, {0.9f, 0.9f, 80, 50}}}, 3},  // Failure
        {{{{0.2f, 0.4f, 25, 0}}}, 1},                                           // LightImpact
        {{{{0.45f, 0.6f, 40, 0}}}, 1},                                          // MediumImpact
        {{{{0.9f, 0.8f, 60, 0}}}, 1},                                           // HeavyImpact
    }};
    return patterns;
}

constexpr std::array<std::string_view, kHapticPresetCount> kNames = {
    "Selection", "Success", "Warning", "Failure", "LightImpact", "MediumImpact", "HeavyImpact"};
// Whole lines, so asking for a pattern without a device builds no text.
constexpr std::array<std::string_view, kHapticPresetCount> kLogLines = {
    "haptics: Selection",   "haptics: Success",      "haptics: Warning",    "haptics: Failure",
    "haptics: LightImpact", "haptics: MediumImpact", "haptics: HeavyImpact"};

// The clamp comes before the cast because converting a float outside the integer's range is
// undefined. 0.35 becomes 22937.
Uint16 Strength(float v) {
    return static_cast<Uint16>(std::clamp(v, 0.f, 1.f) * 65535.f);
}

}  // namespace

// At most one of the two is set, as haptic devices are tried only when no controller was found.
struct Haptics::Device {
    SDL_GameController* controller = nullptr;
    SDL_Haptic* haptic = nullptr;
};

Haptics& Haptics::Instance() {
    static Haptics haptics;
    return haptics;
}

std::string_view Haptics::Name(HapticPreset preset) {
    return kNames[static_cast<std::size_t>(preset)];
}

const Haptics::Pattern& Haptics::PatternOf(HapticPreset preset) {
    return Patterns()[static_cast<std::size_t>(preset)];
}

bool Haptics::OpenDevice() {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) {
        Log::Debug(std::string("haptics: no rumble (") + SDL_GetError() + ")");
        return false;
    }
    Device found;
    for (int i = 0; i < SDL_NumJoysticks() && !found.controller; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c && SDL_GameControllerHasRumble(c))
            found.controller = c;
        else if (c)
            SDL_GameControllerClose(c);
    }
    for (int i = 0; i < SDL_NumHaptics() && !found.controller && !found.haptic; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
            found.haptic = h;
        else if (h)
            SDL_HapticClose(h);
    }
    if (!found.controller && !found.haptic) {
        // Balances the SDL_InitSubSystem above, which SDL counts; CloseDevice() does so only when
        // a device was kept.
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
        Log::Debug("haptics: no device that can rumble; patterns are logged");
        return false;
    }
    device_ = new Device(found);
    Log::Info(std::string("haptics: rumble on ") +
              (found.controller ? SDL_GameControllerName(found.controller) : SDL_HapticName(SDL_HapticIndex(found.haptic))));
    return true;
}

void Haptics::CloseDevice() {
    if (!device_) return;
    if (device_->controller) SDL_GameControllerClose(device_->controller);
    if (device_->haptic) SDL_HapticClose(device_->haptic);
    delete device_;
    device_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

bool Haptics::HasDevice() const {
    return device_ != nullptr;
}

void Haptics::Play(HapticPreset preset) {
    ++playedCount_;
    ++playedByPreset_[static_cast<std::size_t>(preset)];
    if (!device_) {
        Log::Debug(kLogLines[static_cast<std::size_t>(preset)]);
        return;
    }
    // The pointer stays valid because the pattern table is static. Overwriting it drops the pulses
    // still waiting in an earlier pattern.
    pattern_ = &PatternOf(preset);
    next_ = 0;
    untilNext_ = 0.0;
    // A step of zero sends the first pulse now rather than on the next frame; the pauseBefore of a
    // first pulse is not read.
    Update(0.0);
}

// The gap to the next pulse is added to untilNext_, not assigned, so a late frame does not push
// back the rest. Failure waits 50 + 50 ms after its first pulse: a call with 0.112 s leaves
// -0.012, starts the second pulse and sets 0.088 until the third. After a long stall the loop can
// start several pulses in one call.
void Haptics::Update(double seconds) {
    if (!pattern_) return;
    untilNext_ -= seconds;
    while (next_ < pattern_->count && untilNext_ <= 0.0) {
        const HapticPulse& pulse = pattern_->pulses[static_cast<std::size_t>(next_)];
        Rumble(pulse);
        ++next_;
        if (next_ < pattern_->count) {
            const HapticPulse& following = pattern_->pulses[static_cast<std::size_t>(next_)];
            untilNext_ += (pulse.milliseconds + following.pauseBefore) / 1000.0;
        }
    }
    // Cleared once the last pulse has started, not when it ends: its length was handed to SDL with
    // it.
    if (next_ >= pattern_->count) pattern_ = nullptr;
}

// A haptic device's simple rumble takes a single strength, so the stronger of the two motor values
// is used there.
void Haptics::Rumble(const HapticPulse& pulse) {
    if (!device_) return;
    if (device_->controller)
        SDL_GameControllerRumble(device_->controller, Strength(pulse.low), Strength(pulse.high), pulse.milliseconds);
    else if (device_->haptic)
        SDL_HapticRumblePlay(device_->haptic, std::max(pulse.low, pulse.high), pulse.milliseconds);
}

void Haptics::Reset() {
    pattern_ = nullptr;
    next_ = 0;
    untilNext_ = 0.0;
    playedCount_ = 0;
    playedByPreset_.fill(0);
}

}  // namespace Engine
