#pragma once
// One page of the level screen: numbers its 15 level buttons, holds its
// unlock price in keys, shows the first-time tutorial hand and performs a
// group unlock (a random level of the page is granted).
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"

class SelectLevel;

class GroupLevel : public eng::Component {
    TRAPLINE_COMPONENT(GroupLevel)
public:
    /// Levels per page; group g holds levels 15g + 1 to 15g + 15.
    static constexpr int kLevelsPerGroup = 15;
    /// Groups above this one hold no levels (the announcement page).
    static constexpr int kLastLevelGroup = 4;

    /// The group's number is in "GroupLevelUnlock".
    bool Unlocked = false;
    /// 0 to 5, given by the level screen when it builds the pages.
    int IDGroup = 0;
    /// The page's level buttons in order.
    std::vector<eng::Ref<SelectLevel>> selectlevels;
    /// The lock decoration.
    eng::Ref<eng::GameObject> Lock;
    /// The unlock button (calls ChooseUnlock); hidden by the level screen after payment.
    eng::Ref<eng::GameObject> BtnUnlock;
    /// The tutorial hand; carries a TweenPosition.
    std::shared_ptr<eng::Prefab> HandClick;
    eng::Ref<eng::GameObject> TextTut;
    /// Parent of the hand copies.
    eng::Ref<eng::GameObject> ParentHand;
    /// Keys this group costs.
    int PriceKeyToUnlock = 0;
    eng::Ref<eng::Label> LabeltextPrice;
    /// The page's normal content.
    eng::Ref<eng::GameObject> Basic;
    /// The content of the page without levels.
    eng::Ref<eng::GameObject> ComingSoon;
    /// Lays out the level buttons.
    eng::Ref<eng::Grid> GridLevel;

    /// The unlock button's tap handler.
    void ChooseUnlock();
    /// Books the group as paid and grants one randomly drawn level of the page.
    void UnlockGroup();
    /// Removes every hand of this page and shows (true) or hides the tutorial text.
    void ShowHideHand(bool check);
    void CheckUnlock();
    /// Group 0 centres the screen on itself; groups 1 and 2 take their prices (10, 15).
    void DelayOncenter();
    /// The tutorial hints of group 0, from the store.
    void CheckTut();
    void ClearHand();

    /// Some level of the page is one the game has built.
    bool HasBuiltLevel() const;

    void start() override;
    void onEnable() override;

private:
    // A hand copy 80 units above `button`; returns it (null without a template).
    eng::GameObject* spawnHand(const SelectLevel& button);
};
