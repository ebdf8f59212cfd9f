#pragma once
// The manager of the level being played: turns a level number into a running
// level behind a fade, counts deaths, books wins into the progress store, and
// runs replay, revive after a rewarded video and the return home.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "engine/core/type_registry.h"

namespace eng {
class Label;
}
class Map;

class GameplayControl : public eng::Component {
    TRAPLINE_COMPONENT(GameplayControl)
public:
    /// The current instance; a later duplicate destroys its own object.
    static eng::Ref<GameplayControl> _instance;

    /// The attempt is live: the player moves, enemies act, Win and Lose take effect.
    bool _isStart = true;
    /// The on-screen down button, shown by the player over pipes and the finish.
    eng::Ref<eng::GameObject> BtnDown;
    /// The in-game counter of the coins still to take; shown only while a coin level is played.
    eng::Ref<eng::GameObject> CoinCounter;
    /// Number of the level being played, from 1.
    int CurrentIDLevel = 0;
    /// The running level's Map (each Map writes itself here).
    eng::Ref<Map> CurrentMap;
    /// Where a revived player is put, in the level's local coordinates.
    eng::Vec3 lastPosOnGround;
    /// The fade cover of level changes; its object is inactive between fades.
    eng::Ref<eng::TweenAlpha> FlashScene;
    /// Horizontal position of the super boss, carried across a revive.
    float OldPosSuperBossX = 0;
    /// Holds only the running level.
    eng::Ref<eng::GameObject> ParentLevel;
    /// Level templates; level N is element N - 1.
    std::vector<std::shared_ptr<eng::Prefab>> PrefabsMap;
    /// Brick-break effect.
    std::shared_ptr<eng::Prefab> EfxGachvo;
    eng::Ref<eng::Label> LabelDeathCount;
    /// On the win panel: keys this win earned ("x2" or "0").
    eng::Ref<eng::Label> LabelKeyCollect;
    /// Frame count of the frame in which the running level was put in place
    /// (-1 before the first); its recorded input counts frames from the next one.
    int64_t levelStartFrame = -1;

    /// Replaces the running level by level `ID` and switches to the in-game view.
    void SelectLevel(int ID);
    /// Starts delaySelectLevel(ID) (the level button sets CurrentIDLevel after).
    void PlayTweenSelectLevel(int ID);
    /// Fade in, SelectLevel, fade out; real-time waits.
    eng::Routine delaySelectLevel(int ID);
    /// Restarts the current level from its template.
    void Replay();
    /// The win panel's next level: an open one starts behind the fade; a locked
    /// one opens the level screen on its page with its unlock dialog.
    void NextLevel();
    /// The game has level `ID` (its slot in PrefabsMap holds a template).
    bool IsBuilt(int ID) const;
    /// Level `ID` may be played: level 1, or one the player has unlocked.
    static bool IsOpen(int ID);
    /// Leaves the level for the main menu.
    void BtnHome();
    /// Asks for a rewarded video; on completion revives at the last safe point.
    void Revive();
    /// The revive sequence without a video.
    void DelayRevive();
    /// The revive sequence: fade, replay, player to lastPosOnGround, fade out.
    eng::Routine PlayTweenFlashScene();
    /// Books the win of CurrentIDLevel (keys and progress on the first win).
    void Playerwin();
    /// Stored "DeathCount" (0 when absent).
    int DeathCount() const;
    /// Stores the count and shows the stored value on LabelDeathCount.
    void DeathCount(int value);
    void PlayerDeath();
    /// "001".."099", then the digits alone (analytics names).
    static std::string MordifyNumber(int input);
    /// Instantiates `Obj` at `Pos` under the running level and destroys it `Time` s later.
    void SpawnEfx(std::shared_ptr<eng::Prefab> Obj, eng::Vec3 Pos, float Time);

    void onCreate() override;
    void start() override;
    void update() override;

private:
    void setLabel(const eng::Ref<eng::Label>& label, const std::string& text);
    /// Fade in, `between`, fade out; real-time waits.
    eng::Routine Covered(std::function<void()> between);
};
