// The coin rule shows its count while a coin level is played.
#include <gtest/gtest.h>

#include "engine/core/tween.h"
#include "engine/ui/label.h"
#include "game/core/map.h"
#include "tests/game/core/ui_game_scene.h"

namespace {

const char* const kCounter = "Canvas/PanelIngame/CoinCount";

std::string count(const GameScene& s) { return s.at(std::string(kCounter) + "/Count").getComponent<eng::Label>()->text; }

eng::GameObject& inLevel(const GameScene& s, const std::string& name) {
    eng::Transform* t = s.play().CurrentMap->transform().find(name);
    if (!t) throw std::runtime_error("no " + name + " in the level");
    return t->gameObject();
}

// Puts the player on `o` and takes it off again: one overlap.
void touch(GameScene& s, const eng::GameObject& o) {
    const eng::Vec3 p = o.transform().position();
    s.player()->transform().setPosition({p.x, p.y - 0.2f, 0});
    s.frames(3);
    s.player()->transform().setPosition({p.x - 3, p.y, 0});
    s.frames(3);
}

}  // namespace

// Level 3: four coins to take; one of them stays and counts each time it is touched again.
TEST(CoinCount, TheCounterShowsTheCoinsLeftAndBeatsAtEachCount) {
    GameScene s;
    s.enterLevel(3);
    ASSERT_TRUE(s.shown(kCounter)) << "shown from the start of a coin level";
    EXPECT_EQ(count(s), "4 left");
    auto* pulse = s.at(kCounter).getComponent<eng::TweenScale>();

    touch(s, inLevel(s, "HighCoin"));
    EXPECT_EQ(count(s), "3 left");
    EXPECT_TRUE(pulse->enabled()) << "the counter beats when the count changes";

    eng::GameObject& staying = inLevel(s, "StayingCoin");
    auto* beat = staying.getComponent<eng::TweenScale>();
    touch(s, staying);
    EXPECT_EQ(count(s), "2 left");
    EXPECT_TRUE(beat->enabled()) << "the coin that stays shows that it counted";
    s.seconds(0.5);
    EXPECT_FALSE(beat->enabled());
    EXPECT_FLOAT_EQ(staying.transform().localScale().x, 1);
    touch(s, staying);
    EXPECT_EQ(count(s), "1 left") << "a new overlap counts again";
    EXPECT_TRUE(beat->enabled()) << "and beats again";
    EXPECT_GT(staying.transform().localScale().x, 1.1f);

    // Another kind of level, and the way home, hide it.
    s.enterLevel(1);
    EXPECT_FALSE(s.shown(kCounter));
    s.enterLevel(3);
    EXPECT_EQ(count(s), "4 left") << "a fresh attempt counts from the level's own number";
    s.play().BtnHome();
    s.frames(1);
    EXPECT_FALSE(s.at(kCounter).activeSelf());
}
