/*
 * Mixes many playing clips into one mono float stream. Play puts a clip into a voice slot and
 * returns an id, through which later calls find the voice again. Mix, called from the audio
 * thread, renders each active voice into the buffer and limits the sum; Skip moves the voices on
 * by the same time without producing sound. One mutex guards the voices, and a stopped voice stays
 * active until its short fade has run out.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace Engine {
namespace {

// Slower than this a voice would hold its slot for minutes.
constexpr float kMinPitch = 0.01f;
// The sum passes unchanged up to here and bends smoothly towards 1 above it.
constexpr float kLimiterKnee = 0.8f;

// Scales what lies above the knee into the remaining 0.2 with tanh, whose slope at zero is 1, so
// there is no kink at 0.8. An input of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.95.
float Limit(float x) {
    const float a = std::abs(x);
    if (a <= kLimiterKnee) return x;
    const float room = 1.f - kLimiterKnee;
    return std::copysign(kLimiterKnee + room * std::tanh((a - kLimiterKnee) / room), x);
}

// The low 16 bits of a voice id hold the slot plus one, the bits above them the slot's generation:
// slot 4 in generation 3 gives 3 * 65536 + 5 = 196613.
constexpr int kSlotBits = 16;

}  // namespace

// A fade lasts 1/200 of a second, 240 frames at 48000. It is at least one frame because Render
// divides by it.
AudioMixer::AudioMixer(int sampleRate)
    : sampleRate_(sampleRate > 0 ? sampleRate : 48000), fadeFrames_(std::max(1, sampleRate_ / 200)) {}

AudioMixer::~AudioMixer() = default;

std::uint32_t AudioMixer::NewOwner() {
    static std::atomic<std::uint32_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

float AudioMixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return masterVolume_;
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    masterVolume_ = std::max(0.f, volume);
}

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    return const_cast<Voice*>(static_cast<const AudioMixer*>(this)->Find(id));
}

// The caller must hold the mutex. Id 0 decodes to slot -1 and finds nothing, and neither does an
// id whose slot has since been given to another sound, as the generation differs.
const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    const auto slot = static_cast<std::int64_t>(id & ((1u << kSlotBits) - 1)) - 1;
    if (slot < 0 || slot >= kMaxVoices) return nullptr;
    const Voice& v = voices_[static_cast<std::size_t>(slot)];
    if (!v.active || v.generation != static_cast<std::uint32_t>(id >> kSlotBits)) return nullptr;
    return &v;
}

// Takes the first free slot. With none free it picks a voice to replace, which is then cut off
// without a fade.
int AudioMixer::ChooseSlot() const {
    int best = -1;
    for (int i = 0; i < kMaxVoices; ++i) {
        const Voice& v = voices_[static_cast<std::size_t>(i)];
        if (!v.active) return i;
        if (best < 0) {
            best = i;
            continue;
        }
        const Voice& b = voices_[static_cast<std::size_t>(best)];
        // A voice already fading out goes first, then the oldest.
        if (v.stopping != b.stopping ? v.stopping : v.order < b.order) best = i;
    }
    return best;
}

VoiceId AudioMixer::Play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) {
    if (!clip || clip->samples() == 0) return 0;
    std::lock_guard lock(mutex_);
    const int slot = ChooseSlot();
    Voice& v = voices_[static_cast<std::size_t>(slot)];
    // The generation outlives the reset of the slot, so ids handed out for its earlier sounds stop
    // matching.
    const std::uint32_t generation = v.generation + 1;
    v = Voice{};
    v.generation = generation;
    v.data = clip->Data().data();
    v.length = clip->samples();
    v.frequency = clip->frequency();
    // Clip samples per output frame at pitch 1: a 44100 clip in a 48000 mix advances by 0.91875.
    v.rate = static_cast<double>(clip->frequency()) / static_cast<double>(sampleRate_);
    v.position = std::clamp(params.startSeconds * clip->frequency(), 0.0, static_cast<double>(v.length));
    v.pitch = std::max(params.pitch, kMinPitch);
    v.volume = std::max(params.volume, 0.f);
    v.gain = v.volume;
    // Starting midway would jump from silence to a loud sample, so only then does the voice fade
    // in.
    v.fadeIn = v.position > 0.0 ? fadeFrames_ : 0;
    v.loop = params.loop;
    v.owner = params.owner;
    v.order = nextOrder_++;
    v.active = true;
    // The voice reads through a raw pointer; this reference keeps the samples alive for it.
    clips_[static_cast<std::size_t>(slot)] = clip;
    return (static_cast<VoiceId>(generation) << kSlotBits) | static_cast<VoiceId>(slot + 1);
}

void AudioMixer::BeginStop(Voice& v) {
    if (v.stopping) return;
    v.stopping = true;
    // A second stop returns above, so it cannot restart a fade that is under way.
    v.fadeOut = fadeFrames_;
}

void AudioMixer::Stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) BeginStop(*v);
}

void AudioMixer::StopOwner(std::uint32_t owner) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.active && v.owner == owner) BeginStop(v);
}

void AudioMixer::StopAll() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.active) BeginStop(v);
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->volume = std::max(volume, 0.f);
}

void AudioMixer::SetPitch(VoiceId voice, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->pitch = std::max(pitch, kMinPitch);
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(voice);
    return v && !v->stopping;
}

double AudioMixer::Position(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(voice);
    return v && !v->stopping ? v->position / v->frequency : 0.0;
}

void AudioMixer::Seek(VoiceId voice, double seconds) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(voice);
    if (!v || v->stopping) return;
    v->position = std::clamp(seconds * v->frequency, 0.0, static_cast<double>(v->length));
    // The jump to another place in the clip is covered by a new fade-in.
    v->fadeIn = fadeFrames_;
}

int AudioMixer::PlayingCount() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const Voice& v : voices_)
        if (v.active && !v.stopping) ++n;
    return n;
}

void AudioMixer::PlayingVoices(std::vector<VoiceInfo>& out) const {
    out.clear();
    std::array<std::pair<std::uint64_t, VoiceInfo>, kMaxVoices> found;
    std::size_t n = 0;
    {
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < voices_.size(); ++i) {
            const Voice& v = voices_[i];
            if (!v.active || v.stopping) continue;
            found[n++] = {v.order,
                          VoiceInfo{clips_[i].get(), v.owner, v.volume, v.pitch, v.position / v.frequency}};
        }
    }
    // Slots are reused in no set order, so the start order is restored here. Sorting and growing
    // the output happen after the lock is released, which keeps the audio thread's wait short.
    std::sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(n),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < n; ++i) out.push_back(found[i].second);
}

// Needs the mutex held, frames above zero and a clip that is not empty; Mix and Play see to that.
void AudioMixer::Render(Voice& v, float* out, int frames) {
    const double step = v.rate * static_cast<double>(v.pitch);
    const float* data = v.data;
    const int length = v.length;
    // A volume change glides over the block instead of stepping.
    float gain = v.gain;
    const float gainStep = (v.volume - v.gain) / static_cast<float>(frames);
    const float fade = static_cast<float>(fadeFrames_);
    for (int i = 0; i < frames; ++i) {
        if (v.position >= length) {
            if (!v.loop) {
                v.active = false;
                break;
            }
            // The overshoot is kept, so a loop stays in time: position 100.5 in a clip of 100 goes
            // on at 0.5.
            v.position = std::fmod(v.position, static_cast<double>(length));
        }
        gain += gainStep;
        float envelope = 1.f;
        // Counts down from fadeFrames_, so the first frame is silent and the level then climbs in
        // even steps to full.
        if (v.fadeIn > 0) envelope = 1.f - static_cast<float>(v.fadeIn--) / fade;
        if (v.stopping) {
            if (v.fadeOut <= 0) {
                v.active = false;
                break;
            }
            // Runs from full level down to one step above silence; the frame after that ends the
            // voice.
            envelope *= static_cast<float>(v.fadeOut--) / fade;
        }
        if (out) {
            const int k = static_cast<int>(v.position);
            const float t = static_cast<float>(v.position - k);
            const float a = data[k];
            // Position 2.25 mixes three quarters of sample 2 with one quarter of sample 3. After
            // the last sample the neighbour is the first one in a loop, otherwise silence.
            const float b = k + 1 < length ? data[k + 1] : (v.loop ? data[0] : 0.f);
            out[i] += (a + (b - a) * t) * gain * envelope;
        }
        v.position += step;
    }
    // Lands on the exact target, so rounding in the steps does not build up from block to block.
    v.gain = v.volume;
}

void AudioMixer::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::fill(out, out + frames, 0.f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.active) Render(v, out, frames);
    // Limiting comes after the master volume, so it acts on the level that is really sent out.
    for (int i = 0; i < frames; ++i) out[i] = Limit(out[i] * masterVolume_);
    mixedFrames_.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

void AudioMixer::Skip(int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (!v.active) continue;
        // Without a device nobody hears the fade: a stopped voice is over at once.
        if (v.stopping) {
            v.active = false;
            continue;
        }
        // Advances the whole block in one step, at the same rate as Render does frame by frame.
        v.position += v.rate * static_cast<double>(v.pitch) * frames;
        v.fadeIn = std::max(0, v.fadeIn - frames);
        v.gain = v.volume;
        if (v.position < v.length) continue;
        if (v.loop)
            v.position = std::fmod(v.position, static_cast<double>(v.length));
        else
            v.active = false;
    }
}

// Render and Skip only mark a voice inactive. Dropping the clip, which may free its samples, is
// left to the caller of this method.
void AudioMixer::ReleaseFinished() {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (!voices_[i].active && clips_[i]) clips_[i].reset();
}

}  // namespace Engine
