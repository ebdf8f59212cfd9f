#include "game/elements/death_box.h"

#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/physics/collider.h"
#include "game/core/camera_follow.h"
#include "game/core/control.h"
#include "game/core/player_control.h"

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
        // The move buttons stop acting while the chest bites.
        p->Pushed = true;
        p->Pushleft = true;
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
        pull->worldSpace = true;
        pull->ignoreTimeScale = false;
        pull->from = player.transform().position();
        pull->to = BoneHoldPlayer ? BoneHoldPlayer->transform().position() : transform().position();
        pull->duration = kPullTime;
        pull->playForward();
    }
    if (!player.getComponent<eng::TweenScale>()) {
        auto* shrink = player.addComponent<eng::TweenScale>();
        shrink->ignoreTimeScale = false;
        shrink->from = player.transform().localScale();
        shrink->to = {0, 0, 0};
        shrink->duration = kShrinkTime;
        shrink->playForward();
    }
    p->Lose();
}
