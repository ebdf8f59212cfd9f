#include "game/core/camera_follow.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/core/gameplay_control.h"
#include "game/core/map.h"
#include "game/progress/assist_pref.h"

eng::Ref<CameraFollow> CameraFollow::_instance;

TRAPLINE_REGISTER(CameraFollow) {
    t.field("Target", &CameraFollow::Target);
    t.field("FollowPlayer", &CameraFollow::FollowPlayer);
    t.field("FollowY", &CameraFollow::FollowY);
    t.field("FollowAllTime", &CameraFollow::FollowAllTime);
    t.field("FollowFull", &CameraFollow::FollowFull);
    t.field("CameraLimit", &CameraFollow::CameraLimit);
    t.field("PosFixedCam", &CameraFollow::PosFixedCam);
    t.field("TargetFixedCam", &CameraFollow::TargetFixedCam);
    t.field("CameraMinLimit", &CameraFollow::CameraMinLimit);
    t.field("MinY", &CameraFollow::MinY);
    t.field("FixedCamCheck", &CameraFollow::FixedCamCheck);
    t.field("SwitchCamera", &CameraFollow::SwitchCamera);
    t.field("Pos1", &CameraFollow::Pos1);
    t.field("Pos2", &CameraFollow::Pos2);
    t.field("Pos3", &CameraFollow::Pos3);
    t.field("Pos4", &CameraFollow::Pos4);
    t.field("CurrentPos", &CameraFollow::CurrentPos);
    t.field("PosXCanSwitch", &CameraFollow::PosXCanSwitch);
    t.field("PosYCanSwitch", &CameraFollow::PosYCanSwitch);
    t.field("FollowYCao", &CameraFollow::FollowYCao);
    t.field("Ycao1", &CameraFollow::Ycao1);
    t.field("Ycao2", &CameraFollow::Ycao2);
    t.field("Ycao3", &CameraFollow::Ycao3);
    t.field("Ycao4", &CameraFollow::Ycao4);
    t.method("Init", &CameraFollow::Init);
}

namespace {
// The camera always stands at this depth.
constexpr float kDepth = -10.0f;
// A player below this height is in a pit.
constexpr float kPitTop = -3.0f;
// Deep in a pit the player's feet stay this far below the middle of the
// picture, above the thumb buttons, with the way down in view; over the first
// 1.5 units of the drop the camera closes in at twice the player's speed, so
// it leaves the ordinary height without a jump.
constexpr float kPitFeetBelowMiddle = 1.5f;

float PitHeight(float ty) {
    const float deep = kPitTop - kPitFeetBelowMiddle;
    return ty >= deep ? 2.0f * (ty - kPitTop) : ty + kPitFeetBelowMiddle;
}
// Glide per frame toward a switch position, a band or the fixed point; the
// game runs at 60 frames a second (slowed play glides slower to match).
constexpr float kStep = 0.2f;
}  // namespace

void CameraFollow::onCreate() {
    if (_instance && _instance.get() != this) {
        world().destroy(&gameObject());
        return;
    }
    _instance = this;
    if (auto* cam = getComponent<eng::Camera>()) wideCamSize_ = cam->orthographicSize;
    const eng::ScreenSize s = eng::screenSize(world());
    measuredWidth_ = s.width;
    measuredHeight_ = s.height;
    MeasureScreen(static_cast<float>(s.width), static_cast<float>(s.height));
    Init();
}

void CameraFollow::CheckScreen() {
    const eng::ScreenSize s = eng::screenSize(world());
    if (s.width == measuredWidth_ && s.height == measuredHeight_) return;
    measuredWidth_ = s.width;
    measuredHeight_ = s.height;
    const float oldRatio = CameraRatio;
    MeasureScreen(static_cast<float>(s.width), static_cast<float>(s.height));
    if (CameraRatio == oldRatio) return;
    GameplayControl* play = GameplayControl::_instance.get();
    Map* map = play ? play->CurrentMap.get() : nullptr;
    // A level that has handed its values over adapts them; otherwise the
    // camera waits at the start position of the new shape.
    if (!map || !map->ScreenChanged()) Init();
}

void CameraFollow::Retune(float _CameraLimit, float _CameraMinLimit, eng::Vec3 _Pos1, eng::Vec3 _Pos2,
                          eng::Vec3 _Pos3, eng::Vec3 _Pos4, float _PosXCanSwitch) {
    CameraLimit = _CameraLimit;
    CameraMinLimit = _CameraMinLimit;
    Pos1 = _Pos1;
    Pos2 = _Pos2;
    Pos3 = _Pos3;
    Pos4 = _Pos4;
    PosXCanSwitch = _PosXCanSwitch;
    eng::GameObject* target = Target.get();
    // Full follow and the switch positions place the camera themselves on the next frame.
    if (FollowFull || SwitchCamera || !FollowPlayer || !target) return;
    // Where following would have left the camera at this shape: on the player,
    // or at the bound the player stands beyond.
    const float lower = FollowAllTime ? CameraMinLimit : -DifferentPos;
    const float x = std::min(std::max(target->transform().position().x, lower), CameraLimit);
    const eng::Vec3 cam = transform().position();
    transform().setPosition({x, cam.y, kDepth});
}

void CameraFollow::MeasureScreen(float width, float height) {
    CameraRatio = width / height;
    // 4:3-like screens show less to the right: levels shift their limits by this.
    DifferentPos = CameraRatio < 1.5f ? 2.0f : 0.0f;
}

void CameraFollow::Init() { transform().setPosition({-DifferentPos, 0, kDepth}); }

void CameraFollow::SetParameter(bool _FollowY, bool _FollowAllTime, bool _FollowFull, eng::GameObject* _Target,
                                float _CameraLimit, float _CameraMinLimit, float _PosFixedCam, float _TargetFixedCam,
                                bool _SwitchCamera, eng::Vec3 _Pos1, eng::Vec3 _Pos2, eng::Vec3 _Pos3,
                                eng::Vec3 _Pos4, float _PosXCanSwitch, float _PosYCanSwitch, bool _FollowYcao,
                                float _Ycao1, float _Ycao2, float _Ycao3, float _Ycao4) {
    FollowY = _FollowY;
    FollowAllTime = _FollowAllTime;
    FollowFull = _FollowFull;
    Target = _Target;
    CameraLimit = _CameraLimit;
    CameraMinLimit = _CameraMinLimit;
    PosFixedCam = _PosFixedCam;
    TargetFixedCam = _TargetFixedCam;
    SwitchCamera = _SwitchCamera;
    Pos1 = _Pos1;
    Pos2 = _Pos2;
    Pos3 = _Pos3;
    Pos4 = _Pos4;
    PosXCanSwitch = _PosXCanSwitch;
    PosYCanSwitch = _PosYCanSwitch;
    FollowYCao = _FollowYcao;
    Ycao1 = _Ycao1;
    Ycao2 = _Ycao2;
    Ycao3 = _Ycao3;
    Ycao4 = _Ycao4;
    FixedCamCheck = false;
    FollowPlayer = true;
    MinY = 0;
    // CurrentPos is kept: a switch level that starts where the last one ended does not glide.
    if (_Target && _Target->transform().position().x > CameraLimit && !FollowY)
        transform().setPosition({CameraLimit, 0, kDepth});
}

void CameraFollow::StepToward(eng::Vec3 p) {
    transform().setPosition(eng::Vec3::moveTowards(transform().position(), p, AssistPref::perFrame(kStep)));
}

void CameraFollow::lateUpdate() {
    CheckScreen();
    eng::GameObject* target = Target.get();
    if (FollowFull) {
        if (target) {
            const eng::Vec3 t = target->transform().position();
            transform().setPosition({t.x, t.y, t.z + kDepth});
        }
        return;
    }
    if (SwitchCamera) {
        if (!target) return;
        const eng::Vec3 t = target->transform().position();
        const bool left = t.x < PosXCanSwitch, high = t.y > PosYCanSwitch;
        const eng::Vec3 p = left ? (high ? Pos1 : Pos3) : (high ? Pos2 : Pos4);
        if (!(CurrentPos == p)) {
            StepToward(p);
            if (transform().position() == p) CurrentPos = p;
        }
        return;
    }
    if (FollowPlayer && target) FollowMode(target->transform().position());
    FixedPoint();
}

void CameraFollow::FollowMode(eng::Vec3 t) {
    if (FollowAllTime) {
        if (CameraMinLimit < t.x && t.x < CameraLimit) transform().setPosition({t.x, 0, kDepth});
        return;
    }
    if (!(-DifferentPos < t.x && t.x < CameraLimit)) return;
    const eng::Vec3 cam = transform().position();
    if (FollowY) {
        // Pits: below -3 the camera goes down with the player, never back up while it stays low.
        if (t.y <= kPitTop) {
            const float h = PitHeight(t.y);
            const float y = h < MinY ? h : MinY;
            transform().setPosition({t.x, y, kDepth});
        } else {
            transform().setPosition({t.x, 0, kDepth});
        }
        const float camY = transform().position().y;
        if (MinY >= camY) MinY = camY;
    } else if (FollowYCao) {
        if (t.y < Ycao2) {
            transform().setPosition({t.x, Ycao1, kDepth});
        } else {
            const float band = t.y < Ycao3 ? Ycao2 : Ycao4;
            // Rising into a band glides up first and leaves x alone meanwhile.
            if (cam.y < band) StepToward({cam.x, band, kDepth});
            else transform().setPosition({t.x, band, kDepth});
        }
    } else {
        transform().setPosition({t.x, 0, kDepth});
    }
}

void CameraFollow::FixedPoint() {
    if (!(PosFixedCam > 0 && transform().position().x > PosFixedCam)) return;
    FollowPlayer = false;
    if (FixedCamCheck) return;
    StepToward({TargetFixedCam, 0, kDepth});
    if (transform().position().x >= TargetFixedCam) FixedCamCheck = true;
}
