#pragma once
// One skin button of the skin shop: shows whether its skin is owned and, for
// a locked skin, what unlocks it (keys, a number of videos, a number of
// completed levels, or one video once the reward meter filled for it).
#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/ui/label.h"

class ShopSkins;

class ChooseSkins : public eng::Component {
    TRAPLINE_COMPONENT(ChooseSkins)
public:
    eng::Ref<ShopSkins> shopSkins;
    /// The skin number.
    int ID = 0;
    /// The padlock over the button while the skin is locked.
    eng::Ref<eng::GameObject> Lock;
    bool Unlocked = false;
    /// Keys that unlock the skin, when above 0.
    int Key = 0;
    /// Rewarded videos that unlock the skin, when above 0.
    int WatchVideo = 0;
    /// Completed levels that unlock the skin, when above 0.
    int LevelCompleted = 0;
    eng::Ref<eng::Label> LabelWatchVideo;
    bool AlwaysUnlocked = false;

    void onEnable() override;
    /// The skin button's tap handler.
    void SelectSkin();
    /// The action button's handler for this skin: use, pay keys or watch videos.
    void UnlockSkin();
    void CheckUnlock();
    /// Owns the skin and puts it in use.
    void Unlock();
};
