#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// A sound held in memory: mono samples at a sample rate. Made once (synthesised or read) and shared by the
// sources that play it; it never changes afterwards, so the mixer's thread reads it without a lock.
class AudioClip {
public:
    // Samples in -1..1. Throws std::invalid_argument for a sample rate that is not positive.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, int frequency,
                                                        std::vector<float> samples);
    // Signed 16-bit PCM, as a sound file holds it.
    static std::shared_ptr<const AudioClip> FromPcm16(std::string name, int frequency,
                                                      std::span<const std::int16_t> samples);

    const std::string& name() const { return name_; }
    // Samples per second.
    int frequency() const { return frequency_; }
    int samples() const { return static_cast<int>(data_.size()); }
    // Seconds.
    float length() const { return static_cast<float>(data_.size()) / static_cast<float>(frequency_); }
    std::span<const float> Data() const { return data_; }

private:
    AudioClip(std::string name, int frequency, std::vector<float> samples);

    std::string name_;
    int frequency_;
    std::vector<float> data_;
};

}  // namespace Engine
