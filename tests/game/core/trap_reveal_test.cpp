// A trap that passes for ground shows what it is when it kills.
#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "game/core/map.h"
#include "game/elements/trap_reveal.h"
#include "tests/game/core/ui_game_scene.h"

namespace {

// Drops the player onto traps coloured like ground and checks what the level shows around the
// kill. One test runs two levels and follows a trap from plain look to risen spikes to finished
// flash. The other ends the attempt first and expects the same contact to reveal nothing. Both
// find their pieces by path under the current map.
struct Case {
    int level;
    const char* piece;  // the ground-coloured trap of that level
    eng::Vec2 top;      // the middle of its top, world units
};

// Throws on a wrong path, so a renamed piece fails with its name instead of through a null
// pointer.
eng::GameObject& inLevel(const GameScene& s, const std::string& path) {
    eng::Transform* t = s.play().CurrentMap->transform().find(path);
    if (!t) throw std::runtime_error("no " + path + " in the level");
    return t->gameObject();
}

}  // namespace

TEST(TrapReveal, AGroundColouredTrapShowsItsSpikesAndFlashesWhenItKills) {
    for (const Case c : {Case{1, "TrapGround_37_2", {29.5f, -2.5f}}, Case{7, "TrapGround_14_12", {6.5f, 7.5f}}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        GameScene s;
        s.enterLevel(c.level);
        eng::GameObject& trap = inLevel(s, c.piece);
        TrapReveal* reveal = trap.getComponent<TrapReveal>();
        ASSERT_NE(reveal, nullptr);
        EXPECT_EQ(trap.transform().childCount(), 0) << "it looks like ground until it kills";

        // Starts 0.3 above the top, so -2.5 becomes -2.2 in level 1, and the fall makes the
        // contact.
        s.player()->transform().setPosition({c.top.x, c.top.y + 0.3f, 0});
        s.seconds(0.3);
        ASSERT_FALSE(s.play()._isStart) << "landing on it kills";
        EXPECT_TRUE(reveal->Revealed);
        eng::GameObject* spikes = &inLevel(s, std::string(c.piece) + "/RevealedSpikes");
        EXPECT_NEAR(spikes->transform().position().y, c.top.y + 0.5f, 1e-3) << "risen out of its top";
        EXPECT_FLOAT_EQ(spikes->getComponent<eng::SpriteRenderer>()->size.x, 3) << "along the whole strip";
        s.seconds(0.5);
        // The lookup throws if the flash object is gone, so it must still exist, merely inactive.
        EXPECT_FALSE(inLevel(s, std::string(c.piece) + "/RevealFlash").activeSelf())
            << "the flash is over";
    }
}

TEST(TrapReveal, ATrapTouchedOnceTheAttemptIsOverStaysHidden) {
    GameScene s;
    s.enterLevel(1);
    s.player()->Lose();  // dead first, then it falls onto the trap
    s.player()->transform().setPosition({29.5f, -2.2f, 0});
    s.seconds(0.3);
    EXPECT_FALSE(inLevel(s, "TrapGround_37_2").getComponent<TrapReveal>()->Revealed);
}
