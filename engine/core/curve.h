#pragma once
// A 1D curve of key frames with Hermite tangents, evaluated on [0, 1] by tweens.
#include <vector>

namespace eng {

struct CurveKey {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

class Curve {
public:
    /// The straight line from (0, 0) to (1, 1).
    Curve() : keys_{{0, 0, 1, 1}, {1, 1, 1, 1}} {}
    explicit Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {}
    static Curve linear() { return Curve(); }
    static Curve easeInOut() { return Curve({{0, 0, 0, 0}, {1, 1, 0, 0}}); }
    static Curve easeIn() { return Curve({{0, 0, 0, 0}, {1, 1, 2, 2}}); }
    static Curve easeOut() { return Curve({{0, 0, 2, 2}, {1, 1, 0, 0}}); }

    float evaluate(float t) const;
    const std::vector<CurveKey>& keys() const { return keys_; }

private:
    std::vector<CurveKey> keys_;
};

}  // namespace eng
