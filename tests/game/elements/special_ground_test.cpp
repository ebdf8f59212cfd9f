// Special ground blocks: the bottom-hit window, each kind's bottom-hit action,
// bumps, spent blocks, the vanishing ground and the switched ground groups.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/core/gameplay_control.h"
#include "game/elements/movement_platform.h"
#include "game/elements/trap_spin.h"
#include "tests/game/elements/elements_fixture.h"

using test::ElementsWorld;

namespace {

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Where the item released by `kind` stands, or none.
const ItemsControl* released(const ElementsWorld& w) {
    // Takes the first item found, which is enough because the callers release a single one. The
    // item box test counts them separately to catch a second release.
    auto all = w.world.findAll<ItemsControl>();
    return all.empty() ? nullptr : all.front();
}

}  // namespace

// Contacts are built by hand and passed straight to onContactBegin, so the height is not left to
// the physics. A hit needs -0.5h - 0.1 <= y < -h/3. For h 0.5 that is from -0.35 up to, but not
// including, -0.1667, so -0.17 counts; for h 2 it runs from -1.1 to -0.6667, so -0.67 counts and
// -0.5 does not.
TEST(SpecialGroundHit, BottomHitWindowForASmallAndATallBlock) {
    // The block stands at the origin, so a contact's local height is exact.
    struct Case {
        float h, y;
        bool hit;
    };
    const Case cases[] = {
        {0.5f, -0.35f, true},    // -0.5h - 0.1: the lowest point that counts
        {0.5f, -0.36f, false},   // below it
        {0.5f, -0.25f, true},    // the bottom face
        {0.5f, -0.5f / 3, false},  // exactly -h/3 is not a hit
        {0.5f, -0.17f, true},    // just below -h/3
        {0.5f, 0.0f, false},     // the side
        {2.0f, -1.1f, true},
        {2.0f, -1.11f, false},
        {2.0f, -2.0f / 3, false},
        {2.0f, -0.67f, true},
        {2.0f, -0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("h " + std::to_string(c.h) + ", y " + std::to_string(c.y));
        // The player stands on its own ground at x 20, so the block at the origin gets no real
        // contact besides the one made below.
        ElementsWorld w({20, 0.05f});
        w.ground(15, 25);
        SpecialGround* g = w.block(GroundType::CoinGround, {0, 0}, {1, c.h});
        w.frames(2);
        g->onContactBegin(ElementsWorld::touch(*g, w.player()->gameObject(), c.y));
        // spawnedEnemy serves as the general mark of a spent block, so a coin block sets it too
        // although no enemy appears.
        EXPECT_EQ(g->spawnedEnemy, c.hit);
        // No frame runs between the contact and this check, so the lift must happen inside the
        // call itself. The limit of 0.1 is half the 0.2 bump.
        EXPECT_EQ(g->transform().position().y > 0.1f, c.hit) << "a hit bumps at once";
    }
}

TEST(SpecialGroundHit, ItemBoxesPopTheirItemOnceAndThenStopBumping) {
    struct Case {
        GroundType kind;
        itemTypes item;
        // Height of the released item above the block's position, different for each item.
        float d;
    };
    const Case cases[] = {
        {GroundType::itemInvisibleGround, itemTypes::Invisible, 0.65f},
        {GroundType::FlipGround, itemTypes::FlipItem, 0.62f},
        {GroundType::GiantItemGround, itemTypes::GiantItem, 0.7f},
        {GroundType::ChangeAllCoin, itemTypes::ChangeAllToCoin, 0.75f},
        {GroundType::BombGround, itemTypes::BombItem, 0.8f},
        {GroundType::GiantMushRoom, itemTypes::GiantMushroom, 0.8f},
        {GroundType::GrowthGround, itemTypes::GrowthItem, 0.7f},
        {GroundType::Spawnta, itemTypes::Ta, 0.6f},
        {GroundType::SpawnSung, itemTypes::Sung, 0.65f},
        {GroundType::SpawnKey, itemTypes::Key, 0.65f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        ElementsWorld w;
        w.ground(-5, 5);
        SpecialGround* g = w.block(c.kind, {3, 3});
        // Set for every kind but read only in the SpawnKey case, where the released key must carry
        // the same value.
        g->keyShowScale = true;
        w.frames(2);
        w.hit(*g);
        const ItemsControl* item = released(w);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Types, c.item);
        EXPECT_NEAR(item->transform().position().x, 3, 1e-4);
        // By now the bump has already lifted the block to 3.2, yet the item is measured from 3:
        // the invisible item appears at 3.65, not 3.85. The release height must come from the
        // position before the bump.
        EXPECT_NEAR(item->transform().position().y, 3 + c.d, 1e-4) << "released from where the block stood";
        EXPECT_EQ(item->transform().parent(), g->transform().parent()) << "a sibling of the block";
        if (c.kind == GroundType::SpawnKey) {
            EXPECT_TRUE(item->keyShowScale) << "the key takes the block's setting";
        }
        EXPECT_TRUE(g->spawnedEnemy);
        EXPECT_EQ(g->getComponent<eng::SpriteRenderer>()->sprite, g->SpriteChange);
        w.seconds(0.2);
        EXPECT_NEAR(g->transform().position().y, 3, 1e-4) << "the bump is over";
        w.hit(*g);
        // Checked without running a frame, because a bump would show at once as y 3.2.
        EXPECT_NEAR(g->transform().position().y, 3, 1e-4) << "a spent box does not bump";
        EXPECT_EQ(w.count<ItemsControl>(), 1u) << "nor pop again";
    }
}

TEST(SpecialGroundHit, FallingOntoABlockNeverSetsItOffButAHiddenGroundStillVanishes) {
    for (GroundType kind : {GroundType::CoinGround, GroundType::HiddenGround}) {
        ElementsWorld w;
        w.ground(-5, 5);
        SpecialGround* g = w.block(kind, {3, 3});
        w.frames(2);
        // The height of -0.5 is the bottom face and would count as a hit. Only the last argument,
        // -1 for a falling player, makes the block ignore it.
        g->onContactBegin(ElementsWorld::touch(*g, w.player()->gameObject(), -0.5f, -1.0f));
        EXPECT_FALSE(g->spawnedEnemy);
        EXPECT_NEAR(g->transform().position().y, 3, 1e-4) << "no bump";
        // The hidden ground must vanish on this same contact, so its rule has to be independent of
        // the bottom-hit test that the fall fails.
        EXPECT_EQ(g->gameObject().activeSelf(), kind != GroundType::HiddenGround);
    }
}

TEST(SpecialGroundHit, HiddenGroundLandedOnOnlyWhenItWaitsForTheTop) {
    struct Case {
        bool fromTopOnly;
        float y;
        bool vanishes;
    };
    // Without the flag a touch at the side or the bottom is enough. With it only y 0.5 works,
    // which is the top face of a block one unit tall.
    const Case cases[] = {{false, 0.0f, true}, {false, -0.5f, true}, {true, 0.0f, false}, {true, -0.5f, false},
                          {true, 0.5f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fromTopOnly) + " at " + std::to_string(c.y));
        ElementsWorld w;
        w.ground(-5, 5);
        SpecialGround* g = w.block(GroundType::HiddenGround, {3, 3});
        g->Cucdatnhaylenmoibienmat = c.fromTopOnly;
        w.frames(2);
        g->onContactBegin(ElementsWorld::touch(*g, w.player()->gameObject(), c.y, 0));
        EXPECT_EQ(!g->gameObject().activeSelf(), c.vanishes);
    }
}

TEST(SpecialGroundHit, LandingOnAHiddenGroundFromAboveMakesItVanishAndWalkingIntoItDoesNot) {
    // The real physics: the contact point of a landing is the block's top face.
    for (bool landing : {true, false}) {
        SCOPED_TRACE(landing ? "landing" : "walking in");
        // The block fills y 0 to 1 on the floor. One player drops onto it from y 3, the other
        // starts beside it at floor level and walks into its side.
        ElementsWorld w(landing ? eng::Vec2{0, 3} : eng::Vec2{-2, 0.05f});
        w.ground(-5, 10);
        SpecialGround* g = w.block(GroundType::HiddenGround, {0, 0.5f});
        g->Cucdatnhaylenmoibienmat = true;
        w.seconds(0.5);
        if (!landing) {
            w.press(eng::Key::Right);
            w.seconds(1.0);
        }
        EXPECT_EQ(!g->gameObject().activeSelf(), landing);
    }
}

TEST(SpecialGroundHit, APlayerJumpingIntoABlockFromBelowBumpsItWithTheBoxSound) {
    ElementsWorld w;
    w.ground(-5, 5);
    // Its bottom 1.3 above the feet: the head meets it on the way up.
    SpecialGround* g = w.block(GroundType::CoinGround, {0, 1.8f});
    w.seconds(1.0);
    w.press(eng::Key::Up);
    w.seconds(0.05);
    // Steps frame by frame because the moment of contact depends on the jump. It stops at the hit,
    // or after 30 frames if the head never reaches the block.
    for (int i = 0; i < 30 && !g->spawnedEnemy; ++i) w.frames(1);
    EXPECT_TRUE(g->spawnedEnemy) << "the coin block is spent";
    EXPECT_TRUE(contains(w.playerClips(), "box_hit"));
    // A popped coin carries a TweenAlpha and nothing else in these worlds does, so counting that
    // component counts coins. The tests below rely on the same trick.
    EXPECT_EQ(w.count<eng::TweenAlpha>(), 1u) << "one coin popped";
    w.seconds(1.0);
    EXPECT_NEAR(g->transform().position().y, 1.8f, 1e-4);
}

TEST(SpecialGroundHit, AnEnemyHittingABlockFromBelowSetsItOffLikeThePlayer) {
    ElementsWorld w;
    w.ground(-5, 5);
    SpecialGround* g = w.block(GroundType::CoinGround, {3, 3});
    eng::GameObject* enemy = w.world.createObject("Enemy", &w.level->transform());
    // The object has the tag and no Enemy component, so the tag alone is what qualifies it to hit
    // a block.
    enemy->tag = "Enemy";
    w.frames(2);
    g->onContactBegin(ElementsWorld::touch(*g, *enemy, -0.5f));
    EXPECT_TRUE(g->spawnedEnemy);
    eng::GameObject* rock = w.world.createObject("Rock", &w.level->transform());
    // A second, unspent block is needed: the first one is used up and would ignore the rock
    // whatever its tag.
    SpecialGround* other = w.block(GroundType::CoinGround, {6, 3});
    w.frames(1);
    other->onContactBegin(ElementsWorld::touch(*other, *rock, -0.5f));
    EXPECT_FALSE(other->spawnedEnemy) << "only the player and enemies hit blocks";
}

TEST(SpecialGroundHit, BrickBreaksWithTheBreakSoundOrSilentlyWithoutTheBump) {
    for (bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "DontClockClock" : "bump");
        ElementsWorld w;
        w.ground(-5, 5);
        auto efx = w.world.createDetached("Efx", true);
        // The effect is told from the rest of the level by its name, which the path lookups below
        // depend on.
        w.gameplay->EfxGachvo = std::make_shared<eng::Prefab>("Efx", std::move(efx));
        SpecialGround* g = w.block(GroundType::Brick, {3, 3});
        g->DontClockClock = silent;
        // A handle that turns false once the object is destroyed. A plain pointer to the brick
        // could not be tested after the hit.
        eng::Ref<eng::GameObject> brick(&g->gameObject());
        w.frames(2);
        w.hit(*g);
        w.frames(1);
        EXPECT_FALSE(brick) << "gone the same frame";
        EXPECT_TRUE(w.world.findByPath("Level/Efx")) << "the break effect";
        // The clip is looked for on the player, not on the brick, since a source on the brick
        // would be destroyed along with it. DontClockClock drops the sound but not the break or
        // its effect.
        EXPECT_EQ(contains(w.playerClips(), "break_brick"), !silent) << "the sound outlives the brick";
        EXPECT_FALSE(contains(w.playerClips(), "box_hit"));
        w.seconds(0.7);
        EXPECT_FALSE(w.world.findByPath("Level/Efx")) << "the effect lives 0.66 s";
    }
}

TEST(SpecialGroundHit, BumpOnlyBlockPlaysTheBoxSoundAndDoesNothingElse) {
    for (GroundType kind : {GroundType{0}, GroundType::InvisibleGround, GroundType::FallingGround}) {
        SCOPED_TRACE(static_cast<int>(kind));
        ElementsWorld w;
        w.ground(-5, 5);
        SpecialGround* g = w.block(kind, {3, 3});
        w.frames(2);
        w.hit(*g);
        // The lift of 0.2 is applied during the hit; the way back takes time and is over within
        // 0.15 s.
        EXPECT_NEAR(g->transform().position().y, 3.2f, 1e-4);
        EXPECT_TRUE(contains(w.playerClips(), "box_hit"));
        w.seconds(0.15);
        EXPECT_NEAR(g->transform().position().y, 3, 1e-4);
        EXPECT_FALSE(g->spawnedEnemy);
        // These kinds never set spawnedEnemy, so nothing stops a further hit from bumping them
        // again.
        w.hit(*g);
        EXPECT_NEAR(g->transform().position().y, 3.2f, 1e-4) << "it bumps on every hit";
    }
}

// Each bump remembers the height it found. The first stores 3 and lifts to 3.2; the second, two
// frames later, stores 3.2 and lifts to 3.4. The first then restores 3 and the second, ending
// last, restores 3.2, where the block stays. Tests that need the block back at 3 wait 0.2 s
// between hits for this reason.
TEST(SpecialGroundHit, OverlappingBumpsEachRestoreWhereTheyStarted) {
    ElementsWorld w;
    w.ground(-5, 5);
    SpecialGround* g = w.block(GroundType{0}, {3, 3});
    w.frames(2);
    w.hit(*g);
    w.frames(2);
    w.hit(*g);  // starts at 3.2
    EXPECT_NEAR(g->transform().position().y, 3.4f, 1e-4);
    w.seconds(0.3);
    EXPECT_NEAR(g->transform().position().y, 3.2f, 1e-4) << "the second bump put back what it found";
}

TEST(SpecialGroundRelease, CoinAndSpawnEnemyGroundPopsCoinsThenReleasesEnemiesThenIsSpent) {
    ElementsWorld w;
    w.ground(-5, 5);
    SpecialGround* g = w.block(GroundType::CoinAndSpawnEnemyGround, {3, 3});
    // Hits 1 to 3 pop one coin each and hit 4 starts the enemies. MaxEnemytrap is a bound that is
    // not reached, so 3 gives two enemies.
    g->MaxJumpCount = 3;
    g->MaxEnemytrap = 3;
    g->EnemyLeftMove = true;
    g->speedEnemy = 2.5f;
    w.frames(2);
    // Kept before the first hit, to show that the look changes only when the coins are used up and
    // not on the way.
    const auto plain = g->getComponent<eng::SpriteRenderer>()->sprite;
    for (int i = 1; i <= 3; ++i) {
        w.hit(*g);
        EXPECT_EQ(w.count<eng::TweenAlpha>(), static_cast<size_t>(i)) << "hit " << i << " pops a coin";
        w.seconds(0.2);
    }
    EXPECT_EQ(g->getComponent<eng::SpriteRenderer>()->sprite, plain) << "still a full box";
    EXPECT_EQ(w.count<Enemy>(), 0u);
    w.hit(*g);
    EXPECT_EQ(w.count<Enemy>(), 1u) << "the first enemy at once";
    EXPECT_EQ(g->getComponent<eng::SpriteRenderer>()->sprite, g->SpriteChange);
    Enemy* first = w.world.findFirst<Enemy>();
    EXPECT_TRUE(first->LeftMoveStart);
    EXPECT_FLOAT_EQ(first->speedEnemy, 2.5f);
    EXPECT_NEAR(first->transform().position().y, 3.5f, 1e-4);
    // The samples at 0.45 s and 0.55 s enclose the 0.5 s gap between two enemies.
    w.seconds(0.45);
    EXPECT_EQ(w.count<Enemy>(), 1u);
    w.seconds(0.1);
    EXPECT_EQ(w.count<Enemy>(), 2u) << "the second 0.5 s later";
    // A third enemy would be due 0.5 s after the second, so two more seconds are ample to show
    // that none comes.
    w.seconds(2);
    EXPECT_EQ(w.count<Enemy>(), 2u) << "MaxEnemytrap 3 releases two";
    // Compared with the height just before the hit: a spent block must neither move nor pop, and
    // the coin total stays at 3.
    const float y = g->transform().position().y;
    w.hit(*g);
    EXPECT_FLOAT_EQ(g->transform().position().y, y) << "hit 5 does nothing at all";
    EXPECT_EQ(w.count<eng::TweenAlpha>(), 3u);
}

TEST(SpecialGroundRelease, SpawnMultiEnemyReleasesOneFewerThanItsBound) {
    // Bounds 0 and 1 both release nothing, 2 releases one and 4 releases three. Zero must not be
    // taken as unlimited or wrap round below zero.
    for (int bound : {0, 1, 2, 4}) {
        SCOPED_TRACE(bound);
        ElementsWorld w;
        w.ground(-5, 5);
        SpecialGround* g = w.block(GroundType::SpawnMultiEnemy, {3, 3});
        g->MaxEnemytrap = bound;
        g->spawnImmotalEnemy = true;  // the release is always the basic enemy
        w.frames(2);
        w.hit(*g);
        // Long enough for the largest bound: its three enemies come at 0, 0.5 and 1 s.
        w.seconds(3);
        // The clamp comes before the cast, because bound 0 would give -1 and turn into a huge
        // unsigned number.
        EXPECT_EQ(w.count<Enemy>(), static_cast<size_t>(std::max(0, bound - 1)));
        for (Enemy* e : w.world.findAll<Enemy>()) EXPECT_EQ(e->Types, EnemyType::Basic);
        w.hit(*g);
        w.seconds(3);
        EXPECT_EQ(w.count<Enemy>(), static_cast<size_t>(std::max(0, bound - 1))) << "released once";
    }
}

TEST(SpecialGroundRelease, InvisibleSpawnEnemyDropsItsEnemyOnceTheImmortalOneWhenAsked) {
    for (bool immortal : {false, true}) {
        ElementsWorld w;
        w.ground(-5, 5);
        SpecialGround* g = w.block(GroundType::InvisibleSpawnEnemy, {3, 3});
        g->spawnImmotalEnemy = immortal;
        w.frames(2);
        w.hit(*g);
        // Follows at once, while the first bump is still running, so the release has to be marked
        // as done during the first hit and not when the bump ends.
        w.hit(*g);
        ASSERT_EQ(w.count<Enemy>(), 1u);
        EXPECT_EQ(w.world.findFirst<Enemy>()->Types, immortal ? EnemyType::Immortal : EnemyType::Basic);
        EXPECT_FALSE(w.world.findFirst<Enemy>()->LeftMoveStart);
    }
}

TEST(SpecialGroundRelease, MultiGoreShowsBoardThenCoinWithoutSecondBoardThenAnEnemyThenOnlyBumps) {
    ElementsWorld w;
    w.ground(-5, 5);
    // The hits take turns: the first shows the board, the second would show another board but pops
    // a coin when there is none, and the third releases an enemy. MaxJumpCount 3 makes that third
    // hit the one that changes the sprite.
    SpecialGround* g = w.block(GroundType::MultiGoreGround, {3, 3});
    eng::GameObject* board = w.world.createObject("Board", &w.level->transform());
    board->setActive(false);
    g->Board = board;
    g->MaxJumpCount = 3;
    w.frames(2);
    const auto plain = g->getComponent<eng::SpriteRenderer>()->sprite;
    w.hit(*g);
    EXPECT_TRUE(board->activeSelf());
    w.seconds(0.2);
    w.hit(*g);
    EXPECT_EQ(w.count<eng::TweenAlpha>(), 1u) << "no second board: a coin";
    EXPECT_EQ(g->getComponent<eng::SpriteRenderer>()->sprite, plain);
    w.seconds(0.2);
    w.hit(*g);
    EXPECT_EQ(w.count<Enemy>(), 1u);
    EXPECT_EQ(g->getComponent<eng::SpriteRenderer>()->sprite, g->SpriteChange) << "at MaxJumpCount";
    w.seconds(0.2);
    w.hit(*g);
    // Unlike the coin and enemy ground, this kind keeps bumping after its last release, but the
    // enemy and coin counts must stay at one.
    EXPECT_NEAR(g->transform().position().y, 3.2f, 1e-4) << "a fourth hit only bumps";
    EXPECT_EQ(w.count<Enemy>(), 1u);
    EXPECT_EQ(w.count<eng::TweenAlpha>(), 1u);
}

TEST(SpecialGroundRelease, CoinPopRisesAndFadesAndCountsNothing) {
    ElementsWorld w;
    w.ground(-5, 5);
    // In this map type coins decide the win, and a single one is left in the count. A popped coin
    // that was counted would change the value checked at the end.
    w.map->Type = TypeMap::TakeCointoWin;
    w.map->Coin = 1;
    SpecialGround* g = w.block(GroundType::CoinGround, {3, 3});
    w.frames(2);
    w.hit(*g);
    auto* coin = w.world.findFirst<eng::TweenAlpha>();
    ASSERT_TRUE(coin);
    auto* rise = coin->getComponent<eng::TweenPosition>();
    EXPECT_TRUE(rise->enabled() && coin->enabled()) << "both tweens play";
    // The coin starts one unit above the block's resting height of 3 and ends two above it, so the
    // 0.2 lift of the bump is not included.
    EXPECT_NEAR(rise->from.y, 4, 1e-4);
    EXPECT_NEAR(rise->to.y, 5, 1e-4);
    w.seconds(1);
    EXPECT_EQ(w.map->Coin, 1) << "a show only";
}

TEST(SpecialGroundBoard, BoardShowsAfterItsHitsAndARevealCanMakeABoard) {
    ElementsWorld w;
    w.ground(-5, 5);
    SpecialGround* g = w.block(GroundType::BoardGround, {3, 3});
    eng::GameObject* board = w.world.createObject("Board", &w.level->transform());
    board->setActive(false);
    g->Board = board;
    // Two hits leave the board hidden and the third shows it and changes the sprite.
    g->BoardJump = 3;
    w.frames(2);
    for (int i = 0; i < 2; ++i) {
        w.hit(*g);
        w.seconds(0.2);
    }
    EXPECT_FALSE(board->activeSelf());
    w.hit(*g);
    EXPECT_TRUE(board->activeSelf());
    EXPECT_EQ(g->getComponent<eng::SpriteRenderer>()->sprite, g->SpriteChange);

    SpecialGround* hidden = w.block(GroundType::InvisibleGround, {6, 3});
    hidden->ChangeToBoardGround = true;
    hidden->BoardJump = 1;
    w.frames(1);
    // The reveal itself turns the block into a BoardGround. With BoardJump 1 the next hit is
    // already the one that counts, and since no Board is set only the sprite changes; the missing
    // object has to be tolerated.
    hidden->CheckCollision();
    EXPECT_EQ(hidden->Types, GroundType::BoardGround);
    w.hit(*hidden);
    EXPECT_EQ(hidden->getComponent<eng::SpriteRenderer>()->sprite, hidden->SpriteChange) << "a board without a Board";
}

TEST(SpecialGroundReveal, OnlyInvisibleKindsRevealAndARevealedBlockSoundsAgain) {
    ElementsWorld w;
    w.ground(-5, 5);
    SpecialGround* box = w.block(GroundType::itemInvisibleGround, {3, 3});
    SpecialGround* hidden = w.block(GroundType::InvisibleGround, {6, 3});
    // Puts both blocks in the hidden state, not drawn and passable, so that a reveal has something
    // to change.
    for (SpecialGround* g : {box, hidden}) {
        g->getComponent<eng::SpriteRenderer>()->setEnabled(false);
        g->getComponent<eng::BoxCollider>()->setTrigger(true);
    }
    hidden->alwaytrigger = true;
    w.frames(2);
    // Despite its name this kind is not revealed by CheckCollision; it stays undrawn and silent.
    // It goes first so that the empty clip list can only speak for this block.
    box->CheckCollision();
    EXPECT_FALSE(box->getComponent<eng::SpriteRenderer>()->enabled());
    EXPECT_TRUE(w.playerClips().empty());
    hidden->CheckCollision();
    hidden->CheckCollision();
    EXPECT_TRUE(hidden->getComponent<eng::SpriteRenderer>()->enabled());
    EXPECT_TRUE(hidden->getComponent<eng::BoxCollider>()->isTrigger()) << "alwaytrigger keeps it passable";
    const auto clips = w.playerClips();
    // The second call finds the block already visible and still plays the sound, so two calls give
    // two clips.
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "box_hit"), 2);
}

TEST(SpecialGroundMove, ChangePosGroundRisesByItsTweenOnceUntilReArmed) {
    ElementsWorld w;
    w.ground(-5, 5);
    SpecialGround* g = w.block(GroundType::ChangePosGround, {3, 3});
    auto* tween = g->gameObject().addComponent<eng::TweenPosition>();
    // No end points are set here, since the block fills them in from its position when hit. The
    // tween is off so that it cannot run before that.
    tween->duration = 0.5f;
    tween->ignoreTimeScale = false;
    tween->setEnabled(false);
    w.frames(2);
    w.hit(*g);
    EXPECT_NEAR(g->transform().position().y, 3, 1e-4) << "no bump movement";
    EXPECT_TRUE(w.playerClips().empty()) << "and no bump sound";
    w.seconds(0.25);
    // Halfway through the 0.5 s rise. If this hit restarted the move from the current height, the
    // block would end above the 5.3 checked below.
    w.hit(*g);  // on its way: nothing
    w.seconds(0.5);
    EXPECT_NEAR(g->transform().position().y, 5.3f, 1e-3);
    w.hit(*g);
    w.seconds(0.6);
    EXPECT_NEAR(g->transform().position().y, 5.3f, 1e-3) << "without the re-arm it moves once";
    // The re-armed move starts from the present height and adds the same 2.3: 3 to 5.3 the first
    // time, then 5.3 to 7.6.
    g->ReturnChangeTweenPos();
    w.hit(*g);
    w.seconds(0.6);
    EXPECT_NEAR(g->transform().position().y, 7.6f, 1e-3) << "re-armed, it rises again from where it is";
}

TEST(SpecialGroundMove, SwitchGroundPlaysItsTweensAndBreaks) {
    ElementsWorld w;
    w.ground(-5, 5);
    SpecialGround* g = w.block(GroundType::SwitchGround, {3, 3});
    eng::GameObject* door = w.world.createObject("Door", &w.level->transform());
    auto* slide = door->addComponent<eng::TweenPosition>();
    slide->to = {0, 4, 0};
    // Off until the switch is hit, so finding it enabled afterwards shows that the hit started it.
    slide->setEnabled(false);
    g->ObjSwitch = {slide};
    eng::Ref<eng::GameObject> block(&g->gameObject());
    w.frames(2);
    w.hit(*g);
    // Checked before the next frame and on the door, which is a separate object, so its slide goes
    // on after the switch block is gone.
    EXPECT_TRUE(slide->enabled());
    w.frames(1);
    EXPECT_FALSE(block);
    EXPECT_TRUE(contains(w.playerClips(), "box_hit")) << "a switch sounds like a box";
}

TEST(SpecialGroundMove, ReverseGroundTurnsThePlayersGravityAndActiveMoveStartsItsPlatform) {
    ElementsWorld w;
    w.ground(-5, 5);
    SpecialGround* reverse = w.block(GroundType::ReverseGround, {3, 3});
    SpecialGround* starter = w.block(GroundType::ActiveMoveGround, {6, 3});
    eng::GameObject* platform = w.world.createObject("Platform", &w.level->transform());
    auto* mover = platform->addComponent<MovementPlatform>();
    // Board is used here for the platform to start rather than for a sign to show; the hit looks
    // up the mover on it.
    starter->Board = platform;
    w.frames(2);
    w.hit(*reverse);
    EXPECT_EQ(w.player()->CurrentGravityScale, -1);
    EXPECT_LT(w.body()->gravityScale(), 0);
    // Lets the first bump end before the second hit. Each hit flips the sign, so the scale goes 1,
    // -1, 1, and the body's own gravity has to follow it.
    w.seconds(0.2);
    w.hit(*reverse);
    EXPECT_EQ(w.player()->CurrentGravityScale, 1);
    w.hit(*starter);
    EXPECT_TRUE(mover->Move);
    EXPECT_TRUE(starter->spawnedEnemy);
}

TEST(SpecialGroundMove, ChangeDirSpinTogglesEverySpinner) {
    ElementsWorld w;
    w.ground(-5, 5);
    SpecialGround* g = w.block(GroundType::ChangeDirSpin, {3, 3});
    std::vector<TrapSpin*> spins;
    // Two spinners, so a hit that reached only the first in the list would fail.
    for (int s = 0; s < 2; ++s) {
        eng::GameObject* hub = w.world.createObject("Spin", &w.level->transform());
        auto* spin = hub->addComponent<TrapSpin>();
        for (int i = 0; i < 6; ++i) spin->Child.emplace_back(w.world.createObject("Arm", &hub->transform()));
        g->trapSpin.emplace_back(spin);
        spins.push_back(spin);
    }
    w.frames(2);
    w.hit(*g);
    // Compared with the six arms given to each hub: one hit must set ChildCount to the full number
    // on both.
    for (TrapSpin* s : spins) EXPECT_EQ(s->ChildCount, 6);
}

// The group that is solid keeps its own sprite, and the passable one takes the block's
// SpriteChange. An odd count makes group 1 solid and an even count group 2.
TEST(SpecialGroundSwitch, SwitchGroupSwapsTheTwoGroupsOnOneSharedCounter) {
    ElementsWorld w;
    w.ground(-5, 5);
    auto look = [](const char* n) { return eng::makeShapeSprite(n, eng::SpriteShape::Rect, eng::Color{}); };
    std::shared_ptr<const eng::Sprite> solid1 = look("Solid1"), solid2 = look("Solid2");
    auto member = [&](const char* name, float x, const std::shared_ptr<const eng::Sprite>& s, bool passable) {
        eng::GameObject* o = w.box(name, {x, 5}, {x + 1, 6}, "Ground", passable);
        o->addComponent<eng::SpriteRenderer>()->sprite = s;
        return o;
    };
    eng::GameObject* a = member("A", 0, solid1, false);
    eng::GameObject* b = member("B", 2, solid2, true);
    w.map->AllGroundInlevel = {a};
    w.map->AllGround2InLevel = {b};
    SpecialGround* first = w.block(GroundType::SwitchGroupGround, {3, 3});
    SpecialGround* second = w.block(GroundType::SwitchGroupGround, {6, 3});
    // Both blocks use the same sprite for passable ground, so the expected look does not depend on
    // which of them was hit last.
    second->SpriteChange = first->SpriteChange;
    w.frames(2);
    // The block takes the two solid looks from the groups' members before any hit. It must do so
    // early, because a switch overwrites the sprite of the group that turns passable and its solid
    // look could not be read back.
    EXPECT_EQ(first->SpriteDat1, solid1);
    EXPECT_EQ(first->SpriteDat2, solid2);
    auto state = [](eng::GameObject* o) {
        // Passability and sprite are compared as a pair, since a ground that changed only one of
        // them would mislead the player.
        return std::make_pair(o->getComponent<eng::Collider>()->isTrigger(), o->getComponent<eng::SpriteRenderer>()->sprite);
    };
    w.hit(*first);  // counter 1: group 1 solid, group 2 passable
    EXPECT_EQ(state(a), std::make_pair(false, solid1));
    EXPECT_EQ(state(b), std::make_pair(true, first->SpriteChange));
    w.seconds(0.2);
    w.hit(*second);  // counter 2, from the other block: the reverse
    EXPECT_EQ(state(a), std::make_pair(true, first->SpriteChange));
    EXPECT_EQ(state(b), std::make_pair(false, solid2));
    // MaxBullet on the map holds the shared count. With a counter in each block, the second
    // block's first hit would be its number 1 and leave group 1 solid.
    EXPECT_EQ(w.map->MaxBullet, 2);
}
