#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Engine {

// The haptic patterns a game can ask for, as phones offer them.
enum class HapticPreset : std::uint8_t {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
};
inline constexpr int kHapticPresetCount = 7;

// One buzz of a pattern: motor strengths (0..1, the low and the high frequency motor), how long, and the
// pause before it.
struct HapticPulse {
    float low = 0.f;
    float high = 0.f;
    std::uint16_t milliseconds = 0;
    std::uint16_t pauseBefore = 0;
};

// The presets as rumble patterns on the first device that can rumble: a game controller's motors, or a
// haptic device's rumble. Without one (headless, or no such device) each pattern is a debug-level log line
// "haptics: <Preset>". Patterns of several pulses are played out by Update, once a frame; a new pattern
// replaces one still playing.
class Haptics {
public:
    static constexpr int kMaxPulses = 3;
    struct Pattern {
        std::array<HapticPulse, kMaxPulses> pulses{};
        int count = 0;
    };

    static Haptics& Instance();
    static std::string_view Name(HapticPreset preset);
    static const Pattern& PatternOf(HapticPreset preset);

    // Looks for a device that can rumble (needs SDL; the window front-end calls it). Returns whether one was
    // found; either way the patterns are asked for the same way.
    bool OpenDevice();
    void CloseDevice();
    bool HasDevice() const;

    void Play(HapticPreset preset);
    // Plays the pulses that are due; seconds of real time since the last call.
    void Update(double seconds);

    // For the game's tests: what was asked for.
    int PlayedCount() const { return playedCount_; }
    int PlayedCount(HapticPreset preset) const { return playedByPreset_[static_cast<int>(preset)]; }
    // Pulses still waiting in the current pattern.
    int PendingPulses() const { return pattern_ ? pattern_->count - next_ : 0; }
    // Forgets the counts and any pattern under way (the device stays open).
    void Reset();

private:
    Haptics() = default;
    void Rumble(const HapticPulse& pulse);

    struct Device;
    Device* device_ = nullptr;
    const Pattern* pattern_ = nullptr;
    int next_ = 0;
    double untilNext_ = 0.0;
    int playedCount_ = 0;
    std::array<int, kHapticPresetCount> playedByPreset_{};
};

}  // namespace Engine
