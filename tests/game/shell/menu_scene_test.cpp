// The main menu's character scene and the start-up overlay in the real game
// scene: the timeline of the menu animations, the overlay's tap, and the
// single instance of each (a copy destroys its own object).
#include <gtest/gtest.h>

#include "engine/anim/skeleton_animation.h"
#include "game/shell/anim_mainmenu.h"
#include "game/shell/hidden_starter_panel.h"
#include "tests/game/core/ui_game_scene.h"

namespace {

const char* const kOverlay = "HiddenStarterPanel/panelStarter";

struct Moment {
    double at;  // seconds after the menu's first frame
    const char* animation;  // empty: still the authored one
};

}  // namespace

TEST(AnimMainmenu, HitThenImpactThenLoopingStunByOnePointTwoOneSecondsAndNeverFly) {
    GameScene s;
    AnimMainmenu& menu = *AnimMainmenu::_instance;
    eng::SkeletonAnimation& hero = *menu.PlayerMenu;
    EXPECT_EQ(&hero.gameObject(), &s.at("Canvas/PanelMainmenu/Backdrop/Hero/Character"));
    const std::string before = hero.current(0);

    // Frames of 10 ms. Each wait may end up to a frame late, so every moment
    // stands a few frames clear of its switch (at 0.51, 0.76 and 1.21 s).
    const Moment kTimeline[] = {{0.49, ""},
                                {0.56, "2. Hit by PLAY BUTTON"},
                                {0.74, "2. Hit by PLAY BUTTON"},
                                {0.81, "4. Impact wall"},
                                {1.19, "4. Impact wall"},
                                {1.26, "5. Stun (loop)"},
                                {4.0, "5. Stun (loop)"}};
    double t = 0;
    for (const Moment& m : kTimeline) {
        while (t < m.at - 1e-9) {
            s.clock.advance(0.01);
            s.world.runFrame(0.01);
            t += 0.01;
            ASSERT_NE(hero.current(0), menu.Fly) << "at " << t << " s";
        }
        SCOPED_TRACE(m.at);
        EXPECT_EQ(hero.current(0), *m.animation ? std::string(m.animation) : before);
    }
    EXPECT_FALSE(hero.isComplete(0)) << "the stun loops on, 2.7 s into a 1 s animation";
    EXPECT_EQ(before, "Idle 1");
}

TEST(MenuSingletons, ASecondMenuSceneOrOverlayDestroysItsOwnObject) {
    GameScene s;
    s.frames(1);
    AnimMainmenu* menu = AnimMainmenu::_instance.get();
    HiddenStarterPanel* overlay = HiddenStarterPanel::instance.get();
    ASSERT_TRUE(menu && overlay);
    EXPECT_TRUE(s.at("HiddenStarterPanel").persistent()) << "the overlay outlives scene loads";

    eng::GameObject* heroCopy = s.world.instantiate(s.at("Canvas/PanelMainmenu/Backdrop/Hero"), &s.at("Canvas").transform());
    eng::GameObject* overlayCopy = s.world.instantiate(s.at("HiddenStarterPanel"));
    eng::Ref<eng::GameObject> heroRef(heroCopy), overlayRef(overlayCopy);
    s.frames(2);
    EXPECT_FALSE(heroRef);
    EXPECT_FALSE(overlayRef);
    EXPECT_EQ(AnimMainmenu::_instance.get(), menu);
    EXPECT_EQ(HiddenStarterPanel::instance.get(), overlay);
    EXPECT_TRUE(s.shown(kOverlay)) << "the first overlay is untouched";
}

TEST(HiddenStarterPanel, TapToStartHidesTheOverlayAndLeavesTheMenuUp) {
    GameScene s;
    s.frames(1);
    ASSERT_TRUE(s.shown(kOverlay));
    s.tap(std::string(kOverlay) + "/BtnStart");
    EXPECT_FALSE(s.shown(kOverlay));
    EXPECT_TRUE(s.shown("HiddenStarterPanel")) << "only the overlay goes; its holder stays";
    EXPECT_TRUE(s.shown("Canvas/PanelMainmenu/PanelMain1"));
}
