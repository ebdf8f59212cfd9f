/*
 * Gives tests a skeleton as JSON or already parsed, and a world whose skeletons report events and
 * completions into one shared journal. A test makes a skeleton, starts animations on it, steps
 * time with frames() and compares what take() returns. Entries stand in the order the handlers
 * were called, across every skeleton made in that world.
 */
#pragma once
// A small skeleton with known timings, and a world that advances it in
// frames of 1/8 s (exact in binary, so key times are met exactly).
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animation_system.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_data.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"

namespace test {

// "A" states no duration, so it lasts until its last key at 1 s, which is 8 frames.
inline nlohmann::json tinySkeletonJson() {
    return nlohmann::json::parse(R"({
      "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1}],
      "slots": [{"name": "box", "bone": "arm", "attachment": "box"}],
      "attachments": {"box": {"box": {"shape": "rect", "width": 2, "height": 1}}},
      "animations": {
        "A": {"events": [{"time": 0, "name": "a0"}, {"time": 0.25, "name": "a1"}, {"time": 1, "name": "a_end"}]},
        "B": {"duration": 0.5, "events": [{"time": 0, "name": "b0"}]},
        "Loop": {"duration": 0.5, "events": [{"time": 0, "name": "l0"}, {"time": 0.25, "name": "l1"}]}
      }
    })");
}

inline std::shared_ptr<const eng::SkeletonData> tinySkeleton() {
    return eng::parseSkeleton(tinySkeletonJson(), "tiny", {});
}

struct AnimWorld {
    static constexpr double kFrame = 0.125;
    // Members are initialised in this order, and each of the next two needs the one before it.
    eng::VirtualClock clock;
    eng::World world{clock};
    eng::AnimationSystem* system = world.addSystem(std::make_unique<eng::AnimationSystem>(world));
    std::vector<std::string> journal;  // event names and "done:ANIMATION"

    // The handlers capture this, so the AnimWorld must stay where it is while its skeletons live.
    eng::SkeletonAnimation* make(std::shared_ptr<const eng::SkeletonData> data, const std::string& name = "hero") {
        auto* a = world.createObject(name)->addComponent<eng::SkeletonAnimation>();
        a->setSkeleton(std::move(data));
        a->addEventHandler([this](eng::SkeletonAnimation&, const eng::AnimationEvent& e) { journal.push_back(e.name); });
        a->addCompleteHandler(
            [this](eng::SkeletonAnimation&, const eng::AnimationComplete& c) { journal.push_back("done:" + c.animation); });
        return a;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(kFrame);
    }
    std::vector<std::string> take() { return std::exchange(journal, {}); }
};

using Lines = std::vector<std::string>;

}  // namespace test
