#pragma once
// What the solver tries: a plan is one decision every few frames, each holding
// left, right or nothing and maybe tapping jump or down at its first frame. A
// plan is written out as the level's input script.
#include <cstdint>
#include <string>
#include <vector>

namespace solver {

/// One decision, a byte: the move held (bits 0-1), a jump tap (bit 2), a down tap (bit 3).
using Decision = uint8_t;
constexpr Decision kHoldNothing = 0, kHoldLeft = 1, kHoldRight = 2, kMoveBits = 3, kTapJump = 4, kTapDown = 8;

inline Decision moveOf(Decision d) { return d & kMoveBits; }

using Plan = std::vector<Decision>;

/// The input script of `plan`, decision i starting on level frame i * every;
/// `header` lines become comments at the top.
std::string toScript(const Plan& plan, int every, const std::vector<std::string>& header = {});

}  // namespace solver
