/*
 * Turns a plan into input script text: header lines first, then a line whenever the held move
 * changes and one for each tap.
 */
#include "tools/solver/plan.h"

#include <sstream>

namespace solver {

namespace {
const char* keyOf(Decision move) { return move == kHoldLeft ? "left" : "right"; }
}  // namespace

std::string toScript(const Plan& plan, int every, const std::vector<std::string>& header) {
    std::ostringstream out;
    for (const std::string& h : header) out << "# " << h << "\n";
    Decision held = kHoldNothing;
    for (size_t i = 0; i < plan.size(); ++i) {
        const int64_t frame = static_cast<int64_t>(i) * every;
        const Decision move = moveOf(plan[i]);
        if (move != held) {
            // The old key goes up before the new one goes down. With every = 4, left changing to
            // right at decision 2 writes "8 up left", then "8 down right".
            if (held != kHoldNothing) out << frame << " up " << keyOf(held) << "\n";
            if (move != kHoldNothing) out << frame << " down " << keyOf(move) << "\n";
            held = move;
        }
        if (plan[i] & kTapJump) out << frame << " tap up\n";
        if (plan[i] & kTapDown) out << frame << " tap down\n";
    }
    return out.str();
}

}  // namespace solver
