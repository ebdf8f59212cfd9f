#pragma once
// The timed input script of headless runs: one event a line,
//   FRAME down|up|tap KEY-or-button:PATH
//   FRAME drag X1,Y1 X2,Y2 N
//   # comment
// FRAME counts frames from the script's origin (0 is the first frame).
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/system.h"

namespace eng {

class Input;

struct ScriptLine {
    int64_t frame = 0;
    std::string action;
    std::vector<std::string> args;
    int line = 0;
};

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class InputScript : public System {
public:
    /// An action other subsystems add (e.g. "background SECONDS"): `check` returns an
    /// error text for bad arguments (empty when fine); `run` carries it out.
    struct Action {
        std::function<std::string(const std::vector<std::string>&)> check;
        std::function<void(World&, const ScriptLine&)> run;
    };
    static void addAction(const std::string& name, Action action);

    /// Throws ScriptError "FILE:LINE: problem" for unknown actions, targets or bad numbers.
    static InputScript parse(const std::string& text, const std::string& fileName);
    static InputScript load(const std::string& path);

    InputScript() = default;
    /// Frame numbers count from the frame whose frameCount() is `origin` + 1.
    void setOrigin(int64_t frameCountBefore) { origin_ = frameCountBefore; }
    void bind(Input& input) { input_ = &input; }
    void beginFrame(World& world) override;
    const std::vector<ScriptLine>& lines() const { return lines_; }
    /// The last frame any line names (drags and taps included).
    int64_t lastFrame() const;

private:
    static std::map<std::string, Action>& extraActions();
    std::vector<ScriptLine> lines_;  // sorted by frame, stable
    size_t next_ = 0;
    int64_t origin_ = 0;
    Input* input_ = nullptr;
    struct Drag {
        float x1, y1, x2, y2;
        int64_t start, frames;
    };
    std::vector<Drag> drags_;
    std::vector<std::pair<int64_t, std::string>> pendingUps_;  // taps release next frame
};

}  // namespace eng
