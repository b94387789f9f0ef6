/*
 * Owns the mixer and the optional device, and keeps sounds advancing when no device pulls samples.
 * The constructor makes the system current and hooks EndFrame to the runtime; once a device is
 * open, EndFrame stops skipping and just releases ended clips.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/Runtime.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {
AudioSystem* current = nullptr;
}

AudioSystem::AudioSystem(const AudioSettings& settings)
    : mixer_(std::make_unique<AudioMixer>(settings.sampleRate)), bufferFrames_(settings.bufferFrames) {
    if (settings.openDevice) OpenDevice();
    current = this;
    if (Runtime* runtime = Runtime::Current()) {
        runtime_ = runtime;
        frameToken_ = runtime->OnEndOfFrame.Subscribe([this] { EndFrame(Time::UnscaledDeltaTime()); });
    }
}

AudioSystem::~AudioSystem() {
    // The stored pointer is used only while that runtime is still current, since it may have been
    // destroyed before this system.
    if (runtime_ && Runtime::Current() == runtime_) runtime_->OnEndOfFrame.Unsubscribe(frameToken_);
    if (current == this) current = nullptr;
    // The device's thread reads the mixer: it stops first.
    device_.reset();
    mixer_.reset();
}

void AudioSystem::OpenDevice() {
    if (device_ || triedDevice_) return;
    // Set before the attempt, so a failed open is not tried again.
    triedDevice_ = true;
    std::string error;
    device_ = AudioDevice::Open(*mixer_, bufferFrames_, &error);
    if (device_)
        Log::Info("Audio: playing through SDL's " + device_->DriverName() + " driver");
    else
        Log::Warning("no audio device (" + error + "); playing on without sound");
}

AudioSystem* AudioSystem::Current() {
    return current;
}

std::string AudioSystem::DeviceName() const {
    return device_ ? device_->DriverName() : "none";
}

void AudioSystem::EndFrame(float seconds) {
    if (!device_ && seconds > 0.f) {
        // The fraction carries over: 0.01671 s at 48000 Hz is 802.08 samples, so 802 are skipped
        // and 0.08 waits for the next frame.
        owed_ += static_cast<double>(seconds) * mixer_->sampleRate();
        const int frames = static_cast<int>(owed_);
        owed_ -= frames;
        mixer_->Skip(frames);
    }
    mixer_->ReleaseFinished();
}

}  // namespace Engine
