/*
 * Plays a swallow in two stages. When the player touches the trigger, the bite animation starts,
 * the player's movement is blocked and the camera lets go. Nothing more happens until the
 * animation fires its closing event, which reaches EventControl through the handler added in start
 * and leads to NuotPlayer, where the pull, the shrink and the loss begin together. The rule at the
 * end checks level data for what this chain depends on: the hold point, the animation with its
 * event, and a trigger collider.
 */
#include "game/elements/death_box.h"

#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/physics/collider.h"
#include "game/core/camera_follow.h"
#include "game/core/control.h"
#include "game/core/player_control.h"
#include "game/elements/element_rules.h"

TRAPLINE_REGISTER(DeathBox) {
    t.field("BoneHoldPlayer", &DeathBox::BoneHoldPlayer);
    t.method("NuotPlayer", &DeathBox::NuotPlayer);
}

namespace {
const char* const kSwallow = "nuot";
const char* const kBiteClosed = "End_ruonggo_nuot";
constexpr float kPullTime = 0.3f;
constexpr float kShrinkTime = 0.2f;
}  // namespace

void DeathBox::start() {
    _anim = getComponent<eng::SkeletonAnimation>();
    // The lambda captures this, so the handler's id is kept in live_ and onDestroy takes it off
    // again; otherwise the skeleton could call into a destroyed component.
    if (eng::SkeletonAnimation* a = _anim.get())
        live_.handler = a->addEventHandler(
            [this](eng::SkeletonAnimation& s, const eng::AnimationEvent& e) { EventControl(s, e); });
}

void DeathBox::onDestroy() {
    if (eng::SkeletonAnimation* a = _anim.get(); a && live_.handler) a->removeHandler(live_.handler);
}

void DeathBox::onTriggerBegin(eng::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (eng::SkeletonAnimation* a = _anim.get()) a->setAnimation(0, kSwallow, false);
    if (PlayerControl* p = Control::CurrentPlayer.get()) {
        // The move buttons stop acting while the chest bites; a button already
        // held would walk the player on through the chest, so it is let go too.
        p->Pushed = true;
        p->Pushleft = true;
        p->MoveRight = false;
        p->MoveLeft = false;
    }
    if (CameraFollow* camera = CameraFollow::_instance.get()) camera->FollowPlayer = false;
}

void DeathBox::EventControl(eng::SkeletonAnimation&, const eng::AnimationEvent& e) {
    if (e.name == kBiteClosed) NuotPlayer();
}

void DeathBox::NuotPlayer() {
    PlayerControl* p = Control::CurrentPlayer.get();
    if (!p) return;
    eng::GameObject& player = p->gameObject();
    eng::log::info("DeathBox '" + gameObject().name + "' swallows '" + player.name + "'");
    if (!player.getComponent<eng::TweenPosition>()) {
        auto* pull = player.addComponent<eng::TweenPosition>();
        // Both ends below are world positions, so the tween has to work in world space whatever
        // the player's parent is.
        pull->worldSpace = true;
        pull->ignoreTimeScale = false;
        pull->from = player.transform().position();
        pull->to = BoneHoldPlayer ? BoneHoldPlayer->transform().position() : transform().position();
        pull->duration = kPullTime;
        pull->playForward();
    }
    // An existing tween is left as it is, so a second closing event adds no second shrink. Both
    // tweens start now, and the scale reaches zero at 0.2 s, before the 0.3 s pull ends.
    if (!player.getComponent<eng::TweenScale>()) {
        auto* shrink = player.addComponent<eng::TweenScale>();
        shrink->ignoreTimeScale = false;
        shrink->from = player.transform().localScale();
        shrink->to = {0, 0, 0};
        shrink->duration = kShrinkTime;
        shrink->playForward();
    }
    // The loss is declared at once, without waiting for the tweens.
    p->Lose();
}

// ---------------------------------------------------------------- level data

namespace {

void checkChests(const eng::GameObject& level, const level_check::Report& report) {
    level_check::eachComponent<DeathBox>(level, [&](const DeathBox& d) {
        const eng::GameObject& o = d.gameObject();
        if (!d.BoneHoldPlayer) report(&o, "DeathBox.BoneHoldPlayer must be set (where the player is pulled)");
        const eng::AnimationData* bite = element_rules::animation(o, kSwallow);
        if (!bite) {
            element_rules::needAnimation(o, kSwallow, "a DeathBox", report);
        } else {
            // The event matters as much as the animation: without it EventControl would not call
            // NuotPlayer, and the player would stay blocked in front of the chest.
            bool closes = false;
            for (const auto& e : bite->events) closes = closes || e.name == kBiteClosed;
            if (!closes) report(&o, std::string("a DeathBox's \"nuot\" must fire the event \"") + kBiteClosed + "\"");
        }
        // One trigger among several colliders is enough, so a chest may have solid ones too.
        bool trigger = false;
        for (const eng::Collider* c : o.getComponents<eng::Collider>()) trigger = trigger || c->isTrigger();
        if (!trigger) report(&o, "a DeathBox needs a trigger collider (its mouth)");
    });
}

const bool registered = level_check::addRule("DeathBox", &checkChests);

}  // namespace
