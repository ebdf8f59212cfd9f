// Authoring mistakes in skeleton files are reported with where they are.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/engine/anim/anim_test_util.h"

TEST(SkeletonData, ReportsAuthoringMistakes) {
    using J = nlohmann::json;
    // Each case breaks one thing in an otherwise valid skeleton; message is a fragment that the
    // error must contain.
    struct Case {
        const char* what;
        std::function<void(J&)> edit;
        const char* message;
    };
    // The parser is given an empty sprite catalogue, so any sprite name at all is unknown in the
    // sprite case. The duration case sets 0.5 on "A", whose last event is at 1.
    const Case cases[] = {
        {"misspelt key", [](J& j) { j["bones"][1]["rot"] = 5; }, "bone 'arm': unknown key 'rot'"},
        {"parent after child",
         [](J& j) {
             // The new parent does exist, but it is appended after "arm", so this tests the order
             // of the list and not a missing name.
             j["bones"][1]["parent"] = "hand";
             j["bones"].push_back({{"name", "hand"}, {"parent", "root"}});
         },
         "parent must be a bone listed before it"},
        {"slot on a missing bone", [](J& j) { j["slots"][0]["bone"] = "leg"; }, "slot 'box': unknown bone"},
        {"keys out of order",
         [](J& j) {
             // The index in the expected message counts from 0: [1] is the key at 0.5, which
             // follows one at 1.
             j["animations"]["A"]["bones"] = J::parse(R"({"arm": {"rotate": [{"time": 1, "angle": 0}, {"time": 0.5, "angle": 9}]}})");
         },
         "animation 'A'.bones.arm.rotate[1]: keys must rise in time"},
        {"unknown curve",
         [](J& j) { j["animations"]["A"]["bones"] = J::parse(R"({"arm": {"rotate": [{"time": 0, "angle": 0, "curve": "bezier"}]}})"); },
         "curve must be"},
        {"attachment no skin defines",
         [](J& j) { j["animations"]["A"]["slots"] = J::parse(R"({"box": {"attachment": [{"time": 0, "name": "lid"}]}})"); },
         "slot 'box': attachment 'lid' is used but defined in no skin"},
        {"duration shorter than the keys", [](J& j) { j["animations"]["A"]["duration"] = 0.5; }, "duration is shorter than its last key"},
        {"sprite not in the catalogue", [](J& j) { j["attachments"]["box"]["box"] = {{"sprite", "nothing"}}; },
         "sprite 'nothing' is not in the sprite catalogue"},
        {"shape without a size", [](J& j) { j["attachments"]["box"]["box"] = {{"shape", "circle"}}; }, "a shape needs a size above 0"},
        {"event without a name", [](J& j) { j["animations"]["B"]["events"][0].erase("name"); }, "'name' must be a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that one edit cannot cause the error expected of another.
        J j = test::tinySkeletonJson();
        c.edit(j);
        try {
            eng::parseSkeleton(j, "tiny", {});
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // rfind with position 0 can only match at the very start, so this checks that the
            // message begins with the skeleton's name.
            EXPECT_EQ(std::string(e.what()).rfind("skeleton 'tiny': ", 0), 0u) << e.what();
        }
    }
}

// A skeleton file read as an asset: whatever asks for it, the error names the
// skeleton's own file.
TEST(SkeletonData, ABadSkeletonFileIsReportedUnderItsOwnName) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("trapline-skeleton-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "skeletons");
    // The brackets are never closed, so this text is incomplete as well as deep, and the depth is
    // what has to be reported.
    std::string deep;
    for (int i = 0; i < 10000; ++i) deep += "[";
    // Each number fails at a different stage. 1e999 is beyond the range of a double, so the JSON
    // itself is refused; 1e300 fits a double but not the field's limits; 4294967297 is 2^32 + 1,
    // which would turn into 1 if it were cut to 32 bits.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"bones": [{"name": "root", "x": 1e999}]})", "not valid JSON"},
        {R"({"bones": [{"name": "root", "x": 1e300}]})", "skeleton 'Bad': bone 'root': 'x' must be a number from -1e6 to 1e6"},
        {R"({"bones": [{"name": "root"}], "animations": {"A": {"events": [{"time": 0, "name": "e", "int": 4294967297}]}}})",
         "'int': expected a whole number of 32 bits"},
        {R"({"bones": )" + deep, "nested deeper than 64 levels"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(message);
        // Every case overwrites the same file, and the temporary stream closes it before the load
        // below.
        std::ofstream(dir / "skeletons" / "Bad.json", std::ios::trunc) << text;
        // New assets for each case, so nothing kept from an earlier load of "Bad" can stand in for
        // reading the new text.
        eng::Assets assets;
        assets.contentDir = dir;
        eng::registerSkeletonLoader(assets);
        try {
            assets.get<eng::SkeletonData>("Bad");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            // The message must open with the full path of the file, ahead of any detail about what
            // is wrong in it.
            EXPECT_EQ(std::string(e.what()).rfind((dir / "skeletons" / "Bad.json").string() + ": ", 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(SkeletonData, DurationIsTheLastKeyAndEventsAreSortedByTime) {
    auto j = test::tinySkeletonJson();
    // No duration is given, and the last key of all is the translate key at 0.7, later than the
    // last event at 0.6. The events are listed late one first, so that the order checked below can
    // only come from sorting.
    j["animations"]["C"] = nlohmann::json::parse(R"({
      "bones": {"arm": {"translate": [{"time": 0.2, "x": 1}, {"time": 0.7, "x": 0}]}},
      "events": [{"time": 0.6, "name": "late"}, {"time": 0.1, "name": "early", "int": 3, "string": "s"}]
    })");
    auto data = eng::parseSkeleton(j, "tiny", {});
    const eng::AnimationData* c = data->findAnimation("C");
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->duration, 0.7f);
    ASSERT_EQ(c->events.size(), 2u);
    EXPECT_EQ(c->events[0].name, "early");
    EXPECT_EQ(c->events[0].intValue, 3);
    EXPECT_EQ(c->events[0].stringValue, "s");
}
