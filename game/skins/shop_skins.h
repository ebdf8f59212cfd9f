#pragma once
// The skin shop's preview area: the chosen skin's animated preview, its name,
// its unlock condition and the one action button (use / unlock).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/render/sprite.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_sprite.h"

class ChooseSkins;

class ShopSkins : public eng::Component {
    TRAPLINE_COMPONENT(ShopSkins)
public:
    /// One animated preview per skin, by skin number.
    std::vector<eng::Ref<eng::GameObject>> Player;
    /// One unlock-condition display per skin; entry 7 tells that one video unlocks the skin.
    std::vector<eng::Ref<eng::GameObject>> DieukienUnlock;
    eng::Ref<eng::GameObject> LabelUsed;
    eng::Ref<eng::GameObject> LabelUse;
    /// The frame around the preview.
    eng::Ref<eng::GameObject> KhungShowAnim;
    /// The skin button last tapped; none until one is.
    eng::Ref<ChooseSkins> CurrentChooseSkin;
    eng::Ref<eng::Label> LabelNameShow;
    std::vector<std::string> LabelName;
    std::shared_ptr<const eng::Sprite> BasicButton;
    std::shared_ptr<const eng::Sprite> SelectedButton;
    eng::Ref<eng::UISprite> ButtonBuy;

    /// The display of the one-video unlock, shared by every skin the meter filled for.
    static constexpr int kOneVideoDisplay = 7;

    void start() override;
    /// Draws the preview area for skin `index`.
    void ShowPlayer(int index, bool unlocked);
    /// The action button's tap handler; nothing until a skin button was tapped.
    void UnlockSkin();
    /// Shows or hides the frame around the preview.
    void ShowHideAnimPlayer(bool check);
};
