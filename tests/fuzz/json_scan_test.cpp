// The quick JSON reader against the library's own: whatever the quick one
// accepts, the library accepts as the same tree (kinds of number included),
// over the shipped files, edge cases and their mutants; and every shipped file
// takes the quick way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/json_read.h"
#include "engine/core/json_scan.h"
#include "tests/fuzz/mutator.h"

namespace {

using nlohmann::json;

// Equal values of equal kinds: 1, 1u and 1.0 compare equal in the library.
bool same(const json& a, const json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        // The library's default object keeps its keys sorted, so walking both in step pairs equal
        // keys whatever order the text gave them in. The loop tests only the end of `a`; the size
        // check above is what keeps `ib` from running past the end of `b`.
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !same(*ia, *ib)) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!same(a[i], b[i])) return false;
        return true;
    }
    // Only leaves get here, already of one type, so the library's own comparison can no longer mix
    // kinds of number.
    return a == b;
}

// "" when the two readers agree on `text`, else what differs.
std::string disagreement(const std::string& text) {
    json quick;
    const bool quickOk = eng::scanJson(text, quick, eng::kMaxJsonDepth);
    json library;
    bool libraryOk = true;
    try {
        library = eng::parseJsonByLibrary(text, "t");
    } catch (const eng::JsonReadError&) {
        libraryOk = false;
    }
    // The check runs one way. The quick reader may refuse text the library accepts, and that
    // counts as agreement; so does a refusal by both.
    if (quickOk && !libraryOk) return "the quick reader accepted what the library refuses";
    // A strict dump throws on a string that is not valid UTF-8. Replacing the bad bytes lets the
    // message be built even when the trees differ in just such a string.
    const auto dump = [](const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); };
    if (quickOk && !same(quick, library)) return "different trees: " + dump(quick) + " / " + dump(library);
    return "";
}

// nested(2) is "[[]]": the depth counts the arrays, the innermost one being empty.
std::string nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

// No entry carries an expected verdict, since the library gives it at run time; valid and broken
// texts can therefore stand side by side. An entry with a zero byte needs its length spelled out,
// as "[1]\0" with 4 does, or the string would end before that byte. An object around nested(63)
// makes 64 levels, around nested(64) it makes 65.
const std::vector<std::string> kEdges = {
    "", " ", "null", "true", "false", "nul", "truex", "0", "-0", "01", "-", "1.", ".5", "1e", "1e+", "2E-3", "1.5e300",
    "1e999", "-1e999", "1e-400", "18446744073709551615", "18446744073709551616", "-9223372036854775808",
    "-9223372036854775809", "123456789012345678901234567890", "0.1", "-12.5e-1", "[1,2,]", "[,]", "{\"a\":1,}",
    "{\"a\" 1}", "{\"a\":1 \"b\":2}", "{\"a\":1,\"a\":2}", "{\"a\":{\"b\":1,\"b\":1}}", "{\"a\":1,\"b\":{},\"c\":[]}",
    "[1] x", "[1]\n\t\r ", std::string("[1]\0", 4), "\xEF\xBB\xBF[1]", "\"plain\"", "\"tab\there\"",
    "\"\\u0041\\u00e9\\u4e2d\"", "\"\\ud83d\\ude00\"", "\"\\ud83d\"", "\"\\ude00\"", "\"\\ud83d\\u0041\"", "\"\\u12\"",
    "\"\\x\"", "\"\\u0000\"", "\"caf\xC3\xA9\"", "\"\xE4\xB8\xAD\"", "\"\xF0\x9F\x98\x80\"", "\"\xC3\"", "\"\xC0\x80\"",
    "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xFF\"", "\"\x7F\"", "\"unterminated", "\"\\", "{\"k\":\"v\"",
    nested(63), nested(64), nested(65), "{\"a\":" + nested(63) + "}", "{\"a\":" + nested(64) + "}",
};

std::vector<std::string> shippedJson() {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(eng::defaultContentDir())) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        out.push_back(text.str());
    }
    return out;
}

}  // namespace

TEST(JsonScan, AgreesWithTheLibraryOnEdgeCases) {
    for (const std::string& text : kEdges) EXPECT_EQ(disagreement(text), "") << "on: " << text;
    json out;
    // Agreement alone would also hold for a reader that refused everything, so the limit is pinned
    // from both sides: 64 levels pass, 65 do not.
    EXPECT_TRUE(eng::scanJson(nested(64), out, eng::kMaxJsonDepth));
    EXPECT_FALSE(eng::scanJson(nested(65), out, eng::kMaxJsonDepth)) << "nesting is bounded as the checked reader bounds it";
    EXPECT_FALSE(eng::scanJson("{\"a\":1,\"a\":2}", out, eng::kMaxJsonDepth)) << "a key given twice";
}

TEST(JsonScan, EveryShippedFileTakesTheQuickWayToTheSameTree) {
    const auto files = shippedJson();
    // With no files found the loop below would pass without checking anything.
    ASSERT_FALSE(files.empty());
    for (const std::string& text : files) {
        json quick;
        ASSERT_TRUE(eng::scanJson(text, quick, eng::kMaxJsonDepth)) << text.substr(0, 200);
        EXPECT_TRUE(same(quick, eng::parseJsonByLibrary(text, "shipped"))) << text.substr(0, 200);
    }
}

TEST(JsonScan, AgreesWithTheLibraryOnMutants) {
    std::vector<std::string> seeds = shippedJson();
    // Small files mutate into more kinds of damage per byte read.
    std::erase_if(seeds, [](const std::string& s) { return s.size() > 20000; });
    // Added after the size filter, so the edge cases are mutated too and also join the pool handed
    // to the mutator.
    seeds.insert(seeds.end(), kEdges.begin(), kEdges.end());
    for (size_t i = 0; i < seeds.size(); ++i) {
        for (uint64_t k = 0; k < 12; ++k) {
            // k stays below 100, so each pair of seed and case has its own number: seed 3, case 5
            // gives 305.
            fuzz::Mutator m(fuzz::caseSeed(7, "json scan", i * 100 + k));
            std::string text;
            try {
                // Odd cases damage raw bytes and even ones edit the JSON, six of each for a seed.
                text = k % 2 ? m.mutateBytes(seeds[i], seeds) : m.mutateJson(seeds[i], seeds);
            } catch (const json::exception&) {
                continue;  // a tree edit that cannot be written back as JSON
            }
            ASSERT_EQ(disagreement(text), "") << "seed " << i << ", case " << k << ": " << text.substr(0, 300);
        }
    }
}
