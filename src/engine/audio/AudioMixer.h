#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Engine {

class AudioClip;

// One sound being played; 0 is none. An id whose sound has ended (and whose slot may be reused) refers to
// nothing: asking about it says "not playing", changing it does nothing.
using VoiceId = std::uint64_t;

struct VoiceParams {
    float volume = 1.f;
    // Playback speed: 2 is an octave up and half as long.
    float pitch = 1.f;
    // Where in the clip to begin, in seconds.
    double startSeconds = 0.0;
    bool loop = false;
    // Voices of one owner (an audio source) can be stopped together.
    std::uint32_t owner = 0;
};

struct VoiceInfo {
    const AudioClip* clip = nullptr;
    std::uint32_t owner = 0;
    float volume = 1.f;
    float pitch = 1.f;
    // Position in the clip.
    double seconds = 0.0;
};

// Sums the playing sounds into one mono stream of float samples at its sample rate. A fixed set of voices,
// so neither the game's calls nor the mixing thread allocate: a sound started while every voice is busy
// takes the voice of the oldest sound. Clips of another sample rate or pitch are resampled linearly;
// starts in the middle of a clip and stops fade over a few milliseconds so nothing clicks, and the sum is
// softly limited so many loud sounds at once do not wrap around.
//
// The game's thread starts, changes and stops voices; the device's thread calls Mix. Both take the one
// lock for the short time they touch the voices.
class AudioMixer {
public:
    static constexpr int kMaxVoices = 32;

    explicit AudioMixer(int sampleRate = 48000);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int sampleRate() const { return sampleRate_; }
    float masterVolume() const;
    void SetMasterVolume(float volume);

    // None for no clip or an empty one.
    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params);
    void Stop(VoiceId voice);
    void StopOwner(std::uint32_t owner);
    void StopAll();
    void SetVolume(VoiceId voice, float volume);
    void SetPitch(VoiceId voice, float pitch);
    // False once stopped (while its fade runs out) or ended.
    bool IsPlaying(VoiceId voice) const;
    // Seconds into the clip; 0 for a voice that is not playing.
    double Position(VoiceId voice) const;
    void Seek(VoiceId voice, double seconds);
    int PlayingCount() const;
    // The playing voices in the order they were started; `out` is cleared first.
    void PlayingVoices(std::vector<VoiceInfo>& out) const;

    // The next `frames` samples of the sum, written over `out`.
    void Mix(float* out, int frames);
    // Moves every voice on by `frames` samples without producing them: what plays where there is no device.
    void Skip(int frames);
    // Lets go of the clips of voices that have ended; the game's thread, once a frame.
    void ReleaseFinished();
    // Samples produced by Mix so far: whether a device is pulling.
    std::uint64_t MixedFrames() const { return mixedFrames_.load(std::memory_order_relaxed); }

    // A fresh owner number for an audio source.
    static std::uint32_t NewOwner();

private:
    struct Voice {
        const float* data = nullptr;
        int length = 0;
        int frequency = 1;
        // Clip samples per output sample at pitch 1.
        double rate = 1.0;
        double position = 0.0;
        float pitch = 1.f;
        float volume = 1.f;
        // The gain of the last sample mixed; volume changes glide from it over one block.
        float gain = 0.f;
        int fadeIn = 0;
        int fadeOut = 0;
        bool stopping = false;
        bool loop = false;
        bool active = false;
        std::uint32_t owner = 0;
        std::uint32_t generation = 0;
        std::uint64_t order = 0;
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void BeginStop(Voice& v);
    int ChooseSlot() const;
    // Moves `v` on by `frames` samples, mixing into `out` when there is one.
    void Render(Voice& v, float* out, int frames);

    const int sampleRate_;
    const int fadeFrames_;
    float masterVolume_ = 1.f;
    std::uint64_t nextOrder_ = 1;
    std::atomic<std::uint64_t> mixedFrames_{0};
    mutable std::mutex mutex_;
    std::array<Voice, kMaxVoices> voices_{};
    // The game thread's hold on each voice's clip, so a clip outlives the voices reading it.
    std::array<std::shared_ptr<const AudioClip>, kMaxVoices> clips_{};
};

}  // namespace Engine
