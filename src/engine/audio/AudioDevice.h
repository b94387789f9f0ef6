#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class AudioMixer;

// The system's sound output through SDL: SDL's audio thread pulls the mixer's sum as the device needs it.
// The driver is SDL's choice, or the one SDL_AUDIODRIVER names (e.g. "dummy" where there is no sound
// card, "disk" to write what is heard to a file).
class AudioDevice {
public:
    // None, with the reason in `error`, when no device can be opened; the game then plays on without.
    static std::unique_ptr<AudioDevice> Open(AudioMixer& mixer, int bufferFrames, std::string* error);
    // Stops the audio thread before anything it reads goes.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    const std::string& DriverName() const { return driver_; }

private:
    AudioDevice() = default;
    std::uint32_t id_ = 0;
    std::string driver_;
};

}  // namespace Engine
