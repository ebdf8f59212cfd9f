/*
 * Turns contacts, trigger events and head-reveal calls into block actions according to Types. A
 * player or enemy contact must pass a bottom-hit test, then runs the action ground_kinds::row
 * holds for the kind, and ends in the bump routine unless that action returns false. Standing is
 * tracked by state instead: onContactPersist sets Stay, update runs standTimer while it is set,
 * and onContactEnd clears both the flag and the time. CheckCollision stands apart from the
 * contacts and may change Types itself, after which later events follow the new kind's rules.
 */
#include "game/elements/special_ground.h"

#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/control.h"
#include "game/core/player_control.h"
#include "game/elements/ground_kinds.h"
#include "game/elements/trap_spin.h"

TRAPLINE_REGISTER(SpecialGround) {
    t.field("Types", &SpecialGround::Types);
    t.field("SpriteChange", &SpecialGround::SpriteChange);
    t.field("EnemyLeftMove", &SpecialGround::EnemyLeftMove);
    t.field("speedEnemy", &SpecialGround::speedEnemy);  /// units/s (ShakeGround: a gravity scale)
    t.field("ChangeToBoardGround", &SpecialGround::ChangeToBoardGround);
    t.field("alwaytrigger", &SpecialGround::alwaytrigger);
    t.field("spawnImmotalEnemy", &SpecialGround::spawnImmotalEnemy);
    t.field("ChangedTweenPos", &SpecialGround::ChangedTweenPos);
    t.field("spawnedEnemy", &SpecialGround::spawnedEnemy);
    t.field("ObjSwitch", &SpecialGround::ObjSwitch);
    t.field("trapSpin", &SpecialGround::trapSpin);
    t.field("Cucdatnhaylenmoibienmat", &SpecialGround::Cucdatnhaylenmoibienmat);
    t.field("BoardJump", &SpecialGround::BoardJump);
    t.field("SpriteDat1", &SpecialGround::SpriteDat1);
    t.field("SpriteDat2", &SpecialGround::SpriteDat2);
    t.field("keyShowScale", &SpecialGround::keyShowScale);
    t.field("OnlyBreakByGround", &SpecialGround::OnlyBreakByGround);
    t.field("EnemyCount", &SpecialGround::EnemyCount);
    t.field("MaxEnemytrap", &SpecialGround::MaxEnemytrap);
    t.field("Board", &SpecialGround::Board);
    t.field("Board2", &SpecialGround::Board2);
    t.field("JumpCount", &SpecialGround::JumpCount);
    t.field("timeCount", &SpecialGround::timeCount);  /// seconds
    t.field("MaxJumpCount", &SpecialGround::MaxJumpCount);
    t.field("timeBreak", &SpecialGround::timeBreak);  /// seconds
    t.field("GroupfallingBrick", &SpecialGround::GroupfallingBrick);
    t.field("DontClockClock", &SpecialGround::DontClockClock);
    t.field("Stay", &SpecialGround::Stay);
    t.method("CheckCollision", &SpecialGround::CheckCollision);
    t.method("ShowBoard", &SpecialGround::ShowBoard);
    t.method("BreakGroupFallingBrick", &SpecialGround::BreakGroupFallingBrick);
    t.method("ReturnChangeTweenPos", &SpecialGround::ReturnChangeTweenPos);
}

namespace {
const char* const kPlayerTag = "Player";
const char* const kEnemyTag = "Enemy";
const char* const kGroundTag = "Ground";
const char* const kTrapTag = "Trap";
// A BlurGround and its group while the player is inside: alpha 30 of 255.
constexpr float kBlurAlpha = 30.0f / 255.0f;

// Only these kinds get Stay set by a contact, so the stand timer does not start from contacts on
// other kinds.
bool standsFor(GroundType t) {
    return t == GroundType::BreakGround || t == GroundType::ShakeGround || t == GroundType::FallingGround;
}
}  // namespace

// ---------------------------------------------------------------- geometry

eng::SpriteRenderer* SpecialGround::renderer() const { return getComponent<eng::SpriteRenderer>(); }

// A null sprite leaves the current look in place, so callers need not test for an unset one.
void SpecialGround::setSprite(const SpritePtr& sprite) {
    if (eng::SpriteRenderer* r = renderer(); r && sprite) r->sprite = sprite;
}

float SpecialGround::blockHeight() const {
    const eng::SpriteRenderer* r = renderer();
    return r ? r->drawnSize().y : 0.0f;
}

// The window reaches from 0.1 below the bottom edge up to a third of the height below the centre.
// For h = 1 that is -0.6 to about -0.33, so y = -0.5 counts and y = -0.3, as in a hit on the side,
// does not. With h = 0 (no renderer) it shrinks to -0.1 up to 0.
bool SpecialGround::isBottomHit(float y, float h) { return -0.5f * h - 0.1f <= y && y < h / -3.0f; }

// The world point is brought into the block's own space so that it can be compared with
// blockHeight, which is in local units too.
float SpecialGround::contactHeight(const eng::Contact& c) const {
    const eng::Vec2 p = c.point();
    return transform().inverseTransformPoint({p.x, p.y, 0}).y;
}

// ---------------------------------------------------------------- set-up and the stand timer

void SpecialGround::start() {
    if (Types == GroundType::SwitchGroupGround) ground_kinds::takeGroupLooks(*this);
}

void SpecialGround::update() {
    if (Stay) standTimer();
}

// ---------------------------------------------------------------- head reveal

void SpecialGround::CheckCollision() {
    // Only the invisible kinds are revealed by the head.
    if (Types != GroundType::InvisibleGround && Types != GroundType::InvisibleSpawnEnemy &&
        Types != GroundType::BreakGround)
        return;
    eng::SpriteRenderer* r = renderer();
    if (r) r->setEnabled(true);
    if (PlayerControl* p = Control::CurrentPlayer.get()) p->PlaySound(p->AudioBoxHit);
    if (SpriteChange) setSprite(SpriteChange);
    if (!alwaytrigger) {
        std::vector<eng::Collider*> colliders;
        gameObject().getComponentsInChildren<eng::Collider>(colliders, true);
        for (eng::Collider* c : colliders) c->setTrigger(false);
    }
    // useUp returns false once the block is spent, so repeated calls during one head contact
    // release a single enemy.
    if (Types == GroundType::InvisibleSpawnEnemy && useUp()) enemyDrop(EnemyLeftMove);
    // This comes last because the release above still tests the old kind. Once the kind is
    // BoardGround, the check at the top turns further reveals away.
    if (ChangeToBoardGround) Types = GroundType::BoardGround;
}

// ---------------------------------------------------------------- contacts

void SpecialGround::onContactBegin(const eng::Contact& c) {
    const std::string& tag = c.otherTag();
    if (tag == kPlayerTag || tag == kEnemyTag) {
        const float y = contactHeight(c);
        const float h = blockHeight();
        // This has to come before the falling test below, which would return first for a body
        // landing on top. With the flag set, the contact must lie at the top edge or higher: y at
        // least 0.5 for a block of height 1.
        if (Types == GroundType::HiddenGround && (!Cucdatnhaylenmoibienmat || y >= 0.5f * h)) {
            gameObject().setActive(false);
        }
        // Falling onto a block never sets it off, wherever the contact lies.
        if (c.otherVelocity.y < 0) return;
        // Neither kind reaches the action table or the bump: HiddenGround is dealt with just above
        // and SplitGround in onTriggerBegin.
        if (Types == GroundType::HiddenGround || Types == GroundType::SplitGround) return;
        if (!isBottomHit(y, h)) return;
        // A kind without an action skips this test and goes straight to the bump; an action that
        // returns false suppresses it.
        if (ground_kinds::BottomHit hit = ground_kinds::row(Types).bottomHit; hit && !hit(*this)) return;
        if (!DontClockClock) startRoutine(ClockClock());
    } else if (Types == GroundType::FallingBrick && (tag == kGroundTag || (tag == kTrapTag && !OnlyBreakByGround))) {
        // No height or speed test applies here: touching the ground is enough, or a trap unless
        // OnlyBreakByGround is set.
        breakBlock();
    }
}

void SpecialGround::onContactPersist(const eng::Contact& c) {
    // The tag only has to contain the player tag, while onContactBegin asks for an exact match.
    if (standsFor(Types) && c.otherTag().find(kPlayerTag) != std::string::npos) Stay = true;
}

void SpecialGround::onContactEnd(const eng::Contact& c) {
    if (c.otherTag().find(kPlayerTag) == std::string::npos) return;
    // Stepping off restarts the count.
    timeCount = 0;
    // If another matching body still rests on the block, the next onContactPersist sets Stay again
    // and the count starts from 0.
    Stay = false;
}

// ---------------------------------------------------------------- triggers

void SpecialGround::onTriggerBegin(eng::Collider& other) {
    if (Types == GroundType::SplitGround && other.gameObject().tagContains(kPlayerTag)) ground_kinds::splitApart(*this);
}

void SpecialGround::onTriggerPersist(eng::Collider& other) {
    // The fade is applied on each persist call rather than once on entry, so it holds while the
    // player is inside; onTriggerEnd sets the alpha back to 1.
    if (Types == GroundType::BlurGround && other.gameObject().tagContains(kPlayerTag)) ground_kinds::fade(*this, kBlurAlpha);
}

void SpecialGround::onTriggerEnd(eng::Collider& other) {
    if (Types == GroundType::BlurGround && other.gameObject().tagContains(kPlayerTag)) ground_kinds::fade(*this, 1.0f);
}
