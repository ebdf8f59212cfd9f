// GamePref: the persisted progress properties, their list text, the key
// counter and the single-instance rule.
#include "game/progress/game_pref.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/label.h"
#include "game/progress/pref_list.h"

namespace {

using List = std::vector<int>;

// Each test gets its own empty store, clock and world. GamePref finds its store through the
// process-wide current pointer, so SetUp must set it before a test creates the component. TearDown
// runs before the members are destroyed, so that pointer is already null while the world comes
// down.
class GamePrefTest : public ::testing::Test {
protected:
    eng::KeyValueStore store;  // in memory; outlives the world
    // Must stay above the world, which is built with a reference to it.
    eng::VirtualClock clock;
    eng::World world{clock};

    void SetUp() override { eng::KeyValueStore::setCurrent(&store); }
    void TearDown() override { eng::KeyValueStore::setCurrent(nullptr); }

    // The label may stay null: several tests set KeyCount on a pref without one, so the setter has
    // to cope with that.
    GamePref* makePref(const std::string& name, eng::Label* label = nullptr) {
        auto* pref = world.createObject(name)->addComponent<GamePref>();
        // Set only after addComponent returns. By then the component has already claimed
        // _instance, as the scene change test sees without running a frame, so that step can't
        // count on the label.
        pref->LabelKeycount = label;
        return pref;
    }
    eng::Label* makeLabel() { return world.createObject("KeyCounter")->addComponent<eng::Label>(); }
    void frame() { world.runFrame(1.0 / 60); }
};

TEST_F(GamePrefTest, FreshInstallReadsTheDefaults) {
    GamePref* pref = makePref("Pref");
    EXPECT_EQ(pref->KeyCount(), 0);
    EXPECT_EQ(pref->CurrentPlayer(), 0);
    EXPECT_EQ(pref->WatchVideoToUnlockSpiderman(), 0);
    EXPECT_EQ(pref->LevelCompleted(), 0);
    EXPECT_EQ(pref->CurrentSkinReward(), 0);
    EXPECT_EQ(GamePref::SoundCheck(), 0);
    EXPECT_EQ(GamePref::MusicCheck(), 0);
    // An unset list reads as {0}, not as empty. Callers append to what they read, so a stored list
    // normally starts with that 0.
    for (const List& list : {pref->LevelUnLock(), pref->LevelPass(), pref->GroupLevelUnlock(), pref->SkinUnlocked(),
                             pref->CheckSkinEnough()})
        EXPECT_EQ(list, List{0});
    // Reading writes nothing.
    EXPECT_FALSE(store.hasKey("LevelPass"));
    EXPECT_FALSE(store.hasKey("KeyCount"));
}

TEST_F(GamePrefTest, EveryPropertyLivesUnderItsOwnKey) {
    GamePref* pref = makePref("Pref");
    GamePref::SoundCheck(1);
    GamePref::MusicCheck(1);
    pref->KeyCount(12);
    pref->CurrentPlayer(3);
    pref->WatchVideoToUnlockSpiderman(2);
    pref->LevelCompleted(9);
    pref->CurrentSkinReward(4);
    pref->LevelUnLock({0, 4});
    pref->GroupLevelUnlock({0, 1});
    pref->SkinUnlocked({0, 2});
    pref->CheckSkinEnough({0, 5});
    // The values are read straight from the store. Going through the getters would hide a getter
    // and setter that agree on the same wrong key.
    EXPECT_EQ(store.getInt("SoundCheck"), 1);
    EXPECT_EQ(store.getInt("MusicCheck"), 1);
    EXPECT_EQ(store.getInt("KeyCount"), 12);
    EXPECT_EQ(store.getInt("CurrentPlayer"), 3);
    EXPECT_EQ(store.getInt("WatchVideoToUnlockSpiderman"), 2);
    EXPECT_EQ(store.getInt("LevelCompleted"), 9);
    EXPECT_EQ(store.getInt("CurrentSkinReward"), 4);
    EXPECT_EQ(store.getString("LevelUnLock"), "0-4");
    EXPECT_EQ(store.getString("GroupLevelUnlock"), "0-1");
    EXPECT_EQ(store.getString("SkinUnlocked"), "0-2");
    EXPECT_EQ(store.getString("CheckSkinEnough"), "0-5");
    // Nothing is cached: a value changed in the store under the property reads anew.
    store.setInt("KeyCount", 40);
    store.setString("LevelPass", "0-8");
    EXPECT_EQ(pref->KeyCount(), 40);
    EXPECT_EQ(pref->LevelPass(), (List{0, 8}));
}

TEST_F(GamePrefTest, ListsAreReadChangedAndWrittenBack) {
    GamePref* pref = makePref("Pref");
    // A first win of level 3 from a fresh install.
    List passed = pref->LevelPass();
    // The setter replaces the whole list, so adding a level means reading, appending and writing
    // back: {0} becomes {0, 3}, stored as "0-3".
    passed.push_back(3);
    pref->LevelPass(passed);
    EXPECT_EQ(store.getString("LevelPass"), "0-3");
    EXPECT_EQ(pref->LevelPass(), (List{0, 3}));

    // Repeats are kept, and membership still holds.
    pref->SkinUnlocked({0, 7});
    List skins = pref->SkinUnlocked();
    skins.push_back(7);
    pref->SkinUnlocked(skins);
    // Nothing removes duplicates on the way in or out, so code that uses these lists should test
    // for membership and not count entries.
    EXPECT_EQ(store.getString("SkinUnlocked"), "0-7-7");
    const List back = pref->SkinUnlocked();
    EXPECT_EQ(back, (List{0, 7, 7}));
    EXPECT_NE(std::find(back.begin(), back.end(), 7), back.end());

    // A read is the caller's own copy.
    List copy = pref->LevelPass();
    copy.push_back(9);
    EXPECT_EQ(pref->LevelPass(), (List{0, 3}));
}

TEST_F(GamePrefTest, ListsWithoutATextFormAreNotWritten) {
    GamePref* pref = makePref("Pref");
    pref->LevelUnLock({0, 5});
    // An empty list has no encoding, so the setter leaves the key alone and the earlier "0-5"
    // survives. A list can't be cleared this way.
    pref->LevelUnLock({});
    EXPECT_EQ(store.getString("LevelUnLock"), "0-5");
    // "0--1" would read back as [0, 1]: a negative number is refused, not mangled.
    pref->LevelUnLock({0, -1});
    EXPECT_EQ(store.getString("LevelUnLock"), "0-5");
}

TEST_F(GamePrefTest, KeyCounterShowsTheStoredCount) {
    eng::Label* label = makeLabel();
    label->text = "?";
    GamePref* pref = makePref("Pref", label);
    pref->KeyCount(5);
    EXPECT_EQ(label->text, "5");  // at once, not at the next frame

    // After a wipe the counter shows 0 once the scene starts.
    store.deleteAll();
    label->text = "5";
    frame();
    EXPECT_EQ(label->text, "0");
    // The fallback of -1 tells a stored 0 from a missing key: the start has written the 0 back,
    // not just displayed it.
    EXPECT_EQ(store.getInt("KeyCount", -1), 0);
}

TEST_F(GamePrefTest, ALaterDuplicateRemovesItselfAndTheFirstKeepsServing) {
    eng::Label* label = makeLabel();
    GamePref* first = makePref("Pref", label);
    GamePref* second = makePref("Pref 2");
    // Both handles are taken before the frame, because the component is destroyed during it and
    // the raw pointer can't be used afterwards. The Ref turns false when its target goes.
    eng::Ref<GamePref> secondRef(second);
    eng::GameObject* secondObject = &second->gameObject();
    frame();
    EXPECT_EQ(GamePref::_instance.get(), first);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(world.findByPath("Pref 2"), secondObject);  // its object stays
    // Writing through _instance and watching the first pref's label shows that the removal of the
    // duplicate left the survivor registered and working.
    GamePref::_instance->KeyCount(3);
    EXPECT_EQ(label->text, "3");
}

TEST_F(GamePrefTest, TheNextScenesInstanceTakesOverFromADestroyedOne) {
    makePref("Pref");
    // Replacing the scene destroys the old pref, and _instance then tests as empty instead of
    // dangling. That lets the next pref register as the first one and not remove itself as a
    // duplicate.
    world.replaceScene("Game", {});
    EXPECT_FALSE(GamePref::_instance);
    GamePref* fresh = makePref("Pref");
    EXPECT_EQ(GamePref::_instance.get(), fresh);
}

TEST(PrefListText, DecodesEveryPieceInOrder) {
    struct Case {
        const char* text;
        List list;
    };
    // A piece counts only if it is all digits and fits an int. "0--3" has an empty piece in the
    // middle, "+4" and " 5" fail on their first character, and 2147483648 is one above the largest
    // int. A bad piece is dropped alone, and the rest keep their order.
    const Case cases[] = {
        {"0", {0}},
        {"0-3-12", {0, 3, 12}},
        {"0-7-7", {0, 7, 7}},
        {"12-0", {12, 0}},
        {"0-2147483647", {0, 2147483647}},
        // Text the game never writes: the pieces that are not numbers are skipped.
        {"", {}},
        {"0--3", {0, 3}},
        {"0-x-4", {0, 4}},
        {"0-+4- 5", {0}},
        {"0-2147483648", {0}},
    };
    for (const Case& c : cases) EXPECT_EQ(decodePrefList(c.text), c.list) << '"' << c.text << '"';
}

TEST(PrefListText, EncodesAsDecimalsJoinedByHyphens) {
    EXPECT_EQ(encodePrefList({0}), "0");
    EXPECT_EQ(encodePrefList({0, 3, 12}), "0-3-12");
    // No value is returned, rather than an empty string, so the setter can tell that there is
    // nothing to write.
    EXPECT_EQ(encodePrefList({}), std::nullopt);
    EXPECT_EQ(encodePrefList({0, -2}), std::nullopt);
    // Repeats and the largest int are included because both must survive the trip through text
    // unchanged.
    const List round{0, 4, 4, 70, 2147483647};
    EXPECT_EQ(decodePrefList(*encodePrefList(round)), round);
}

}  // namespace
