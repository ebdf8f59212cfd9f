#pragma once
// The game scene's panels: main menu and in-game view, the main menu's pages,
// the lose and win panels with their presentation, the pause button (which
// sometimes runs away instead of pausing), resume, and the privacy-options
// button.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

class GameUI : public eng::Component {
    TRAPLINE_COMPONENT(GameUI)
public:
    /// The current instance; a later duplicate destroys its own object.
    static eng::Ref<GameUI> _instance;

    // Result panels (switched by SetActivePanel).
    eng::Ref<eng::GameObject> PanelLose;
    eng::Ref<eng::GameObject> PanelWin;
    /// The win panel's way on to the next level; shown when the game has one.
    eng::Ref<eng::GameObject> BtnNextLevel;
    // Top-level views (SetActivePanelUI).
    eng::Ref<eng::GameObject> PanelMainmenu;
    eng::Ref<eng::GameObject> PanelIngame;
    // Pages of the main menu (SetActiveUI).
    eng::Ref<eng::GameObject> PanelMain1;
    eng::Ref<eng::GameObject> PanelSetting;
    eng::Ref<eng::GameObject> PanelShopkey;
    eng::Ref<eng::GameObject> PanelSelectLevel;

    eng::Ref<eng::GameObject> PanelPause;
    /// Rating prompts, with and without a key reward.
    eng::Ref<eng::GameObject> PanelrateToReward;
    eng::Ref<eng::GameObject> PanelRateNokey;
    /// Opens the privacy-options form; shown only when the consent step asks for it.
    eng::Ref<eng::GameObject> btnGDPR;
    /// The three places the pause button can stand.
    std::vector<eng::Ref<eng::GameObject>> Pos;
    eng::Ref<eng::GameObject> ButtonPause;
    /// The in-game control buttons (hidden and shown by the O and P keys).
    std::vector<eng::Ref<eng::GameObject>> ButtonIngame;
    /// Scratch list of candidate places for the pause button.
    std::vector<int> Listrd;
    /// Index into Pos of the pause button's current place.
    int OldPos = 0;
    /// Levels started since the last rating answer.
    int LevelplayCount = 0;

    /// Result panels: each of PanelLose, PanelWin is active exactly when its name is `activePanel`.
    void SetActivePanel(std::string activePanel);
    /// Top-level views: PanelMainmenu, PanelIngame.
    void SetActivePanelUI(std::string activePanel);
    /// Main-menu pages: PanelMain1, PanelSetting, PanelShopkey, PanelSelectLevel.
    void SetActiveUI(std::string activePanel);

    /// The attempt was lost (called 1 s after the player's death).
    void Lose();
    /// The attempt was won (time is already frozen).
    void Win();

    void BtnPlay();
    void BtnSetting();
    void BtnBack();
    /// Pauses 7 times in 10; otherwise the button jumps to another of its places.
    void BtnPause();
    void Resume();
    void ShowPanelrate(bool havereward);
    void ShowHideButtonIngame(bool check);
    void ShowPrivacyOptionsForm();

    void onCreate() override;
    void start() override;
    void update() override;

private:
    static void setActiveSet(const std::vector<eng::Ref<eng::GameObject>>& set, const std::string& name);
};
