// The shipped game scene gives releasers and the gun what they instantiate:
// the shelf's enemy templates, the brick-break effect, every skin's bullet.
#include <gtest/gtest.h>

#include "game/enemies/bullet.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_prefabs.h"
#include "game/progress/game_pref.h"
#include "tests/game/core/ui_game_scene.h"

// Starts the shipped scene, runs one frame, and checks that the prefab fields used for releasing
// enemies and firing bullets are filled with the right things. Components are read straight from
// each prefab's root, so nothing has to be spawned.
TEST(ShippedEnemies, TheShelfAndEverySkinsGunHoldWhatTheyRelease) {
    GameScene game;
    game.frames(1);
    EnemyPrefabs* shelf = EnemyPrefabs::_instance.get();
    ASSERT_NE(shelf, nullptr);
    const struct {
        const char* field;
        std::shared_ptr<eng::Prefab> templ;
        EnemyType kind;
    } enemies[] = {{"PrefabsEnemybasic", shelf->PrefabsEnemybasic, EnemyType::Basic},
                   {"PrefabsEnemyImmotal", shelf->PrefabsEnemyImmotal, EnemyType::Immortal}};
    // Kind and tag are both checked, because a field holding the wrong enemy would still pass a
    // test for null.
    for (const auto& e : enemies) {
        SCOPED_TRACE(e.field);
        ASSERT_TRUE(e.templ);
        const Enemy* enemy = e.templ->root().getComponent<Enemy>();
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->Types, e.kind);
        EXPECT_EQ(e.templ->root().tag, "Enemy");
    }
    EXPECT_TRUE(GameplayControl::_instance->EfxGachvo) << "a shell breaking a brick spawns it";
    GamePref* pref = GamePref::_instance.get();
    ASSERT_NE(pref, nullptr);
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(pref->ListPlayer.empty());
    for (const auto& skin : pref->ListPlayer) {
        SCOPED_TRACE(skin->root().name);
        const PlayerControl* player = skin->root().getComponent<PlayerControl>();
        ASSERT_NE(player, nullptr);
        // An ASSERT, since the next line reads through the bullet pointer.
        ASSERT_TRUE(player->bullet);
        EXPECT_NE(player->bullet->root().getComponent<Bullet>(), nullptr);
    }
}
