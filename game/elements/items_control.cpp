#include "game/elements/items_control.h"

#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "game/core/gameplay_control.h"
#include "game/core/map.h"
#include "game/elements/item_kinds.h"
#include "game/elements/special_ground.h"
#include "game/shell/sound.h"

TRAPLINE_REGISTER(ItemsControl) {
    t.field("Player", &ItemsControl::Player);
    t.field("Types", &ItemsControl::Types);
    t.field("tweenPos", &ItemsControl::tweenPos);
    t.field("GrowthScale", &ItemsControl::GrowthScale);
    t.field("keyShowScale", &ItemsControl::keyShowScale);
    t.field("DelayFalling", &ItemsControl::DelayFalling);
    t.field("TimeDelayfalling", &ItemsControl::TimeDelayfalling);  /// seconds
    t.field("objActive", &ItemsControl::objActive);
    t.field("Pos1", &ItemsControl::Pos1);
    t.field("Pos2", &ItemsControl::Pos2);
    t.field("NextObject", &ItemsControl::NextObject);
    t.method("ChangePos", &ItemsControl::ChangePos);
}

namespace {
// A moving trap turns deadly this long after it starts.
constexpr float kChangeTagDelay = 0.1f;
// A GiantMushroom hangs this long after it has glided to Pos2.
constexpr float kVovanDelay = 1.0f;
constexpr float kHangingMass = 1000.0f;
// The Ta item's block arms a second after the pickup.
constexpr float kCuccutDelay = 1.0f;
const char* const kTrapTag = "Trap";
const char* const kFlipTag = "Flip";

// A position in the tween's own space (local unless it says world).
eng::Vec3 positionFor(const eng::TweenPosition& tween, const eng::Transform& t) {
    return tween.worldSpace ? t.position() : t.localPosition();
}
}  // namespace

bool ItemsControl::taken() {
    // Two overlaps of one step would take it twice (a flip item would flip back).
    if (gameObject().destroying()) return false;
    if (Sound* s = Sound::_instance.get()) s->PlaySoundTakeItem();
    world().destroy(&gameObject());
    return true;
}

void ItemsControl::start() {
    if (Types != itemTypes::GiantMushroom) return;
    eng::TweenPosition* tween = tweenPos.get();
    if (!tween) return;
    tween->from = positionFor(*tween, transform());
    tween->to = Pos1;
    tween->playForward();
}

void ItemsControl::onTriggerBegin(eng::Collider& other) {
    if (!other.gameObject().tagContains(Player)) return;
    if (gameObject().destroying()) return;
    if (item_kinds::OnTrigger react = item_kinds::row(Types).trigger) react(*this);
}

void ItemsControl::onContactBegin(const eng::Contact& c) {
    if (gameObject().destroying()) return;
    if (item_kinds::OnContact react = item_kinds::row(Types).contact) react(*this, c);
}

void ItemsControl::ChangePos() {
    eng::TweenPosition* tween = tweenPos.get();
    if (!tween) return;
    // Only from Pos1: a call on the way there or back does nothing.
    if (!(positionFor(*tween, transform()) == Pos1)) return;
    tween->resetToBeginning();
    tween->from = Pos1;
    tween->to = Pos2;
    tween->playForward();
    startRoutine(DelayVovan());
}

eng::Routine ItemsControl::delayFalling(float seconds) {
    co_await eng::wait(seconds);
    if (auto* body = getComponent<eng::Body>()) {
        body->setConstraints(true, false, true);  // straight down
        body->wake();
    }
    startRoutine(DelayChangeTag());
}

eng::Routine ItemsControl::DelayChangeTag() {
    co_await eng::wait(kChangeTagDelay);
    gameObject().tag = kTrapTag;
}

eng::Routine ItemsControl::DelayVovan() {
    co_await eng::wait(kVovanDelay);
    if (auto* box = getComponent<eng::BoxCollider>()) box->setEnabled(true);
    Types = itemTypes::FallingItem;
    if (!getComponent<eng::Body>()) {
        auto* body = gameObject().addComponent<eng::Body>();
        body->setConstraints(true, true, true);  // hangs until set off
        body->setMass(kHangingMass);
    }
}

eng::Routine ItemsControl::delayCuccut() {
    co_await eng::wait(kCuccutDelay);
    GameplayControl* g = GameplayControl::_instance.get();
    Map* m = g ? g->CurrentMap.get() : nullptr;
    eng::GameObject* block = m ? m->ActiveObj.get() : nullptr;
    if (block && !block->getComponent<SpecialGround>()) {
        block->addComponent<SpecialGround>();  // kind 0: it only bumps
        block->tag = kFlipTag;
    }
}
