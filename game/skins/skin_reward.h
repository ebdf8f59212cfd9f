#pragma once
// The skin reward meter: a silhouette of the next reward skin (1, 2, then 3)
// that fills a step each time the meter is shown; full, it offers the skin
// for one rewarded video. After skin 3 it hides itself for good.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"
#include "engine/render/sprite.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_sprite.h"

class SkinReward : public eng::Component {
    TRAPLINE_COMPONENT(SkinReward)
public:
    eng::Ref<eng::GameObject> GroupRewardSkin;
    /// The claim group; its button calls GetSkinReward.
    eng::Ref<eng::GameObject> GroupGetit;
    /// The fill and its percentage label.
    eng::Ref<eng::GameObject> GroupCurrentProgress;
    eng::Ref<eng::UISprite> SpriteShadow;
    /// The target skin's coloured image, drawn with a fill amount.
    eng::Ref<eng::UISprite> SpriteFillReward;
    eng::Ref<eng::Label> LabelProgress;
    /// Silhouettes and coloured images, by CurrentSkinReward.
    std::vector<std::shared_ptr<const eng::Sprite>> ArrayShadowReward;
    std::vector<std::shared_ptr<const eng::Sprite>> ArrayFillReward;
    /// The fill animation in progress; 0 when none.
    eng::RoutineId Coro = 0;

    /// Fill in percent, store key "CurrentProgress"; writing redraws the meter.
    static float CurrentProgress();
    void CurrentProgress(float value);

    /// Percentage points one showing adds for a given CurrentSkinReward (0 when none is left).
    static int StepFor(int currentSkinReward);

    void onEnable() override;
    void update() override;
    /// Advances the fill by `step` percentage points.
    void CheckProgressFillSkin(float step);
    /// The claim button's tap handler: one rewarded video gives the target skin.
    void GetSkinReward();
    void AddProgress();
    /// Resets the fill and targets the lowest skin of 1 to 3 neither owned nor one video away.
    void CheckNextSkin();
    void CheckImage();
    /// Moves the fill from `from` to `to` in whole points over `duration` seconds of game time.
    eng::Routine demdiemPoint(float from, float to, float duration);
};
