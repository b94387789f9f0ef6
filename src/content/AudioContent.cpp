/*
 * Reads the sound settings, computes the game's sound effects sample by sample and wires both into
 * a sound manager. Each recipe makes a Sketch, adds tones and filtered noise to it and ends with
 * Finish, which turns the samples into a clip. SynthesizeSounds files the clips under their cues,
 * and BuildSoundManager joins such a bank with the loaded SoundData. The bank, the settings and
 * the manager's table are all indexed by the value of SoundCue, so they must stay in step with it.
 */
#include "AudioContent.h"

#include "JsonReading.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>

#include "Models/SoundEffect.h"
#include "Services/SoundManager/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"

namespace Content {

using nlohmann::json;
using Vorplex::SoundCue;

// --- sounds.json ----------------------------------------------------------------------------------------

std::optional<SoundData> LoadSoundData(const std::string& assetsDir, std::string* error) {
    // Takes the folder, not the file. As the catch writes through error, the pointer must be
    // valid.
    const std::string path = assetsDir + "/sounds.json";
    auto file = Json::ReadFile(path, error);
    if (!file) return std::nullopt;
    SoundData data;
    try {
        const json& j = *file;
        data.sfxVolume = Json::Number(j, "sfxVolume", 0.f, 1.f);
        const json& cues = j.at("cues");
        if (!cues.is_object()) throw std::runtime_error("cues must be an object");
        // Marks the cues the file names, so that the loop after this one can report a cue that was
        // left out. Together the two loops demand exactly the known cues: an unknown name throws
        // here, a missing one there.
        std::array<bool, Vorplex::kSoundCueCount> seen{};
        for (const auto& [name, c] : cues.items()) {
            const auto cue = Vorplex::SoundCueFromName(name);
            if (!cue) throw std::runtime_error("cues: no cue is called \"" + name + "\"");
            SoundCueData& d = data.cues[static_cast<std::size_t>(*cue)];
            seen[static_cast<std::size_t>(*cue)] = true;
            d.volume = Json::Number(c, "volume", 0.f, 1.f);
            const std::string play = c.at("play").get<std::string>();
            const auto how = Vorplex::SoundCuePlayFromName(play);
            if (!how)
                throw std::runtime_error(name + ": play must be InOrder, Random, Restart or RestartRandom");
            d.play = *how;
            d.randomizePitch = c.value("randomizePitch", false);
            d.randomizeTime = c.value("randomizeTime", false);
            if (c.contains("pitchOffset")) {
                d.pitchOffset = Json::ToVector2(c.at("pitchOffset"));
                // Only the downward part has an upper limit: [0.1, 2] passes, [1, 0] throws. A cue
                // without the key keeps the default offset.
                if (d.pitchOffset.x < 0.f || d.pitchOffset.y < 0.f || d.pitchOffset.x >= 1.f)
                    throw std::runtime_error(
                        name + ": pitchOffset must be [down, up], down below 1, both 0 or more");
            }
        }
        for (std::size_t i = 0; i < seen.size(); ++i)
            if (!seen[i])
                throw std::runtime_error(std::string("cues: ") +
                                         Vorplex::SoundCueName(static_cast<SoundCue>(i)) + " is missing");
    } catch (const std::exception& e) {
        *error = path + ": " + e.what();
        return std::nullopt;
    }
    return data;
}

// --- The synthesiser ------------------------------------------------------------------------------------

namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

// The same noise every start-up, and none of the run's random draws spent on it.
class Noise {
public:
    // The shifts and exclusive-ors in Next turn zero into zero forever, so a zero seed is
    // replaced; from any other state zero is never reached.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    // -1..1.
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The 32-bit state divided by 2^31 lies between 0 and 2, and taking 1 away centres it on
        // zero: a state of 2^31 gives 0.
        return static_cast<float>(state_) / 2147483648.f - 1.f;
    }
    // 0..1.
    float Unit() { return 0.5f * (Next() + 1.f); }

private:
    std::uint32_t state_;
};

// Falls from 1 to about 0.37 after tau seconds. The zero before the start matters: a layer's first
// sample is rounded down, so its t can be slightly negative, and exp would then give more than 1.
float Decay(float t, float tau) {
    return t < 0.f ? 0.f : std::exp(-t / tau);
}

// Rises over `attack` seconds, then decays with `tau`.
float Pluck(float t, float attack, float tau) {
    if (t < 0.f) return 0.f;
    // With an attack of 0.002 and a tau of 0.09 the level is 0.5 at 0.001 s, 1 at 0.002 s and
    // about 0.37 at 0.092 s. Starting from zero keeps the onset from clicking.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

// A state-variable filter: low and band pass of a signal, its cutoff free to move sample by sample.
class Filter {
public:
    explicit Filter(float rate) : rate_(rate) {}
    // `damping` 2 is gentle, towards 0 it rings.
    void Step(float in, float cutoff, float damping) {
        // Capping the cutoff at a sixth of the rate keeps f at 2 sin(pi / 6) = 1 or less; larger
        // steps can make this kind of filter blow up. At 48000 samples a second the cap is 8000
        // Hz.
        const float f = 2.f * std::sin(std::numbers::pi_v<float> * std::min(cutoff, rate_ / 6.f) / rate_);
        // The order counts: low moves by the old band, high is taken from the new low, and band
        // then moves by that high. Each call advances the filter by one sample, so it must be
        // called once for each.
        low_ += f * band_;
        const float high = in - low_ - damping * band_;
        band_ += f * high;
        high_ = high;
    }
    float Low() const { return low_; }
    float Band() const { return band_; }
    float High() const { return high_; }

private:
    float rate_;
    float low_ = 0.f, band_ = 0.f, high_ = 0.f;
};

// One clip being made: seconds of silence that the recipes add their layers to.
class Sketch {
    static constexpr float kWhole = 1e6f;

public:
    Sketch(float seconds, int rate)
        : rate_(rate), samples_(static_cast<std::size_t>(seconds * static_cast<float>(rate)), 0.f) {}

    int Rate() const { return rate_; }
    std::size_t Size() const { return samples_.size(); }
    float TimeOf(std::size_t i) const { return static_cast<float>(i) / static_cast<float>(rate_); }

    // A tone from `start` on (for `duration` seconds at most), its frequency (Hz) and level following
    // `frequency(t)` and `level(t)` (t from the tone's start), its shape `wave(phase)` over one turn of 2 pi.
    template <typename Frequency, typename Level, typename Wave>
    void Tone(float start, Frequency frequency, Level level, Wave wave, float duration = kWhole) {
        // The phase is summed up from sample to sample instead of computed as frequency times t,
        // which would jump when the frequency moves. It starts at 0, where a sine is 0 too.
        float phase = 0.f;
        for (std::size_t i = FirstAt(start), end = EndOf(start, duration); i < end; ++i) {
            const float t = TimeOf(i) - start;
            samples_[i] += wave(phase) * level(t);
            // At 44100 samples a second, 441 Hz moves the phase by a hundredth of a turn, so the
            // wave repeats every 100 samples.
            phase += kTwoPi * frequency(t) / static_cast<float>(rate_);
            // Keeps the phase small, where a float is precise. One subtraction is enough while the
            // frequency stays below the sample rate, and the wave must repeat every 2 pi for the
            // wrap to go unheard.
            if (phase > kTwoPi) phase -= kTwoPi;
        }
    }
    template <typename Frequency, typename Level>
    void Sine(float start, Frequency frequency, Level level) {
        Tone(start, frequency, level, [](float p) { return std::sin(p); });
    }

    // Noise from `start` (for `duration` seconds at most), through `shape(filter, noise sample, t)`, which
    // returns the sample to add.
    template <typename Shape>
    void Noisy(float start, std::uint32_t seed, Shape shape, float duration = kWhole) {
        // Each layer has its own noise and filter, so its sound depends on its seed and rate alone
        // and not on the layers added before it.
        Noise noise(seed);
        Filter filter(static_cast<float>(rate_));
        for (std::size_t i = FirstAt(start), end = EndOf(start, duration); i < end; ++i)
            samples_[i] += shape(filter, noise.Next(), TimeOf(i) - start);
    }

    // Scaled so the loudest sample is `peak`, with the last milliseconds faded so no clip ends on a click.
    std::shared_ptr<const Engine::AudioClip> Finish(const std::string& name, float peak) {
        // A hundredth of a second, or the whole clip if that is shorter. The very last sample is
        // multiplied by 0. The fade comes before the search for the loudest sample, so that the
        // peak is still met exactly afterwards.
        const std::size_t fade = std::min(samples_.size(), static_cast<std::size_t>(rate_ / 100));
        for (std::size_t i = 0; i < fade; ++i)
            samples_[samples_.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        float loudest = 0.f;
        for (float s : samples_) loudest = std::max(loudest, std::abs(s));
        // A silent clip stays as it is; scaling it would divide by zero.
        if (loudest > 0.f)
            for (float& s : samples_) s *= peak / loudest;
        // The samples are moved out, so the sketch is empty after this and Finish has to be the
        // last call.
        return Engine::AudioClip::FromSamples(name, rate_, std::move(samples_));
    }

private:
    std::size_t FirstAt(float start) const {
        // A negative start becomes 0 before the cast, as converting a negative float to an
        // unsigned type is undefined. A start past the end gives the size, and the layer's loop
        // then does nothing.
        return std::min(samples_.size(),
                        static_cast<std::size_t>(std::max(0.f, start) * static_cast<float>(rate_)));
    }
    std::size_t EndOf(float start, float duration) const {
        // The 60 second cap keeps the "whole clip" default small enough to convert; it also means
        // that no layer lasts longer than that.
        return std::min(
            samples_.size(),
            FirstAt(start) + static_cast<std::size_t>(std::min(duration, 60.f) * static_cast<float>(rate_)));
    }

    int rate_;
    std::vector<float> samples_;
};

// Twelve semitones double the frequency; 3 give a factor of about 1.19 and -2 about 0.89.
float Semitones(float n) {
    return std::pow(2.f, n / 12.f);
}

// A round tone with a little of its third and fifth harmonics: between a flute and a soft square.
float Round(float p) {
    return std::sin(p) + 0.11f * std::sin(3.f * p) + 0.04f * std::sin(5.f * p);
}

// A body part meeting the ground: a short low drop in pitch over a muffled knock.
std::shared_ptr<const Engine::AudioClip> Thud(int rate, int variant) {
    const float base = std::array{95.f, 80.f, 118.f}[static_cast<std::size_t>(variant % 3)];
    Sketch s(0.32f, rate);
    // The pitch starts at 2.3 times the base and settles on it, so variant 0 drops from 218.5 Hz
    // towards 95 Hz. The next layer adds a quieter octave above.
    s.Sine(
        0.f, [base](float t) { return base * (1.f + 1.3f * Decay(t, 0.025f)); },
        [](float t) { return Pluck(t, 0.002f, 0.09f); });
    s.Sine(
        0.f, [base](float t) { return 2.f * base * (1.f + Decay(t, 0.02f)); },
        [](float t) { return 0.2f * Pluck(t, 0.002f, 0.05f); });
    s.Noisy(0.f, 11u + static_cast<std::uint32_t>(variant), [](Filter& f, float n, float t) {
        f.Step(n, 400.f + 1400.f * Decay(t, 0.02f), 1.4f);
        return 0.9f * f.Low() * Decay(t, 0.014f);
    });
    return s.Finish("GroundHit" + std::to_string(variant), 0.9f);
}

// A leg's spring: a bouncing rise in pitch that wobbles out, over a soft thump.
std::shared_ptr<const Engine::AudioClip> Boing(int rate, int variant) {
    const float base = variant % 2 ? 250.f : 210.f;
    Sketch s(0.55f, rate);
    s.Tone(
        0.f,
        [base](float t) {
            // The pitch climbs from 0.75 to 1.35 times the base, while a 13 Hz wobble of up to 13
            // percent dies away around it.
            const float rise = 0.75f + 0.6f * (1.f - Decay(t, 0.09f));
            return base * rise * (1.f + 0.13f * std::sin(kTwoPi * 13.f * t) * Decay(t, 0.3f));
        },
        [](float t) { return Pluck(t, 0.004f, 0.15f); },
        [](float p) { return std::sin(p) + 0.3f * std::sin(2.f * p); });
    s.Sine(
        0.f, [](float t) { return 70.f * (1.f + 0.8f * Decay(t, 0.02f)); },
        [](float t) { return 0.6f * Pluck(t, 0.002f, 0.04f); });
    return s.Finish("LegSlam" + std::to_string(variant), 0.9f);
}

// Up into the air: a quick rising chirp.
std::shared_ptr<const Engine::AudioClip> Hop(int rate) {
    Sketch s(0.22f, rate);
    // Climbs from 300 Hz towards 1200 Hz and has covered about 63 percent of the way after 0.07 s.
    s.Tone(
        0.f, [](float t) { return 300.f + 900.f * (1.f - Decay(t, 0.07f)); },
        [](float t) { return Pluck(t, 0.005f, 0.06f); }, Round);
    return s.Finish("Jump", 0.8f);
}

// The launch: air rushing past, rising and falling in brightness.
std::shared_ptr<const Engine::AudioClip> Whoosh(int rate) {
    const float length = 0.9f;
    Sketch s(length, rate);
    s.Noisy(0.f, 23u, [length](Filter& f, float n, float t) {
        // Half a sine over the clip, squared below: the cutoff goes from 300 Hz to 2600 Hz in the
        // middle and back.
        const float sweep = std::sin(std::numbers::pi_v<float> * std::min(1.f, t / length));
        f.Step(n, 300.f + 2300.f * sweep * sweep, 0.7f);
        const float rise = std::min(1.f, t / 0.12f);
        // The two halves meet at 1 when t is 0.12, so the level has no step there.
        const float level = t < 0.12f ? rise * rise : Decay(t - 0.12f, 0.25f);
        return f.Band() * level;
    });
    s.Sine(
        0.f, [](float t) { return 90.f - 30.f * std::min(1.f, t / 0.5f); },
        [](float t) { return 0.12f * Pluck(t, 0.05f, 0.2f); });
    return s.Finish("Launch", 0.85f);
}

// The head shot off: a cork's pop, a sharp click and a falling "thoop".
std::shared_ptr<const Engine::AudioClip> Pop(int rate) {
    Sketch s(0.14f, rate);
    s.Sine(
        0.f, [](float t) { return 180.f + 700.f * Decay(t, 0.012f); },
        [](float t) { return Pluck(t, 0.001f, 0.035f); });
    s.Sine(
        0.f, [](float t) { return 900.f + 500.f * std::min(1.f, t / 0.03f); },
        [](float t) { return 0.25f * Pluck(t, 0.001f, 0.02f); });
    // High-passed noise that is gone after a few milliseconds supplies the click over the two
    // gliding tones.
    s.Noisy(0.f, 31u, [](Filter& f, float n, float t) {
        f.Step(n, 2500.f, 1.f);
        return 0.6f * f.High() * Pluck(t, 0.0003f, 0.003f);
    });
    return s.Finish("HeadShot", 0.9f);
}

// The head's end: a deep boom whose rumble darkens as it fades, with a few bits flying.
std::shared_ptr<const Engine::AudioClip> Boom(int rate) {
    Sketch s(1.3f, rate);
    s.Noisy(0.f, 41u, [](Filter& f, float n, float t) {
        // The cutoff sinks from 2650 Hz towards 150 Hz, which takes the brightness out of the
        // rumble before its level is gone.
        f.Step(n, 150.f + 2500.f * Decay(t, 0.25f), 1.2f);
        return 2.5f * f.Low() * Pluck(t, 0.004f, 0.35f);
    });
    s.Sine(
        0.f, [](float t) { return 35.f + 25.f * Decay(t, 0.15f); },
        [](float t) { return 0.7f * Pluck(t, 0.006f, 0.3f); });
    // This generator only picks times and loudness. Its draws are separate statements, so their
    // order is fixed, and the bits land between 0.05 and 0.5 s in the same places each time.
    Noise when(43u);
    for (int k = 0; k < 8; ++k) {
        const float at = 0.05f + 0.45f * when.Unit();
        const float loud = 0.2f + 0.3f * when.Unit();
        s.Noisy(
            at, 44u + static_cast<std::uint32_t>(k),
            [loud](Filter& f, float n, float t) {
                f.Step(n, 1800.f, 1.f);
                return loud * f.Band() * Decay(t, 0.006f);
            },
            0.05f);
    }
    return s.Finish("Explosion", 0.95f);
}

// Fireworks: a soft burst, then sparkling crackles thinning out.
std::shared_ptr<const Engine::AudioClip> Crackle(int rate, int variant) {
    const float length = 1.4f;
    Sketch s(length, rate);
    s.Noisy(0.f, 51u + static_cast<std::uint32_t>(variant), [](Filter& f, float n, float t) {
        f.Step(n, 600.f, 1.4f);
        return 0.8f * f.Low() * Pluck(t, 0.003f, 0.08f);
    });
    s.Sine(
        0.f, [](float) { return 80.f; }, [](float t) { return 0.3f * Pluck(t, 0.003f, 0.1f); });
    Noise when(61u + static_cast<std::uint32_t>(variant) * 7u);
    for (int k = 0; k < 60; ++k) {
        // The power pulls the draws towards the start, so the crackles thin out: a draw of 0.5
        // lands near 0.53 s instead of 0.725 s. The latest possible time is 1.3 s, just inside the
        // clip.
        const float at = 0.15f + 1.15f * std::pow(when.Unit(), 1.6f);
        const float loud = (0.3f + 0.7f * when.Unit()) * (1.f - 0.5f * at / length);
        const float tau = 0.001f + 0.0015f * when.Unit();
        // The seeds run from 70 to 129 for variant 0 and from 170 to 229 for variant 1, so no two
        // crackles share their noise.
        s.Noisy(
            at, 70u + static_cast<std::uint32_t>(k + variant * 100),
            [loud, tau](Filter& f, float n, float t) {
                f.Step(n, 3000.f, 1.f);
                return loud * f.High() * Decay(t, tau);
            },
            8.f * tau);
    }
    return s.Finish("Fireworks" + std::to_string(variant), 0.85f);
}

// A bright two-note ding, like a coin dropping into a jar.
std::shared_ptr<const Engine::AudioClip> Ding(int rate, int variant) {
    const float shift = Semitones(std::array{0.f, 3.f, -2.f}[static_cast<std::size_t>(variant % 3)]);
    Sketch s(0.6f, rate);
    auto bell = [&s](float start, float frequency, float tau) {
        // Each row is a multiple of the frequency, a level and a share of the decay time, so the
        // higher partials are quieter and die sooner.
        const float partials[3][3] = {{1.f, 1.f, 1.f}, {2.f, 0.3f, 0.3f}, {3.f, 0.12f, 0.15f}};
        for (const auto& p : partials)
            s.Sine(
                start, [f = frequency * p[0]](float) { return f; },
                [level = p[1], decay = tau * p[2]](float t) { return level * Pluck(t, 0.001f, decay); });
    };
    bell(0.f, 987.77f * shift, 0.06f);
    // Starts while the first note still rings; the two simply add up, and Finish brings the sum
    // back to the wanted peak.
    bell(0.075f, 1318.51f * shift, 0.22f);
    return s.Finish("Coins" + std::to_string(variant), 0.8f);
}

// A soft click under a finger.
std::shared_ptr<const Engine::AudioClip> Click(int rate) {
    Sketch s(0.06f, rate);
    s.Sine(
        0.f, [](float t) { return 1100.f + 300.f * Decay(t, 0.005f); },
        [](float t) { return 0.5f * Pluck(t, 0.0005f, 0.008f); });
    s.Sine(
        0.f, [](float) { return 300.f; }, [](float t) { return 0.3f * Pluck(t, 0.001f, 0.012f); });
    s.Noisy(0.f, 81u, [](Filter& f, float n, float t) {
        f.Step(n, 3000.f, 1.4f);
        return 0.3f * f.Low() * Decay(t, 0.004f);
    });
    return s.Finish("ButtonTap", 0.6f);
}

// Level complete: C, E, G up to the high C, with the last note ringing under its major third.
std::shared_ptr<const Engine::AudioClip> Jingle(int rate) {
    Sketch s(1.1f, rate);
    const float notes[4] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        s.Tone(
            0.1f * static_cast<float>(i),
            [f = notes[i], last](float t) {
                return f * (last ? 1.f + 0.004f * std::sin(kTwoPi * 5.5f * t) : 1.f);
            },
            [last](float t) { return Pluck(t, 0.005f, last ? 0.35f : 0.12f); }, Round);
    }
    // Begins together with the fourth note, which also starts at 0.3 s.
    s.Tone(
        0.3f, [](float) { return 1318.51f; }, [](float t) { return 0.45f * Pluck(t, 0.01f, 0.3f); }, Round);
    return s.Finish("LevelComplete", 0.85f);
}

// Level failed: three notes stepping down and a last one that sags and wobbles out.
std::shared_ptr<const Engine::AudioClip> Sting(int rate) {
    Sketch s(1.15f, rate);
    // A softened sawtooth: its first six harmonics, each quieter than the last.
    auto brass = [](float p) {
        float v = 0.f;
        for (int n = 1; n <= 6; ++n)
            v += std::sin(static_cast<float>(n) * p) / static_cast<float>(n * n / 2 + 1);
        return v;
    };
    const float notes[3] = {392.f, 369.99f, 349.23f};
    for (int i = 0; i < 3; ++i)
        s.Tone(
            0.2f * static_cast<float>(i), [f = notes[i]](float) { return f; },
            [](float t) {
                // The last factor falls from 1 at 0.17 s to 0 at 0.2 s, where the duration ends
                // the note and the next begins; without it each change would click.
                return std::min(1.f, t / 0.02f) * Decay(t, 0.35f) * (t > 0.17f ? (0.2f - t) / 0.03f : 1.f);
            },
            brass, 0.2f);
    s.Tone(
        0.6f,
        [](float t) {
            // Sags by 6 percent in the first half second, to about 310 Hz, with a 6 Hz wobble on
            // top.
            return 329.63f * (1.f - 0.06f * std::min(1.f, t / 0.5f)) *
                   (1.f + 0.012f * std::sin(kTwoPi * 6.f * t));
        },
        [](float t) { return std::min(1.f, t / 0.02f) * Decay(t, 0.25f); }, brass);
    return s.Finish("LevelFailed", 0.8f);
}

}  // namespace

SoundBank SynthesizeSounds(int rate) {
    SoundBank bank;
    auto add = [&bank](SoundCue cue, std::shared_ptr<const Engine::AudioClip> clip) {
        bank[static_cast<std::size_t>(cue)].push_back(std::move(clip));
    };
    // The variants of a cue are stored in the order they are made. A new cue needs an entry in
    // this function, or its list in the bank stays empty.
    for (int v = 0; v < 3; ++v) add(SoundCue::GroundHit, Thud(rate, v));
    for (int v = 0; v < 2; ++v) add(SoundCue::LegSlam, Boing(rate, v));
    add(SoundCue::Jump, Hop(rate));
    add(SoundCue::Launch, Whoosh(rate));
    add(SoundCue::HeadShot, Pop(rate));
    add(SoundCue::Explosion, Boom(rate));
    for (int v = 0; v < 2; ++v) add(SoundCue::Fireworks, Crackle(rate, v));
    for (int v = 0; v < 3; ++v) add(SoundCue::Coins, Ding(rate, v));
    add(SoundCue::ButtonTap, Click(rate));
    add(SoundCue::LevelComplete, Jingle(rate));
    add(SoundCue::LevelFailed, Sting(rate));
    return bank;
}

const SoundBank& ShippedSounds() {
    // Built on the first call and kept until the program ends, so the synthesis is paid for once
    // and the reference stays valid.
    static const SoundBank bank = SynthesizeSounds();
    return bank;
}

// --- The sound manager's tree ---------------------------------------------------------------------------

void BuildSoundManager(Engine::GameObject& object, const SoundBank& bank, const SoundData& data) {
    auto* manager = object.AddComponent<Vorplex::SoundManager>();
    auto* sfx = object.AddComponent<Engine::AudioSource>();
    sfx->SetVolume(data.sfxVolume);
    manager->sfxAudioSource = sfx;
    // Gives each cue a child object with its own source and effect, so volume and pitch are set
    // for one cue without touching another.
    for (int i = 0; i < Vorplex::kSoundCueCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const SoundCueData& d = data.cues[index];
        Engine::GameObject* child = object.CreateChild(Vorplex::SoundCueName(static_cast<SoundCue>(i)));
        auto* source = child->AddComponent<Engine::AudioSource>();
        source->SetVolume(d.volume);
        auto* effect = child->AddComponent<Vorplex::SoundEffect>();
        effect->sounds = bank[index];
        effect->pitchOffset = d.pitchOffset;
        manager->cues[index] = {effect, d.play, d.randomizePitch, d.randomizeTime};
    }
    // These shortcuts point at the effects the loop has just made, so they can only be set after
    // it.
    manager->levelComplete = manager->cues[static_cast<std::size_t>(SoundCue::LevelComplete)].effect;
    manager->fireworks = manager->cues[static_cast<std::size_t>(SoundCue::Fireworks)].effect;
    manager->coins = manager->cues[static_cast<std::size_t>(SoundCue::Coins)].effect;
}

}  // namespace Content
