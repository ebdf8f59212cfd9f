#pragma once
// The one seeded generator every random draw comes from, so a headless run
// with a seed repeats exactly. Ranges are computed here, not by the standard
// distributions, whose results differ between library versions.
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 1) : seed_(seed), gen_(seed) {}
    /// The run's seed: the sequence starts again from it.
    void seed(uint64_t s) {
        seed_ = s;
        gen_.seed(s);
    }
    uint64_t runSeed() const { return seed_; }
    /// Starts sequence `stream` of the run's seed (the same run seed and stream
    /// always give the same draws, whatever was drawn before).
    void reseed(uint64_t stream) { gen_.seed(mix(seed_ ^ mix(stream + 1))); }
    /// [0, 1).
    double next01() { return static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740992.0); }
    /// Whole number in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
        return static_cast<int>(min + static_cast<int64_t>(gen_() % span));
    }
    /// Number in [min, max].
    float range(float min, float max) { return static_cast<float>(min + (max - min) * next01()); }
    /// [0, 1].
    float value() { return static_cast<float>(next01()); }

private:
    // splitmix64's finaliser: nearby seeds and streams give unrelated sequences.
    static uint64_t mix(uint64_t z) {
        z += 0x9e3779b97f4a7c15ULL;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    uint64_t seed_;
    std::mt19937_64 gen_;
};

}  // namespace eng
