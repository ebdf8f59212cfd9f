// A coin that shows its spikes when touched.
#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "game/elements/coin_trap.h"
#include "tests/game/elements/elements_fixture.h"

using test::PlayerWorld;

// Lets the player settle two units left of a coin box, then holds Right until the two meet.
// Contact must swap the renderer's sprite for SpriteGai, and the box's "Trap" tag must end the
// run.
TEST(CoinTrap, TouchedByThePlayerItShowsItsSpikesAndKillsByItsTag) {
    PlayerWorld w({-2, 0.05f});
    w.ground(-10, 10);
    auto* coin = w.box("Coin", {-0.3f, 0.2f}, {0.3f, 0.8f}, "Trap");
    coin->layer = *eng::layers::fromName("Item");
    auto* look = coin->addComponent<eng::SpriteRenderer>();
    look->sprite = w.world.assets().get<eng::Sprite>("coin");
    coin->addComponent<CoinTrap>()->SpriteGai = w.world.assets().get<eng::Sprite>("coin_spiked");
    w.seconds(0.4);
    // Checked before a key is pressed, so a swap at start would fail here.
    EXPECT_EQ(look->sprite->name, "coin");
    w.press(eng::Key::Right);
    w.seconds(0.6);
    EXPECT_EQ(look->sprite->name, "coin_spiked");
    EXPECT_FALSE(w.gameplay->_isStart) << "its tag kills";
}
