#pragma once
// The level screen: six group pages in a scroll view that snaps to one page,
// Next and Previous, the page dot, the dialogs that spend keys (one level for
// one key, a group for its price), the glass breaking over a group unlock,
// and one key per rewarded video watched in the key shop.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/component.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"

class SelectLevel;
class GroupLevel;

class PanelSelectLevel : public eng::Component {
    TRAPLINE_COMPONENT(PanelSelectLevel)
public:
    /// The current instance; a later duplicate removes itself.
    static eng::Ref<PanelSelectLevel> _instance;

    /// Six pages: groups 0 to 4 hold levels, group 5 announces more.
    static constexpr int kGroupCount = 6;

    /// The key shop (its video button calls WatchVideoToAddKey).
    eng::Ref<eng::GameObject> PanelkeyShop;
    /// Offers the tapped level for one key (confirm: BtnUnlockLevel).
    eng::Ref<eng::GameObject> PanelUnlockLevel;
    /// The unlock-level dialog's question, which names the level ("Open level 2 for 1 key?").
    eng::Ref<eng::Label> LabelUnlockLevel;
    /// Offers a group for its price (confirm: UnlockGroupLevel).
    eng::Ref<eng::GameObject> PanelUnlockGrouplevel;
    /// The skin shop panel; carries ShopSkins.
    eng::Ref<eng::GameObject> PanelShopSkins;
    /// The locked level button last tapped.
    eng::Ref<SelectLevel> CurrentSelectLevel;
    /// One group page.
    std::shared_ptr<eng::Prefab> PrefabGroupLevel;
    /// The page last centred by OnCenter, or whose unlock button was last tapped.
    eng::Ref<GroupLevel> CurrentGrouplevel;
    /// The horizontal grid inside the scroll view that holds the pages.
    eng::Ref<eng::Grid> GridGrouplevel;
    /// The scroll view's snap: centres a page and reports the centred one.
    eng::Ref<eng::ScrollView> centerOnChild;
    /// The glass breaking over the screen; its object is inactive otherwise.
    eng::Ref<eng::SkeletonAnimation> _anim;
    /// Crack overlays, one per crack stage (0, 1, 2).
    std::vector<eng::Ref<eng::GameObject>> BreakMirrors;
    /// The text of the group-unlock dialog.
    eng::Ref<eng::Label> LabelUnlockGrouplevel;
    /// The grey page dots, by group number.
    std::vector<eng::Ref<eng::GameObject>> Hinhtronnhungmamauxam;
    /// The dark dot on the page in view.
    eng::Ref<eng::GameObject> Hinhtronmauden;
    /// The group number Next and Previous count from.
    int NextGroup = 0;
    /// The page Next or Previous last found.
    eng::Ref<GroupLevel> nextGroupLevel;

    /// Levels unlocked with a key here; store key "TotalLevelUnlock", 0 when absent.
    static int TotalLevelUnlock();
    static void TotalLevelUnlock(int value);

    /// Centres the view on the page `obj` and makes it CurrentGrouplevel.
    void OnCenter(eng::GameObject* obj);
    /// Toggles the key shop; the skin shop's preview frame shows exactly when it is now hidden.
    void ShowHidePanelKeyshop();
    /// Confirm of the unlock-level dialog: one key for CurrentSelectLevel.
    void BtnUnlockLevel();
    void ShowHideUnlockLevel();
    /// Makes `level` the one the unlock dialog acts on and names it there.
    void NameUnlockLevel(SelectLevel& level);
    /// Shows level `ID`'s page (once the pages are built) with its unlock dialog open.
    void OfferLevel(int ID);
    /// Confirm of the group-unlock dialog: pays and starts the glass breaking.
    void UnlockGroupLevel();
    void ShowHideUnlockGroupLevel();
    /// A rewarded video; one key when it completes.
    void WatchVideoToAddKey();
    void BtnNext();
    void BtnPrevious();
    void ShowHidePanelShopSkin();

    PanelSelectLevel() = default;
    /// Copies what is authored; listeners are registered by the copy itself.
    PanelSelectLevel(const PanelSelectLevel& o);

    void onCreate() override;
    void start() override;
    void onDestroy() override;

private:
    void OncenterScrollview(eng::GameObject& obj);
    void EventControl(const eng::AnimationEvent& e);
    void ShowBreakMirror(int i);
    eng::Routine offerWhenBuilt(int ID);
    // The first page of the grid whose group number is `group`; null when none.
    GroupLevel* pageOf(int group) const;

    int centerListener_ = 0;
    int animHandler_ = 0;
    eng::Ref<eng::SkeletonAnimation> animHandled_;  // the skeleton animHandler_ belongs to
};
