/*
 * Engine callbacks drive the block, and its tag carries the result: other objects read "Trap",
 * "Ground" or "Flip" from it. Entering the trigger springs the block and switches that trigger
 * off, leaving contact uses out of TrollMoveGround blocks moves the tween's end, and landing
 * removes the body of a FallingGround block. The flags are independent, so one block can combine
 * these reactions. The second half registers a level check for the components and references that
 * the callbacks otherwise skip silently when absent.
 */
#include "game/elements/ground_trap.h"

#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/render/sprite_renderer.h"
#include "game/elements/special_ground.h"
#include "game/elements/element_rules.h"

TRAPLINE_REGISTER(GroundTrap) {
    t.field("NextTrap", &GroundTrap::NextTrap);
    t.field("NextTween", &GroundTrap::NextTween);
    t.field("TrollMoveGround", &GroundTrap::TrollMoveGround);
    t.field("bangchuyen", &GroundTrap::bangchuyen);
    t.field("FallingGround", &GroundTrap::FallingGround);
    t.field("ConnectGround", &GroundTrap::ConnectGround);
    t.field("OBJConnectGround", &GroundTrap::OBJConnectGround);
    t.method("ChangeTag", &GroundTrap::ChangeTag);
}

namespace {
// How much further a troll block slides each time it is stepped off.
constexpr float kTrollSlide = 1.5f;
}  // namespace

// Switching off the block's own triggers is what makes this a single event, as no separate flag is
// kept. The solid colliders stay on, so the player can still touch the block under its new tag.
void GroundTrap::onTriggerBegin(eng::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (auto* tween = getComponent<eng::TweenPosition>()) tween->playForward();
    if (auto* renderer = getComponent<eng::SpriteRenderer>()) renderer->setEnabled(true);
    for (auto& trap : NextTrap)
        if (trap)
            for (eng::Collider* c : trap->getComponents<eng::Collider>()) c->setEnabled(true);
    // It springs once; its solid colliders stay.
    for (eng::Collider* c : gameObject().getComponents<eng::Collider>())
        if (c->isTrigger()) c->setEnabled(false);
    // The return comes before the retagging below, so a bangchuyen block keeps its old tag even
    // when it has no child to start.
    if (bangchuyen) {
        if (transform().childCount() > 0) transform().child(0).gameObject().setActive(true);
        return;
    }
    gameObject().tag = "Trap";
}

void GroundTrap::onContactEnd(const eng::Contact& c) {
    if (!TrollMoveGround || c.otherTag() != "Player") return;
    auto* tween = getComponent<eng::TweenPosition>();
    if (!tween) return;
    // The start is read in the same space the tween works in; mixing world and local coordinates
    // would make a block under a moved parent jump.
    tween->from = tween->worldSpace ? transform().position() : transform().localPosition();
    // The shift is added to the stored end and so accumulates: an end at x = 4 becomes 5.5 after
    // the first step off and 7 after the second.
    tween->to.x += kTrollSlide;  // the end keeps moving further each time
    tween->playForward();
    tween->resetToBeginning();
}

void GroundTrap::onContactBegin(const eng::Contact& c) {
    if (!FallingGround || c.otherTag() != "Ground") return;
    // The flag is cleared even if no block was found, so a later landing does not try the collapse
    // again.
    if (ConnectGround) {
        if (OBJConnectGround)
            if (auto* block = OBJConnectGround->getComponent<SpecialGround>()) block->BreakGroupFallingBrick();
        ConnectGround = false;
    }
    // The new tag lets another falling block settle on top of this one, since landing is
    // recognised by the "Ground" tag.
    gameObject().tag = "Ground";
    if (auto* body = getComponent<eng::Body>()) world().destroy(body);
}

void GroundTrap::ChangeTag() {
    gameObject().tag = "Flip";
    if (eng::TweenPosition* tween = NextTween.get()) tween->playForward();
}

// ---------------------------------------------------------------- level data

namespace {

void checkGroundTraps(const eng::GameObject& level, const level_check::Report& report) {
    level_check::eachComponent<GroundTrap>(level, [&](const GroundTrap& g) {
        const eng::GameObject& o = g.gameObject();
        bool trigger = false;
        for (const eng::Collider* c : o.getComponents<eng::Collider>()) trigger = trigger || c->isTrigger();
        // A block with neither a trigger nor TrollMoveGround may go without a tween, because then
        // only ChangeTag plays one, and that is NextTween.
        if (trigger || g.TrollMoveGround) element_rules::needPositionTween(o, "a GroundTrap that springs or slides", report);
        if (g.bangchuyen && o.transform().childCount() == 0)
            report(&o, "a GroundTrap with bangchuyen needs a child (the conveyor it starts)");
        if (g.ConnectGround && (!g.OBJConnectGround || !g.OBJConnectGround->getComponent<SpecialGround>()))
            report(&o, "GroundTrap.OBJConnectGround must be a SpecialGround block with ConnectGround");
        if (g.FallingGround && !o.getComponent<eng::Body>())
            report(&o, "a falling GroundTrap needs a Body (it settles by losing it)");
        for (size_t i = 0; i < g.NextTrap.size(); ++i)
            if (!g.NextTrap[i]) report(&o, "GroundTrap.NextTrap item " + std::to_string(i) + " is empty");
    });
}

// Troll and falling blocks move; the recorded input proves a way past them.
bool movingTrap(const eng::GameObject& o) {
    // Blocks that merely turn deadly are left out; only the three flags that set something moving
    // count.
    const auto* g = o.getComponent<GroundTrap>();
    return g && (g->TrollMoveGround || g->FallingGround || g->bangchuyen);
}

const bool registered = level_check::addRule("GroundTrap", &checkGroundTraps) &&
                        level_check::addUnmodelled("GroundTrap", &movingTrap);

}  // namespace
