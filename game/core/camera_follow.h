#pragma once
// On the main camera: places it after every frame in the level's mode (full
// follow, four fixed positions, follow between limits, pits, height bands,
// and a fixed point that ends the following), and measures the screen's
// aspect ratio once for the level and the revive flow.
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

class CameraFollow : public eng::Component {
    TRAPLINE_COMPONENT(CameraFollow)
public:
    static eng::Ref<CameraFollow> _instance;

    /// The followed node (the player).
    eng::Ref<eng::GameObject> Target;
    bool FollowPlayer = false;
    bool FollowY = false;
    bool FollowAllTime = false;
    bool FollowFull = false;
    /// Target x at or beyond which the camera stops following (units).
    float CameraLimit = 0;
    /// Camera x beyond which following ends for good; 0 or less: never.
    float PosFixedCam = 0;
    /// Camera x at which the camera then settles.
    float TargetFixedCam = 0;
    /// Target x at or below which the all-time follow stops.
    float CameraMinLimit = 0;
    /// Lowest camera height reached in pit mode.
    float MinY = 0;
    /// The camera has reached TargetFixedCam.
    bool FixedCamCheck = false;
    bool SwitchCamera = false;
    eng::Vec3 Pos1, Pos2, Pos3, Pos4;
    /// The switch position reached last; kept across levels.
    eng::Vec3 CurrentPos{0, 0, 0};
    float PosXCanSwitch = 0;
    float PosYCanSwitch = 0;
    bool FollowYCao = false;
    float Ycao1 = 0, Ycao2 = 0, Ycao3 = 0, Ycao4 = 0;
    /// Screen width / height, measured at creation.
    float CameraRatio = 16.0f / 9.0f;
    /// 2 when CameraRatio < 1.5, else 0.
    float DifferentPos = 0;

    /// Configures the camera for a level (called by Map.Delay).
    void SetParameter(bool _FollowY, bool _FollowAllTime, bool _FollowFull, eng::GameObject* _Target,
                      float _CameraLimit, float _CameraMinLimit, float _PosFixedCam, float _TargetFixedCam,
                      bool _SwitchCamera, eng::Vec3 _Pos1, eng::Vec3 _Pos2, eng::Vec3 _Pos3, eng::Vec3 _Pos4,
                      float _PosXCanSwitch, float _PosYCanSwitch, bool _FollowYcao, float _Ycao1, float _Ycao2,
                      float _Ycao3, float _Ycao4);
    /// Camera back to its start position (-DifferentPos, 0, -10).
    void Init();
    /// Re-measures the ratio (creation does this; tests and screen changes call it).
    void MeasureScreen(float width, float height);
    /// The level's values for a new screen ratio, mid-level: limits and switch
    /// positions change, what the camera has done so far (fixed point, pit
    /// depth, switch position) stays, and the camera stands where the new
    /// limits put it.
    void Retune(float _CameraLimit, float _CameraMinLimit, eng::Vec3 _Pos1, eng::Vec3 _Pos2, eng::Vec3 _Pos3,
                eng::Vec3 _Pos4, float _PosXCanSwitch);
    /// The camera's orthographic size as the scene gives it (the size for screens that are not narrow).
    float WideCamSize() const { return wideCamSize_; }

    void onCreate() override;
    void lateUpdate() override;

private:
    /// Follows a change of the screen's size (a resized window).
    void CheckScreen();
    /// One 0.2-unit step toward `p` (exactly there when within reach).
    void StepToward(eng::Vec3 p);
    void FollowMode(eng::Vec3 t);
    void FixedPoint();
    float wideCamSize_ = 5;
    int measuredWidth_ = 0, measuredHeight_ = 0;
};
