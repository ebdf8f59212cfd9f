// Items: what each kind does to the player, enemies and the level, who may
// set it off, and the timed routines of the items that fall, move or hang.
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/tween.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/sprite_renderer.h"
#include "tests/game/elements/elements_fixture.h"

using test::ElementsWorld;

namespace {

// An item of `kind` in the level at `at`, with a trigger box.
ItemsControl* item(ElementsWorld& w, itemTypes kind, eng::Vec2 at = {4, 3}) {
    // Parents the item to the level and gives it the parts the pickup code works on. The kind is
    // set after the component is added, so tests must finish their own setup before they run the
    // first frame. The layer lookup is dereferenced unchecked and needs "Item" to exist.
    eng::GameObject* o = w.world.createObject("Item", &w.level->transform());
    o->layer = *eng::layers::fromName("Item");
    o->transform().setPosition({at.x, at.y, 0});
    o->addComponent<eng::BoxCollider>()->setTrigger(true);
    o->addComponent<eng::SpriteRenderer>();
    auto* i = o->addComponent<ItemsControl>();
    i->Types = kind;
    return i;
}

// Tests hand this collider straight to onTriggerBegin, so the player never has to walk to an item
// and the moment of pickup is exact.
eng::Collider& playerCollider(ElementsWorld& w) { return *w.player()->getComponent<eng::Collider>(); }

// A stand-in with its own tag and a collider, away from everything.
eng::GameObject* stranger(ElementsWorld& w, const std::string& tag) {
    eng::GameObject* o = w.world.createObject(tag, &w.level->transform());
    o->tag = tag;
    o->transform().setPosition({-20, 20, 0});
    o->addComponent<eng::BoxCollider>()->setTrigger(true);
    return o;
}

// Fills in only the other object, which is enough for the contact handlers called here; the
// remaining fields keep their defaults.
eng::Contact contactWith(eng::GameObject& other) {
    eng::Contact c;
    c.other = &other;
    return c;
}

// Builds n unit boxes side by side from x 6 at height 5 to 6 and registers each in the map's list
// of grounds. The key and coin items act on that list, so a box left out of it would not be
// affected.
std::vector<eng::GameObject*> group(ElementsWorld& w, int n) {
    std::vector<eng::GameObject*> out;
    for (int i = 0; i < n; ++i) {
        eng::GameObject* g = w.box("G", {6.0f + i, 5}, {7.0f + i, 6});
        out.push_back(g);
        w.map->AllGroundInlevel.emplace_back(g);
    }
    return out;
}

}  // namespace

TEST(ItemsPickup, EachPickupChangesThePlayerOrTheLevelAndIsGone) {
    // `setup` may be empty and runs just before the pickup. `check` runs after the item is gone,
    // which is why it receives the world but not the item.
    struct Case {
        itemTypes kind;
        const char* name;
        std::function<void(ElementsWorld&, ItemsControl&)> setup;
        std::function<void(ElementsWorld&)> check;
    };
    const Case cases[] = {
        {itemTypes::Invisible, "invisible", nullptr,
         [](ElementsWorld& w) { EXPECT_FALSE(w.player()->anim->visible); }},
        {itemTypes::BombItem, "bomb", nullptr, [](ElementsWorld& w) { EXPECT_FALSE(w.gameplay->_isStart) << "lost at once"; }},
        {itemTypes::FlipItem, "flip",
         [](ElementsWorld& w, ItemsControl&) { w.player()->MoveRight = true; },
         [](ElementsWorld& w) {
             EXPECT_EQ(w.player()->FlipCheck, -1);
             EXPECT_FALSE(w.player()->MoveRight || w.player()->MoveLeft);
         }},
        {itemTypes::BuffHP, "buff", nullptr, [](ElementsWorld& w) { EXPECT_EQ(w.player()->HP, 2); }},
        {itemTypes::Key, "key that hides",
         [](ElementsWorld& w, ItemsControl& i) {
             group(w, 2);
             i.keyShowScale = false;
         },
         [](ElementsWorld& w) {
             for (auto& g : w.map->AllGroundInlevel) EXPECT_FALSE(g->activeSelf());
         }},
        {itemTypes::Key, "key that shows",
         [](ElementsWorld& w, ItemsControl& i) {
             // Hidden beforehand, so that seeing them active afterwards can only be the key's
             // doing.
             for (eng::GameObject* g : group(w, 2)) g->setActive(false);
             i.keyShowScale = true;
         },
         [](ElementsWorld& w) {
             for (auto& g : w.map->AllGroundInlevel) EXPECT_TRUE(g->activeSelf());
         }},
        {itemTypes::ChangeAllToCoin, "all to coins", [](ElementsWorld& w, ItemsControl&) { group(w, 3); },
         [](ElementsWorld& w) {
             for (auto& g : w.map->AllGroundInlevel) EXPECT_FALSE(g->activeSelf());
             // The level has no fading objects of its own here, so three alpha tweens stand for
             // three coins, one for each of the three grounds.
             EXPECT_EQ(w.count<eng::TweenAlpha>(), 3u) << "a coin where each ground was";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElementsWorld w;
        w.ground(-5, 10);
        ItemsControl* i = item(w, c.kind);
        // Taking the item destroys it, so its fate is read through this reference; `i` itself must
        // not be touched after the frame that follows the pickup.
        eng::Ref<eng::GameObject> ref(&i->gameObject());
        w.frames(2);
        if (c.setup) c.setup(w, *i);
        i->onTriggerBegin(playerCollider(w));
        w.frames(1);
        EXPECT_FALSE(ref) << "taken";
        c.check(w);
    }
}

TEST(ItemsPickup, TwoOverlapsInOneFrameTakeAnItemOnceAndTwoFlipItemsRestoreTheButtons) {
    ElementsWorld w;
    w.ground(-5, 10);
    ItemsControl* a = item(w, itemTypes::FlipItem);
    ItemsControl* b = item(w, itemTypes::FlipItem, {6, 3});
    w.frames(2);
    a->onTriggerBegin(playerCollider(w));
    // The item still exists within the frame that took it, so a second overlap can reach it.
    // Handling both would flip the sign twice, from 1 to -1 and back to 1.
    a->onTriggerBegin(playerCollider(w));
    EXPECT_EQ(w.player()->FlipCheck, -1) << "one item, one swap";
    w.frames(1);
    b->onTriggerBegin(playerCollider(w));
    EXPECT_EQ(w.player()->FlipCheck, 1);
}

TEST(ItemsPickup, ATagHoldingThePlayersTextSetsOffTriggersButOnlyThePlayerTagTakesGiantOrGrowth) {
    ElementsWorld w;
    w.ground(-5, 10);
    // The tag contains "Player" without being equal to it, which separates the two ways of
    // matching: trigger items accept it, contact items do not.
    eng::GameObject* shadow = stranger(w, "PlayerShadow");
    ItemsControl* buff = item(w, itemTypes::BuffHP);
    ItemsControl* giant = item(w, itemTypes::GiantItem, {6, 3});
    ItemsControl* growth = item(w, itemTypes::GrowthItem, {8, 3});
    growth->GrowthScale = 0.8f;
    eng::Ref<eng::GameObject> giantRef(&giant->gameObject()), growthRef(&growth->gameObject());
    w.frames(2);
    buff->onTriggerBegin(*shadow->getComponent<eng::Collider>());
    EXPECT_EQ(w.player()->HP, 2) << "a contained tag sets off a trigger item";
    giant->onContactBegin(contactWith(*shadow));
    growth->onContactBegin(contactWith(*shadow));
    w.frames(1);
    EXPECT_TRUE(giantRef && growthRef) << "not the exact tag";
    // The order matters for the last check: both items change the player's scale, and the later
    // growth leaves it at 0.8 while the giant flag stays set.
    giant->onContactBegin(contactWith(w.player()->gameObject()));
    growth->onContactBegin(contactWith(w.player()->gameObject()));
    w.frames(1);
    EXPECT_FALSE(giantRef);
    EXPECT_FALSE(growthRef);
    EXPECT_TRUE(w.player()->Gianted);
    EXPECT_FLOAT_EQ(w.player()->transform().localScale().x, 0.8f) << "the growth came second";
}

TEST(ItemsPickup, AnEnemyTurnsGiantOnTheGiantItemAndChangesNothingInATriggerItem) {
    ElementsWorld w;
    w.ground(-5, 10);
    eng::GameObject* enemyObject = stranger(w, "Enemy");
    Enemy* enemy = enemyObject->addComponent<Enemy>();
    enemyObject->addComponent<eng::Body>()->setGravityScale(0);
    ItemsControl* giant = item(w, itemTypes::GiantItem);
    eng::Ref<eng::GameObject> giantRef(&giant->gameObject());
    std::vector<eng::Ref<eng::GameObject>> triggers;
    // None of these kinds may react to an enemy. The checks below cover both sides: the items are
    // still there, and neither the running game nor the player's button direction has changed.
    for (itemTypes k : {itemTypes::BombItem, itemTypes::FlipItem, itemTypes::BuffHP, itemTypes::Sung, itemTypes::Invisible}) {
        ItemsControl* t = item(w, k, {6, 3});
        triggers.emplace_back(&t->gameObject());
    }
    w.frames(2);
    for (auto& t : triggers) t->getComponent<ItemsControl>()->onTriggerBegin(*enemyObject->getComponent<eng::Collider>());
    giant->onContactBegin(contactWith(*enemyObject));
    w.frames(1);
    for (auto& t : triggers) EXPECT_TRUE(t);
    EXPECT_TRUE(w.gameplay->_isStart);
    EXPECT_EQ(w.player()->FlipCheck, 1);
    EXPECT_FALSE(giantRef);
    EXPECT_TRUE(enemy->Gianted);
    EXPECT_FLOAT_EQ(enemy->transform().localScale().y, 3);
    EXPECT_FLOAT_EQ(enemyObject->getComponent<eng::Body>()->mass(), 10);
}

TEST(ItemsPickup, ASecondGunRestartsTheShotCount) {
    ElementsWorld w;
    w.ground(-5, 10);
    w.map->LimitedBullet = true;
    // Well above the few shots fired here, so the limit never cuts the count short.
    w.map->MaxBullet = 20;
    ItemsControl* first = item(w, itemTypes::Sung);
    ItemsControl* second = item(w, itemTypes::Sung, {6, 3});
    w.frames(2);
    first->onTriggerBegin(playerCollider(w));
    // Shots fall at 0.5 s and 1.0 s, which makes two by 1.1 s.
    w.seconds(1.1);
    EXPECT_EQ(w.player()->SLDandaban, 2) << "a shot every 0.5 s";
    second->onTriggerBegin(playerCollider(w));
    EXPECT_EQ(w.player()->SLDandaban, 0);
    // The first chain would have fired next at 1.5 s, 0.4 s after the second pickup. Were it still
    // running, it would add its shot to the new chain's shot at 0.5 s and the count would be 2.
    w.seconds(0.6);
    EXPECT_EQ(w.player()->SLDandaban, 1) << "one chain of shots, counted afresh";
}

TEST(ItemsTrap, FallingItemsDropAndTurnDeadlyATenthOfASecondLater) {
    for (bool delayed : {false, true}) {
        SCOPED_TRACE(delayed ? "with a delay" : "at once");
        ElementsWorld w;
        w.ground(-5, 10);
        ItemsControl* i = item(w, itemTypes::FallingItem, {4, 4});
        i->DelayFalling = delayed;
        i->TimeDelayfalling = 0.5f;
        auto* body = i->gameObject().addComponent<eng::Body>();
        // Freezes x, y and rotation, so the item hangs in place until the fall releases y alone.
        body->setConstraints(true, true, true);
        // The box only sets the item off and is disabled by the pickup. This second collider must
        // survive it, so the item added first and the one added later are checked separately.
        auto* hurt = i->gameObject().addComponent<eng::CircleCollider>();
        hurt->setRadius(0.2f);
        w.frames(2);
        i->onTriggerBegin(playerCollider(w));
        EXPECT_FALSE(i->getComponent<eng::BoxCollider>()->enabled());
        EXPECT_TRUE(hurt->enabled()) << "the second collider stays";
        w.frames(1);
        EXPECT_EQ(body->freezeY(), delayed) << "no delay: free a frame later";
        if (delayed) {
            // Together with the frame already run, this passes the 0.5 s delay by a single frame,
            // so the item is free but not yet deadly.
            w.seconds(0.5);
            EXPECT_FALSE(body->freezeY());
        }
        EXPECT_TRUE(body->freezeX() && body->freezeRotation());
        EXPECT_NE(i->gameObject().tag, "Trap");
        // Just over the tenth of a second between the release and the tag change; the check before
        // it shows that the tag does not come early.
        w.seconds(0.12);
        EXPECT_EQ(i->gameObject().tag, "Trap");
        EXPECT_LT(i->transform().position().y, 4) << "it drops";
    }
}

TEST(ItemsTrap, ChuyFallsAndMovingTrapSlidesAndBothTurnDeadly) {
    for (itemTypes kind : {itemTypes::Chuy, itemTypes::Movingtrap}) {
        SCOPED_TRACE(static_cast<int>(kind));
        ElementsWorld w;
        w.ground(-5, 10);
        ItemsControl* i = item(w, kind, {4, 4});
        auto* body = i->gameObject().addComponent<eng::Body>();
        body->setBodyType(eng::BodyType::Kinematic);
        // Both kinds get a tween, so the test can also show that the falling kind leaves it off
        // and moves through its body instead.
        auto* slide = i->gameObject().addComponent<eng::TweenPosition>();
        slide->from = {4, 4, 0};
        slide->to = {4, 6, 0};
        slide->setEnabled(false);
        w.frames(2);
        i->onTriggerBegin(playerCollider(w));
        EXPECT_FALSE(i->getComponent<eng::BoxCollider>()->enabled());
        if (kind == itemTypes::Chuy) {
            EXPECT_EQ(body->bodyType(), eng::BodyType::Dynamic);
            EXPECT_FALSE(slide->enabled());
        } else {
            EXPECT_TRUE(slide->enabled());
        }
        w.seconds(0.12);
        EXPECT_EQ(i->gameObject().tag, "Trap");
    }
}

TEST(ItemsTrap, TriggersShowWhatTheyHideAndStayOrStepAside) {
    ElementsWorld w;
    w.ground(-5, 10);
    ItemsControl* spikes = item(w, itemTypes::InvisibleTrap);
    // A child of the trap, found without any reference being set, unlike the objects the other
    // items reach through NextObject or objActive.
    eng::GameObject* hidden = w.world.createObject("Spikes", &spikes->transform());
    hidden->setActive(false);
    ItemsControl* seek = item(w, itemTypes::HideandSeekGround, {5, 3});
    ItemsControl* wake = item(w, itemTypes::ActiveEnemy, {6, 3});
    ItemsControl* flagItem = item(w, itemTypes::ChangePosWinflag, {7, 3});
    eng::GameObject* next = w.world.createObject("Next", &w.level->transform());
    next->setActive(false);
    seek->NextObject = next;
    eng::GameObject* row = w.world.createObject("Row", &w.level->transform());
    row->setActive(false);
    wake->objActive = {eng::Ref<eng::GameObject>(row)};
    eng::GameObject* flag = w.world.createObject("Flag", &w.level->transform());
    std::vector<eng::TweenPosition*> runs;
    // Two tweens on one object tell enabling all of them apart from enabling just the first one
    // found.
    for (int k = 0; k < 2; ++k) {
        runs.push_back(flag->addComponent<eng::TweenPosition>());
        runs.back()->setEnabled(false);
    }
    flagItem->NextObject = flag;
    w.frames(2);
    for (ItemsControl* i : {spikes, seek, wake, flagItem}) i->onTriggerBegin(playerCollider(w));
    EXPECT_TRUE(hidden->activeSelf());
    EXPECT_TRUE(spikes->gameObject().activeSelf() && spikes->getComponent<eng::Collider>()->enabled()) << "it stays";
    EXPECT_TRUE(next->activeSelf());
    EXPECT_FALSE(seek->gameObject().activeSelf());
    EXPECT_TRUE(row->activeSelf());
    EXPECT_FALSE(wake->gameObject().activeSelf());
    for (auto* t : runs) EXPECT_TRUE(t->enabled()) << "every tween of the flag runs";
    EXPECT_FALSE(flagItem->getComponent<eng::Collider>()->enabled());
    // Hiding the child again shows that the trap is not used up: its collider stayed on, so a
    // later overlap repeats the effect.
    hidden->setActive(false);
    spikes->onTriggerBegin(playerCollider(w));
    EXPECT_TRUE(hidden->activeSelf()) << "shown again on a later overlap";
}

TEST(ItemsTrap, TaShowsTheHiddenPartAndMakesItABumpingBlockASecondLater) {
    for (bool alreadyBlock : {false, true}) {
        SCOPED_TRACE(alreadyBlock ? "already a block" : "plain");
        ElementsWorld w;
        w.ground(-5, 10);
        eng::GameObject* part = w.box("Hidden", {6, 3}, {7, 4});
        part->setActive(false);
        // A part that is already a block must keep its type and its "Ground" tag; only a plain
        // part gets a new component and the "Flip" tag.
        if (alreadyBlock) part->addComponent<SpecialGround>()->Types = GroundType::Brick;
        w.map->ActiveObj = part;
        ItemsControl* ta = item(w, itemTypes::Ta);
        eng::Ref<eng::GameObject> ref(&ta->gameObject());
        w.frames(2);
        ta->onTriggerBegin(playerCollider(w));
        EXPECT_TRUE(part->activeSelf());
        EXPECT_FALSE(ta->getComponent<eng::SpriteRenderer>()->enabled());
        // Only the item's looks and collider go at once. The object itself lives on until its
        // timed work is done, as the reference shows further down.
        EXPECT_FALSE(ta->getComponent<eng::Collider>()->enabled());
        w.seconds(0.9);
        EXPECT_EQ(part->getComponent<SpecialGround>() != nullptr, alreadyBlock);
        // The waits add up to 1.05 s, after the part becomes a block at 1 s but before the item
        // goes at 1.1 s. The next 0.1 s crosses that second limit.
        w.seconds(0.15);
        ASSERT_TRUE(part->getComponent<SpecialGround>());
        EXPECT_EQ(part->getComponent<SpecialGround>()->Types, alreadyBlock ? GroundType::Brick : GroundType{0});
        EXPECT_EQ(part->tag, alreadyBlock ? "Ground" : "Flip");
        EXPECT_TRUE(ref);
        w.seconds(0.1);
        EXPECT_FALSE(ref) << "gone 1.1 s after the pickup";
    }
}

TEST(ItemsTrap, GiantMushroomGlidesToPos1ThenOnToPos2ThenHangsAsAFallingItem) {
    ElementsWorld w;
    w.ground(-5, 10);
    ItemsControl* m = item(w, itemTypes::GiantMushroom, {2, 3});
    // Switched off so that nothing can set the mushroom off while it glides; its own routine turns
    // the box back on once it hangs.
    m->getComponent<eng::BoxCollider>()->setEnabled(false);
    auto* glide = m->gameObject().addComponent<eng::TweenPosition>();
    glide->duration = 0.5f;
    glide->ignoreTimeScale = false;
    // The end of each glide calls ChangePos, which moves the target on only when the mushroom is
    // at Pos1. The tween belongs to the same object as `m`, so the captured pointer is used only
    // while both exist.
    glide->onFinishedCallback = [m] { m->ChangePos(); };
    m->tweenPos = glide;
    m->Pos1 = {4, 3, 0};
    m->Pos2 = {4, 5, 0};
    w.frames(1);
    EXPECT_TRUE(glide->enabled()) << "it glides as soon as it exists";
    // Called early on purpose: one frame in, the mushroom is still near x 2 and not at Pos1, x 4,
    // so the target must not change.
    m->ChangePos();
    EXPECT_EQ(glide->to, m->Pos1) << "away from Pos1: nothing";
    w.seconds(0.55);
    EXPECT_EQ(glide->to, m->Pos2) << "at Pos1 it goes on";
    w.seconds(0.5);
    EXPECT_NEAR(m->transform().position().y, 5, 1e-4);
    // The second glide has just ended and the kind is still the old one, so the change to a
    // falling item comes some time after arrival, within the next 0.6 s.
    EXPECT_EQ(m->Types, itemTypes::GiantMushroom);
    w.seconds(0.6);
    EXPECT_EQ(m->Types, itemTypes::FallingItem);
    EXPECT_TRUE(m->getComponent<eng::BoxCollider>()->enabled());
    // The test adds no body, so this one was made by the mushroom's routine. All axes are frozen,
    // which lets it hang until it is set off.
    eng::Body* body = m->getComponent<eng::Body>();
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->freezeX() && body->freezeY() && body->freezeRotation());
    EXPECT_FLOAT_EQ(body->mass(), 1000);
    // From here the ordinary falling item path applies: y is released, and the tag turns deadly a
    // tenth of a second later, well inside the 0.3 s wait.
    m->onTriggerBegin(playerCollider(w));
    w.seconds(0.3);
    EXPECT_LT(m->transform().position().y, 5) << "set off, it drops";
    EXPECT_EQ(m->gameObject().tag, "Trap");
}
