/*
 * Builds immutable clips from float or 16-bit samples; both factories end in FromSamples, which
 * checks the rate.
 */
#include "engine/audio/AudioClip.h"

#include <stdexcept>

namespace Engine {

AudioClip::AudioClip(std::string name, int frequency, std::vector<float> samples)
    : name_(std::move(name)), frequency_(frequency), data_(std::move(samples)) {}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int frequency,
                                                        std::vector<float> samples) {
    // length() divides by the rate, so zero must not get through.
    if (frequency <= 0)
        throw std::invalid_argument("AudioClip " + name + ": the sample rate must be positive");
    return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), frequency, std::move(samples)));
}

std::shared_ptr<const AudioClip> AudioClip::FromPcm16(std::string name, int frequency,
                                                      std::span<const std::int16_t> samples) {
    std::vector<float> data(samples.size());
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    for (std::size_t i = 0; i < samples.size(); ++i) data[i] = static_cast<float>(samples[i]) / 32768.f;
    return FromSamples(std::move(name), frequency, std::move(data));
}

}  // namespace Engine
