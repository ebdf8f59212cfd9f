#pragma once
// A world that can build level files without a game scene, and the checker's
// findings on one: what the rule tests of the core and of every piece share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/skeleton_data.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "game/core/level_check.h"
#include "game/core/level_file.h"

class LevelCheckFixture : public ::testing::Test {
protected:
    eng::VirtualClock clock;
    eng::World world{clock};
    void SetUp() override {
        eng::PhysicsWorld::install(world);
        eng::installRenderer(world, 1280, 720);
        eng::registerSkeletonLoader(world.assets());
        level_file::install(world);
    }
    /// Every finding of the checker on the level `doc`, built as `name`.json, formatted.
    std::vector<std::string> findings(const nlohmann::json& doc, const std::string& name = "Level7") {
        auto level = level_file::buildLevel(world, doc, name, name + ".json");
        std::vector<std::string> out;
        for (auto& v : level_check::checkLevel(*level, name + ".json")) out.push_back(level_check::format(v));
        return out;
    }
};
