#pragma once
// The player's progress and settings, each a property over the key-value
// store named after its key: every read goes to the store, every write goes
// to it at once. Lists of numbers are stored as text ("0-3-12").
#include <memory>
#include <string>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/core/type_registry.h"
#include "engine/ui/label.h"

class GamePref : public eng::Component {
    TRAPLINE_COMPONENT(GamePref)
public:
    /// The current instance; a later duplicate removes itself.
    static eng::Ref<GamePref> _instance;

    /// The key counter on screen; shows KeyCount in decimal.
    eng::Ref<eng::Label> LabelKeycount;
    /// The player character template of each skin, by skin number.
    std::vector<std::shared_ptr<eng::Prefab>> ListPlayer;

    /// 1 = sound effects muted.
    static int SoundCheck();
    static void SoundCheck(int value);
    /// 1 = music muted.
    static int MusicCheck();
    static void MusicCheck(int value);

    int KeyCount() const;
    /// Also shows the stored count on LabelKeycount.
    void KeyCount(int value);
    int CurrentPlayer() const;
    void CurrentPlayer(int value);
    int WatchVideoToUnlockSpiderman() const;
    void WatchVideoToUnlockSpiderman(int value);
    int LevelCompleted() const;
    void LevelCompleted(int value);
    std::vector<int> LevelUnLock() const;
    void LevelUnLock(const std::vector<int>& value);
    std::vector<int> LevelPass() const;
    void LevelPass(const std::vector<int>& value);
    std::vector<int> GroupLevelUnlock() const;
    void GroupLevelUnlock(const std::vector<int>& value);
    std::vector<int> SkinUnlocked() const;
    void SkinUnlocked(const std::vector<int>& value);
    std::vector<int> CheckSkinEnough() const;
    void CheckSkinEnough(const std::vector<int>& value);
    int CurrentSkinReward() const;
    void CurrentSkinReward(int value);

    void onCreate() override;
    void start() override;

    /// The list under `key`; [0] when absent.
    static std::vector<int> ReadList(const std::string& key);
    /// Stores `list` under `key`; an empty list (or one with a negative number) stores nothing.
    static void WriteList(const std::string& key, const std::vector<int>& list);
};
