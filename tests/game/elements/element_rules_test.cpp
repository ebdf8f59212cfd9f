// What the level checker asks of the moving and switching pieces, and how its
// reachability rule treats them: platform rides count, other motion defers to
// the recorded input.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/core/level_check.h"
#include "tests/game/core/level_check_fixture.h"

namespace {

using nlohmann::json;

// Builds small level documents in JSON, runs the level checker on them and inspects the text of
// its findings. The tests go from pieces with one fault each, through a level of valid pieces that
// must give no findings, to levels where the finish can be reached only if the checker accepts a
// certain way across. They share check(), which wraps a grid and its objects in the same map
// settings, so differences in the findings come from those two inputs.
class ElementRules : public LevelCheckFixture {
protected:
    /// The checker's findings on a level of `grid` with `objects` (a flag at the right end).
    std::vector<std::string> check(const std::vector<std::string>& grid, const json& objects) {
        // The document holds its own copy of `objects`, so the append below leaves the caller's
        // list alone and one list can be checked repeatedly.
        json doc = {{"grid", grid},
                    {"map", {{"Type", 3}, {"newCamSize", 6}, {"SafePos", {"Safe1"}}}},
                    {"objects", objects}};
        // SafePos above refers to Safe1 by name, so this object goes into each level. Rows count
        // up from the bottom: in a three-row grid, row 2 is the open one above the ground.
        doc["objects"].push_back({{"name", "Safe1"}, {"cell", {1, 2}}});
        return findings(doc, "Level9");
    }
};

// Unbroken ground from spawn to flag, so the finish is reachable on foot and a finding can be put
// down to the objects.
const std::vector<std::string> kFlat = {"S           F", "#############", "#############"};
// A gap of 7 cells: no jump crosses it.
const std::vector<std::string> kGap = {"S            F", "###       ####", "###       ####"};

// A bare named object: pieces refer to it by this name in their settings. Fractional cells are
// allowed, as in row 1.3.
json waypoint(const char* name, double col, double row) { return {{"name", name}, {"cell", {col, row}}}; }

// The expected texts start with the object's path, level name first, so each case also checks that
// the right piece is blamed.
TEST_F(ElementRules, EachPieceNamesWhatItLacks) {
    struct Case {
        json objects;
        const char* expected;
    };
    // Each entry breaks one rule and keeps the rest plausible. For example, the second platform
    // has two waypoints, enough for the count rule, but P/A is its own child and would travel with
    // it. The piston at column 5 has its target at column 7, so the stroke would not be vertical.
    const Case cases[] = {
        {json::array({{{"template", "MovementPlatform"}, {"name", "P"}, {"cell", {5, 3}}, {"set", {{"MovementPlatform", {{"PosMove", {"A"}}}}}}},
                      waypoint("A", 5, 3)}),
         "object 'Level9/P': MovementPlatform.PosMove needs at least 2 waypoints"},
        {json::array({{{"template", "MovementPlatform"}, {"name", "P"}, {"cell", {5, 3}}, {"children", {{{"name", "A"}, {"position", {0, 0}}}}},
                       {"set", {{"MovementPlatform", {{"PosMove", {"P/A", "B"}}}}}}},
                      waypoint("B", 8, 3)}),
         "object 'Level9/P': MovementPlatform.PosMove item 0 moves with the platform"},
        {json::array({{{"template", "Pipe"}, {"name", "Pipe"}, {"cell", {5, 2}}, {"set", {{"PipeControl", {{"Type", 4}}}}}}}),
         "object 'Level9/Pipe': PipeControl.Trap must be set on a ShowTrapPipe"},
        {json::array({{{"template", "Pipe"}, {"name", "Pipe"}, {"cell", {5, 2}}, {"set", {{"PipeControl", {{"Type", 5}}}}}}}),
         "object 'Level9/Pipe': a Xoayngang pipe needs a TweenRotation"},
        {json::array({{{"template", "BalanceBar"}, {"name", "Bar"}, {"cell", {5, 3}}}}),
         "object 'Level9/Bar': ThanhCanbang.NoteConnect must be set"},
        {json::array({{{"template", "DeathChest"}, {"name", "Chest"}, {"cell", {5, 2}}, {"set", {{"DeathBox", {{"BoneHoldPlayer", nullptr}}}}}}}),
         "object 'Level9/Chest': DeathBox.BoneHoldPlayer must be set"},
        {json::array({{{"template", "Piston"}, {"name", "Piston"}, {"cell", {5, 8}}, {"set", {{"DiChuyen", {{"target", "T"}}}}}},
                      waypoint("T", 7, 5)}),
         "object 'Level9/Piston': DiChuyen.target must lie straight below the piston"},
        {json::array({{{"template", "TrapBlock"}, {"name", "Block"}, {"cell", {5, 4}},
                       {"set", {{"TweenPosition", {{"ignoreTimeScale", true}}}, {"GroundTrap", {{"TrollMoveGround", true}}}}}}}),
         "object 'Level9/Block': TweenPosition runs on real time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects.dump());
        const std::vector<std::string> found = check(kFlat, c.objects);
        bool seen = false;
        // A substring match over the whole list: the order of findings and extra ones beside the
        // expected one do not matter here.
        for (auto& f : found) seen = seen || f.find(c.expected) != std::string::npos;
        EXPECT_TRUE(seen) << ::testing::PrintToString(found);
    }
}

TEST_F(ElementRules, ShippedPiecesAsAuthoredPass) {
    // The two bars name each other as partners and each has its own hook, so both directions of
    // the link are checked. The spring, belt, chest and piston have no `set` and pass on their
    // templates' values.
    json pair = json::array({
        {{"template", "BalanceBar"}, {"name", "BarA"}, {"cell", {5, 3}},
         {"set", {{"ThanhCanbang", {{"NoteConnect", "HookA"}, {"ThanhCanbangDoiphuong", "BarB"}}}}}},
        {{"template", "BalanceBar"}, {"name", "BarB"}, {"cell", {8, 3}},
         {"set", {{"ThanhCanbang", {{"NoteConnect", "HookB"}, {"ThanhCanbangDoiphuong", "BarA"}}}}}},
        waypoint("HookA", 5, 8), waypoint("HookB", 8, 8),
        {{"template", "Spring"}, {"name", "Spring"}, {"cell", {3, 1.5}}},
        {{"template", "Conveyor"}, {"name", "Belt"}, {"cell", {10, 1.75}}},
        {{"template", "DeathChest"}, {"name", "Chest"}, {"cell", {12, 1.5}}},
        {{"template", "Piston"}, {"name", "Piston"}, {"cell", {7, 8}}},
    });
    // Compared with an empty list, so one finding of whatever kind fails the test, unlike the
    // substring search used for the faulty pieces.
    EXPECT_EQ(check(kFlat, pair), std::vector<std::string>{});
}

TEST_F(ElementRules, APlatformRideCrossesAGapAndOtherMotionDefersToTheInput) {
    // The flag's name carries its cell: column 13, row 2 in kGap.
    const std::string noFlag = "object 'Level9/Flag_13_2': no finish flag can be reached from the spawn point";
    // Looks for this one finding only, so other complaints about a level do not affect the
    // reachability checks.
    auto has = [&](const std::vector<std::string>& found) {
        for (auto& f : found)
            if (f.find(noFlag) != std::string::npos) return true;
        return false;
    };
    // The baseline: without it, the later checks could pass just because the finding is never
    // produced.
    EXPECT_TRUE(has(check(kGap, json::array()))) << "the gap alone is too wide";
    // A platform from the left ledge's edge to the right one: the ride is a way.
    json ride = json::array({{{"template", "MovementPlatform"}, {"name", "P"}, {"cell", {4, 1.3}},
                              {"set", {{"MovementPlatform", {{"PosMove", {"A", "B"}}}}}}},
                             waypoint("A", 4, 1.3), waypoint("B", 9, 1.3)});
    // The gap covers columns 3 to 9. The waypoints at 4 and 9 bring the platform next to the
    // ledges at columns 2 and 10.
    EXPECT_FALSE(has(check(kGap, ride))) << ::testing::PrintToString(check(kGap, ride));
    // A win pipe is a finish of its own.
    const std::vector<std::string> pipeOnly = {"S           ", "############", "############"};
    json pipe = json::array({{{"template", "Pipe"}, {"name", "Win"}, {"cell", {9, 1.5}}}});
    // This grid has no F, so the pipe is the only possible finish, and an empty list means it was
    // accepted as one.
    EXPECT_EQ(check(pipeOnly, pipe), std::vector<std::string>{});
    // A spring the rule does not follow: the recorded input is the proof.
    json spring = json::array({{{"template", "Spring"}, {"name", "Spring"}, {"cell", {2, 1.5}}}});
    EXPECT_FALSE(has(check(kGap, spring)));
}

}  // namespace
