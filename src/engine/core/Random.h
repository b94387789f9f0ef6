#pragma once

#include <cstdint>
#include <random>

namespace Engine {

// The one random source of the program: every draw goes through it, so one seed repeats a run.
class Random {
public:
    static void Seed(std::uint64_t seed) { engine().seed(seed); }
    // Uniform integer with min <= r < maxExclusive; min when the range is empty.
    static int Range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        std::uniform_int_distribution<int> d(min, maxExclusive - 1);
        return d(engine());
    }
    // Uniform float with min <= r <= max.
    static float Range(float min, float max) {
        if (max <= min) return min;
        std::uniform_real_distribution<float> d(min, max);
        return d(engine());
    }
    // Uniform in [0, 1].
    static float Value() { return Range(0.f, 1.f); }
    static std::mt19937_64& engine() {
        static std::mt19937_64 e{0x7b1eb07u};
        return e;
    }
};

}  // namespace Engine
