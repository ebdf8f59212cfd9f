/*
 * Throws the player off when touched, with a sound, in two ways. A solid contact pushes away from
 * the object's centre, while a trigger overlap pushes along the authored Dir and also sets off the
 * spring's tween, animation and linked traps. Both use Force and the audio source that start finds
 * or creates, so start has to run before the first touch for the sound to be heard. The level
 * checks at the end demand the tweens and animations that the trigger path plays.
 */
#include "game/elements/push.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "game/core/player_control.h"
#include "game/progress/game_pref.h"
#include "game/shell/sound.h"
#include "game/elements/element_rules.h"

TRAPLINE_REGISTER(Push) {
    t.field("Force", &Push::Force);
    t.field("Dir", &Push::Dir);
    t.field("Hole", &Push::Hole);
    t.field("MoveTrap", &Push::MoveTrap);
    t.field("HaveAnimator", &Push::HaveAnimator);
    t.field("MoveThorn", &Push::MoveThorn);
    t.field("_Audio", &Push::_Audio);
}

namespace {
const char* const kSpringLeft = "Blockloxo_Left";
const char* const kSpringUp = "Blockloxo_Up";

// Both an empty ref and an object without a TweenPosition are passed over, since the linked traps
// are optional.
void playPosition(const eng::Ref<eng::GameObject>& o) {
    if (o)
        if (auto* tween = o->getComponent<eng::TweenPosition>()) tween->playForward();
}
}  // namespace

void Push::start() {
    if (auto* own = getComponent<eng::AudioSource>()) {
        // An authored source that the data forgot to name is the spring's all the same.
        if (!_Audio) _Audio = own;
        // A source that came with the object keeps its own clip and mute state; the setup below is
        // only for one added here.
        return;
    }
    auto* source = gameObject().addComponent<eng::AudioSource>();
    // The sound setting is read once, at the start; this code does not follow a change made later.
    source->setMute(GamePref::SoundCheck() == 1);
    if (Sound* s = Sound::_instance.get()) source->setClip(s->AudioPush);
    _Audio = source;
}

void Push::playSound() {
    if (eng::AudioSource* a = _Audio.get()) a->play();
}

void Push::onContactBegin(const eng::Contact& c) {
    if (c.otherTag() != "Player" || !c.other) return;
    auto* player = c.other->getComponent<PlayerControl>();
    if (!player) return;
    // Runs from this object's centre to the player's, with length 1, so Force alone sets the
    // strength: a player 3 right and 4 up gives (0.6, 0.8). Unlike the trigger path, the player's
    // velocity is not cleared first.
    const eng::Vec3 away = (player->transform().position() - transform().position()).normalized();
    player->Push(away, Force);
    playSound();
}

void Push::onTriggerBegin(eng::Collider& other) {
    // The tag and PlayerControl are looked up on the collider's body object, which need not be the
    // object that holds the collider.
    eng::GameObject& o = other.bodyObject();
    if (!o.compareTag("Player")) return;
    auto* player = o.getComponent<PlayerControl>();
    if (!player) return;
    playSound();
    // Stopped first, so the launch is the same whatever the player's speed.
    if (eng::Body* body = player->Rig.get()) body->setVelocity({0, 0});
    player->Push(Dir, Force);
    // A Hole launches in the same way but skips the scale tween, which is why the checker does not
    // ask it for one.
    if (!Hole)
        if (auto* tween = getComponent<eng::TweenScale>()) tween->playForward();
    playPosition(MoveTrap);
    if (HaveAnimator) {
        if (auto* anim = getComponent<eng::SkeletonAnimation>()) {
            // Left is tested first, so Dir (-1, 1) plays the left animation; Dir (1, 0) matches
            // neither and plays none.
            if (Dir.x < 0) anim->setAnimation(0, kSpringLeft, false);
            else if (Dir.y > 0) anim->setAnimation(0, kSpringUp, false);
        }
    }
    playPosition(MoveThorn);
}

// ---------------------------------------------------------------- level data

namespace {

void checkSprings(const eng::GameObject& level, const level_check::Report& report) {
    level_check::eachComponent<Push>(level, [&](const Push& p) {
        const eng::GameObject& o = p.gameObject();
        if (!p.Hole && !o.getComponent<eng::TweenScale>()) report(&o, "a Push that is not a Hole needs a TweenScale (its spring)");
        if (p.HaveAnimator) {
            // Both animations are required whatever Dir is, although a single launch plays one at
            // most.
            element_rules::needAnimation(o, kSpringLeft, "a Push with HaveAnimator", report);
            element_rules::needAnimation(o, kSpringUp, "a Push with HaveAnimator", report);
        }
        // An unset ref is fine. For a set one the report names the linked trap, not the Push,
        // because the tween is missing there.
        for (const auto* moving : {&p.MoveTrap, &p.MoveThorn})
            if (*moving && !(*moving)->getComponent<eng::TweenPosition>())
                report(moving->get(), "a Push's moving trap needs a TweenPosition");
    });
}

// Holds for any object with a Push, Hole or not, as both kinds launch the player.
bool throws(const eng::GameObject& o) { return o.getComponent<Push>() != nullptr; }

const bool registered = level_check::addRule("Push", &checkSprings) && level_check::addUnmodelled("Push", &throws);

}  // namespace
