// The player's bullets against enemies and bosses, useless bullets, rammed
// health notes, the win when a boss's health runs out, and a revive keeping
// the super boss where it was.
#include <gtest/gtest.h>

#include "engine/anim/animation_system.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "tests/game/core/core_fixture.h"
#include "tests/game/enemies/enemy_fixture.h"

using test::EnemyWorld;

namespace {

// A boss level of `hp`: the shipped bar and notes, the rule Killboss.
void bossLevel(EnemyWorld& w, int hp, bool useless) {
    w.map->Type = TypeMap::Killboss;
    w.map->HPBoss = hp;
    w.map->Bulletuseless = useless;
    eng::GameObject* bar = w.world.instantiate(*w.templ("BossHealthBar"), &w.level->transform());
    w.map->GroupHealthBar = bar;
    w.map->HealthBarBoss = &bar->transform().find("HealthBarBoss")->gameObject();
    w.map->NoteHealthBar = w.templ("HealthNote");
}

// A bullet fired from `at` toward +x, as the player's gun fires it.
eng::Ref<eng::GameObject> shoot(EnemyWorld& w, eng::Vec2 at) {
    eng::GameObject* b = w.world.instantiate(*w.templ("PlayerBullet"), {at.x, at.y, 0}, 0.0f, nullptr);
    b->getComponent<eng::Body>()->addImpulse({10, 0});
    w.world.destroy(b, 0.5f);
    return b;
}

}  // namespace

TEST(Bullet, DestroysEnemiesTakesBossHealthAndDoesNothingOnAUselessMap) {
    struct Case {
        const char* templ;
        bool useless;
        bool enemySurvives;
        int hpAfter;
    };
    for (const Case c : {Case{"EnemyBasic", false, false, 3}, Case{"EnemyFly", false, false, 3},
                         Case{"EnemyBoss", false, true, 2}, Case{"EnemySuperBoss", false, true, 2},
                         Case{"EnemyBoss", true, true, 3}, Case{"EnemyBasic", true, true, 3}}) {
        SCOPED_TRACE(std::string(c.templ) + (c.useless ? " on a Bulletuseless map" : ""));
        EnemyWorld w;
        w.ground(-10, 10);
        bossLevel(w, 3, c.useless);
        eng::Ref<Enemy> e = w.enemy(c.templ, {3, 0.05f}, [](Enemy& x) { x.conQuaidungyen = true; });
        w.seconds(0.3);
        ASSERT_EQ(w.map->healthBoss.size(), 3u);
        eng::Ref<eng::GameObject> bullet = shoot(w, {0, 0.5f});
        w.seconds(0.4);
        EXPECT_FALSE(bullet) << "the bullet is spent on the enemy";
        EXPECT_EQ(static_cast<bool>(e), c.enemySurvives);
        if (e) { EXPECT_EQ(e->HP, c.hpAfter); }
        EXPECT_EQ(w.map->HPBoss, c.hpAfter);
        EXPECT_EQ(w.map->healthBoss.size(), static_cast<size_t>(c.hpAfter));
    }
}

TEST(Bullet, PassesThroughTriggersThatAreNoEnemy) {
    EnemyWorld w;
    w.ground(-10, 10);
    w.box("Coinish", {1, 0}, {1.5f, 2}, "Coin", true);
    eng::Ref<eng::GameObject> bullet = shoot(w, {0, 0.5f});
    w.seconds(0.3);
    ASSERT_TRUE(bullet);
    EXPECT_GT(bullet->transform().position().x, 2);
}

TEST(BossFight, BulletsEmptyTheBarAndWinButOnAUselessMapOnlyRammedNotesCount) {
    {
        EnemyWorld w;
        w.ground(-10, 10);
        bossLevel(w, 2, false);
        w.enemy("EnemyBoss", {3, 0.05f}, [](Enemy& x) { x.conQuaidungyen = true; });
        w.seconds(0.3);
        shoot(w, {0, 0.5f});
        w.seconds(0.4);
        EXPECT_TRUE(w.gameplay->_isStart);
        shoot(w, {0, 0.5f});
        w.seconds(0.4);
        EXPECT_FALSE(w.gameplay->_isStart) << "the boss's last health point wins";
        EXPECT_EQ(w.world.time().timeScale(), 0);
    }
    // Bullets are useless here; the player rams the notes of the bar from below.
    EnemyWorld w({-1.5f, 2.55f});
    w.box("Ledge", {-3, 1.5f}, {3, 2.5f});
    bossLevel(w, 2, true);
    eng::Ref<Enemy> boss = w.enemy("EnemyBoss", {6, -6}, [](Enemy& x) { x.conQuaidungyen = true; });
    w.ground(4, 8, -6);
    w.seconds(0.3);
    shoot(w, {3, -5.5f});
    w.seconds(0.4);
    EXPECT_EQ(w.map->HPBoss, 2);
    EXPECT_EQ(boss->HP, 2);
    // The bar's notes sit 4.1 up, at x about -1.8 and 1.8 (no camera moves the
    // bar here); a jump from the ledge under one reaches it.
    for (int ram = 1; ram <= 2; ++ram) {
        if (ram == 2) w.player()->transform().setPosition({1.5f, 2.55f, 0});
        w.seconds(0.3);
        w.press(eng::Key::Up);
        w.release(eng::Key::Up);
        for (int i = 0; i < 90 && w.map->HPBoss > 2 - ram; ++i) w.frames(1);
        EXPECT_EQ(w.map->HPBoss, 2 - ram);
        EXPECT_EQ(boss->HP, 2 - ram) << "the first enemy found is the boss";
        w.seconds(1);
    }
    EXPECT_FALSE(w.gameplay->_isStart);
    EXPECT_EQ(w.world.time().timeScale(), 0) << "won";
}

class BossRevive : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        world.addSystem(std::make_unique<eng::AnimationSystem>(world));
        eng::registerSpriteAssets(world);
    }
};

TEST_F(BossRevive, TheRevivedLevelPutsTheSuperBossWhereItWas) {
    eng::Loader loader(world);
    auto bossTemplate = loader.loadTemplate("EnemySuperBoss");
    auto level = levelTemplate("Level", [&](eng::GameObject& root, Map& m) {
        m.Type = TypeMap::Killboss;
        m.HPBoss = 3;
        auto ground = world.createDetached("Ground", true);
        ground->transform().setLocalPosition({0, -1, 0});
        ground->addComponent<eng::BoxCollider>()->setSize({60, 2});
        world.adoptDetached(root.transform(), std::move(ground));
        auto boss = world.cloneDetached(bossTemplate->root(), true);
        boss->transform().setLocalPosition({5, 0.05f, 0});
        world.adoptDetached(root.transform(), std::move(boss));
    });
    play(level);
    seconds(2);
    Enemy* boss = nullptr;
    for (Enemy* e : world.findAll<Enemy>()) boss = e;
    ASSERT_NE(boss, nullptr);
    const float x = boss->transform().position().x;
    EXPECT_GT(x, 7.5f) << "it walked";
    gameplay->DelayRevive();
    seconds(0.65);  // the new level is in and the boss put back; it walks on from there
    std::vector<Enemy*> now = world.findAll<Enemy>();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NE(now[0], boss);
    EXPECT_NEAR(now[0]->transform().position().x, x, 0.15f) << "a revive keeps the super boss's place";
    EXPECT_EQ(now[0]->HP, 3) << "with its full health";
}
