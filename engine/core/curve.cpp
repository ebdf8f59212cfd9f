/*
 * Finds the pair of keys around t and blends their values and tangents; outside the keys the end
 * values hold.
 */
#include "engine/core/curve.h"

#include <algorithm>

namespace eng {

float Curve::evaluate(float t) const {
    if (keys_.empty()) return t;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // First key later than t. The returns above rule out both ends, so it - 1 exists and dt is
    // positive for sorted keys.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const CurveKey& k) { return x < k.time; });
    const CurveKey& b = *it;
    const CurveKey& a = *(it - 1);
    const float dt = b.time - a.time;
    const float u = (t - a.time) / dt;
    // Cubic Hermite between the two keys.
    const float u2 = u * u, u3 = u2 * u;
    const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace eng
