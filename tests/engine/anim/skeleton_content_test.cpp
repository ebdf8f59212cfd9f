// The shipped skeletons: they load, their events sit where the game reads
// them, and the character has the size and origin the level rules assume.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "tests/engine/anim/anim_test_util.h"

namespace {

struct Content : ::testing::Test {
    test::AnimWorld w;
    std::shared_ptr<const eng::SkeletonData> load(const std::string& name) {
        return w.world.assets().get<eng::SkeletonData>(name);
    }
};

// The main menu's scene of the character hit by the PLAY button, as its
// component runs it: set "Hit", queue "Fly" 0.6 s later, then "Impact" and "Stun".
class MenuScene : public eng::Component {
    TRAPLINE_COMPONENT(MenuScene)
public:
    // run() uses this unchecked after its first wait, so it has to be set before then.
    eng::SkeletonAnimation* menu = nullptr;
    void start() override { startRoutine(run()); }

private:
    eng::Routine run() {
        co_await eng::wait(0.51f);
        menu->setAnimation(0, "2. Hit by PLAY BUTTON", false);
        // Due 0.6 s after the hit, but the impact is set 0.25 s after it, and setting an animation
        // drops whatever is queued on the track.
        menu->addAnimation(0, "3. Fly (loop)", false, 0.6f);
        co_await eng::wait(0.25f);
        menu->setAnimation(0, "4. Impact wall", false);
        co_await eng::wait(0.45f);
        // Reached after 0.51 + 0.25 + 0.45 = 1.21 s of waits, well inside the 2.5 s the test runs.
        menu->setAnimation(0, "5. Stun (loop)", true);
    }
};
TRAPLINE_REGISTER(MenuScene) {}

}  // namespace

TEST_F(Content, EveryShippedSkeletonLoadsAndPosesEveryAnimationInEverySkin) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(w.world.assets().contentDir / "skeletons")) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        auto data = load(name);
        ++count;
        // Objects are not destroyed between files, so skeletons made earlier keep advancing in the
        // same world.
        auto* a = w.make(data, name);
        // The empty name selects no skin, which leaves the default attachments, so that look is
        // posed as well.
        std::vector<std::string> skins{""};
        for (const auto& s : data->skins) skins.push_back(s.name);
        for (const std::string& skin : skins) {
            ASSERT_TRUE(a->setSkin(skin));
            for (const auto& anim : data->animations) {
                a->setAnimation(0, anim.name, true);
                // Six frames cover 0.75 s; looping lets shorter animations wrap, so poses after
                // the boundary are checked too.
                for (int i = 0; i < 6; ++i) {
                    w.frames(1);
                    const eng::SkeletonPose& p = a->pose();
                    ASSERT_FALSE(p.quads.empty()) << anim.name;
                    EXPECT_TRUE(std::isfinite(p.boundsMin.x) && std::isfinite(p.boundsMax.y)) << anim.name;
                }
            }
        }
    }
    // Without a minimum, an empty skeletons folder would pass, as the loop would check nothing.
    EXPECT_GE(count, 3);
}

TEST_F(Content, EventsSitWhereTheGameListensForThem) {
    struct Case {
        const char* skeleton;
        const char* animation;
        std::vector<std::string> events;  // in time order
        // When false, only the names and their order are checked, not where the last event falls.
        bool lastAtEnd;                   // the last event marks the animation's end
    };
    const Case cases[] = {
        {"player", "Idle 1", {"End_idle"}, true},
        {"player", "Idle 2", {"End_idle"}, true},
        {"player", "Run", {"footstep1", "footstep2"}, false},
        {"player", "Jump", {"End_jump"}, true},
        {"player", "Jump2", {"End_grounded"}, true},
        {"player", "2. Hit by PLAY BUTTON", {}, false},
        {"player", "3. Fly (loop)", {}, false},
        {"player", "4. Impact wall", {}, false},
        {"player", "5. Stun (loop)", {}, false},
        {"cloud", "May_matbua", {}, false},
        {"cloud", "May_Beploxo2", {}, false},
        {"cloud", "May_Huytsao", {}, false},
        {"glass", "animation", {"nut_01", "nut_02", "nut_03", "End_Breaktheglass"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.skeleton) + " / " + c.animation);
        const eng::AnimationData* a = load(c.skeleton)->findAnimation(c.animation);
        ASSERT_NE(a, nullptr);
        std::vector<std::string> names;
        for (const auto& e : a->events) names.push_back(e.name);
        // Comparing whole lists also catches extra events, so an empty list requires that the
        // animation has none.
        EXPECT_EQ(names, c.events);
        if (c.lastAtEnd) {
            EXPECT_FLOAT_EQ(a->events.back().time, a->duration);
        }
        EXPECT_GT(a->duration, 0);
    }
}

TEST_F(Content, ThePlayerStandsOnItsOriginAboutThreeQuartersOfAUnitTall) {
    auto data = load("player");
    // One skin per entry of the sprite catalogue's skin table.
    std::ifstream in(w.world.assets().contentDir / "sprites" / "sprites.json");
    const auto catalogue = nlohmann::json::parse(in);
    // An empty table would make the loop below pass without checking a single skin.
    ASSERT_FALSE(catalogue.at("skins").empty());
    for (const auto& s : catalogue.at("skins")) EXPECT_NE(data->findSkin(s.at("name")), nullptr) << s.at("name");
    for (const auto& skin : data->skins) {
        SCOPED_TRACE(skin.name);
        auto* a = w.make(data, skin.name);
        a->transform().setLocalScale({0.5f, 0.5f, 1});  // the template's scale
        ASSERT_TRUE(a->setSkin(skin.name));
        // No animation has been set and no frame run, so these are the bounds of the setup pose,
        // with the object at the world origin.
        const eng::SkeletonPose& p = a->pose();
        EXPECT_NEAR(p.boundsMin.y, 0.0f, 0.03f);
        const float headTop = p.boundsMax.y;
        // Only this skin has its height pinned, to between 0.72 and 0.78; the others just have to
        // exceed 0.7.
        if (skin.name == "Ink") {
            EXPECT_NEAR(headTop, 0.75f, 0.03f);
        }
        EXPECT_GT(headTop, 0.7f);
        // Every skin but the plain one shows its one accessory.
        EXPECT_EQ(p.quads.size(), skin.name == "Ink" ? 8u : 9u);
    }
}

TEST_F(Content, TheSpringCloudWhistlesFromItsQueuedDelay) {
    // Stood on: squash once, and queue the whistle 0.233 s into the squash.
    auto* cloud = w.make(load("cloud"), "cloud");
    cloud->setAnimation(0, "May_Beploxo2", false);
    cloud->addAnimation(0, "May_Huytsao", true, 0.233f);
    int frame = 0;
    // The cap of 100 ends the loop if the switch never comes, and the count check below then
    // fails.
    while (cloud->current(0) == "May_Beploxo2" && frame < 100) {
        // Steps the world directly because frames() moves 1/8 s at a time, too coarse for this
        // delay: 13 frames of 1/60 s give 0.217 s, still short of 0.233, and 14 give 0.2333.
        w.world.runFrame(1.0 / 60);
        ++frame;
    }
    EXPECT_EQ(frame, 14);  // the first 60 fps frame at or past 0.233 s
    EXPECT_EQ(cloud->current(0), "May_Huytsao");
}

TEST_F(Content, TheMenuCharacterEndsStunnedWithoutEverFlying) {
    auto* menu = w.make(load("player"), "PlayerMenu");
    auto* scene = w.world.createObject("AnimMainmenu")->addComponent<MenuScene>();
    scene->menu = menu;
    std::vector<std::string> seen;
    for (int frame = 0; frame < 150; ++frame) {  // 2.5 s at 60 fps
        w.world.runFrame(1.0 / 60);
        // Records changes only, so the list reads as the sequence of animations. It opens with an
        // empty name because the track has nothing on it until the first wait ends.
        if (seen.empty() || seen.back() != menu->current(0)) seen.push_back(menu->current(0));
    }
    EXPECT_EQ(seen, (test::Lines{"", "2. Hit by PLAY BUTTON", "4. Impact wall", "5. Stun (loop)"}));
}
