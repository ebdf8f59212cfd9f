#pragma once
// One level button of the level screen: shows whether its level is locked,
// open or passed, starts the level when tapped (or, as a trick, sometimes
// jumps elsewhere on its page), and opens the unlock dialog when locked.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/render/sprite.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_sprite.h"

class SelectLevel : public eng::Component {
    TRAPLINE_COMPONENT(SelectLevel)
public:
    int ID = 0;
    std::shared_ptr<const eng::Sprite> Lock;
    std::shared_ptr<const eng::Sprite> Unlock;
    std::shared_ptr<const eng::Sprite> Pass;
    eng::Ref<eng::Label> LabelLevel;
    bool Unlocked = false;
    bool Passed = false;
    eng::Ref<eng::UISprite> Sprite;
    /// Percent chance that a tap makes the button jump instead of starting the level.
    int rdTile = 0;

    void onCreate() override;
    void start() override;
    /// Redraws from the store 0.1 s after each activation (unlocks made while hidden).
    void onEnable() override;
    /// The tap handler.
    void ChooseLevel();
    /// Adds the level to the unlocked list and redraws the button.
    void UnlockLevel();
    /// Redraws the button from the store.
    void CheckUnlock();

    /// The jump chance of a level: 0 for levels 1 to 3, then 5, 10, 15, and 20 from level 7.
    static int JumpChance(int level);
    /// The game has a level template for `level` (GameplayControl.PrefabsMap).
    static bool IsBuilt(int level);
};
