#pragma once
// The one seeded generator every random draw comes from, so a headless run
// with a seed repeats exactly. Ranges are computed here, not by the standard
// distributions, whose results differ between library versions.
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }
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
    std::mt19937_64 gen_;
};

}  // namespace eng
