#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace Engine {

class AudioDevice;
class AudioMixer;
class Runtime;

struct AudioSettings {
    // False: the silent device, without asking SDL.
    bool openDevice = false;
    int sampleRate = 48000;
    // Samples per device buffer: about 21 ms at 48 kHz.
    int bufferFrames = 1024;
};

// A run's sound: the mixer and the device it plays on, or none (headless runs, machines without sound, a
// device that will not open). Without a device the sounds still play and end on time, as the frames'
// real time passes; nobody hears them, and the game never fails for the lack of audio.
//
// Constructing one makes it current, as the physics world does: audio sources play through the current
// one. It hooks itself to the end of the current runtime's frames.
class AudioSystem {
public:
    explicit AudioSystem(const AudioSettings& settings = {});
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    static AudioSystem* Current();

    // Opens the system's device, once: sounds playing on the silent device go on through it. Asking a
    // machine without a sound server can take a tenth of a second, so a window opens it after showing
    // its first frame.
    void OpenDevice();

    AudioMixer& Mixer() { return *mixer_; }
    bool HasDevice() const { return device_ != nullptr; }
    // SDL's driver, or "none".
    std::string DeviceName() const;

    // The end of a frame that took `seconds` of real time: without a device the mixer moves on by as
    // much; either way the clips of ended sounds are let go.
    void EndFrame(float seconds);

private:
    std::unique_ptr<AudioMixer> mixer_;
    std::unique_ptr<AudioDevice> device_;
    Runtime* runtime_ = nullptr;
    EventToken frameToken_ = 0;
    // Samples owed to the silent device, below one.
    double owed_ = 0.0;
    int bufferFrames_ = 1024;
    bool triedDevice_ = false;
};

}  // namespace Engine
