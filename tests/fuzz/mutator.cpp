/*
 * Alters loader input at random, with every choice drawn from one seeded generator. A run seed, a
 * target name and a case number are hashed into a seed for it, and because the draws follow in
 * sequence, adding, dropping or reordering one changes the mutants after it. The JSON and line
 * mutators take the text apart, make a few edits and write it out again; both sometimes hand over
 * to the byte mutator, and JSON that does not parse always goes there. The list of other texts
 * must hold at least one entry, because pieces are picked from it by index.
 */
#include "tests/fuzz/mutator.h"

#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

namespace fuzz {

using nlohmann::json;

namespace {

// Values at the edges the loaders must hold: past 32 bits, past a float,
// sizes of zero and below, far-off places, the wrong types, paths.
const std::vector<json>& edgeValues() {
    static const std::vector<json> values = {
        0, -1, -5, 1, 2, 0.5, 1e-45, 1e30, 1e300, -1e300, -1e9, 1e9, 1e6, -1e6, 2147483647, 2147483648LL,
        -2147483649LL, 4294967297LL, 9223372036854775807LL, json(18446744073709551615ULL), 3.4e38, -3.4e39,
        "", "x", "Default", "Ground", "Player", "Coin", "Level1", "../scenes/Game", "/etc/passwd", "#FF00FF",
        "#GGG", "Canvas/Panel", "Row[1]", "Row[99999]", std::string(300, 'a'), nullptr, true, false,
        json::array(), json::object(), json::array({0, 0}), json::array({-1, -1}), json::array({1e30, 1e30}),
        json::array({2147483648LL, 0}), json::array({1, 2, 3, 4}), json::array({"a", "b"}),
        json::object({{"name", 5}}), json::object({{"type", "BoxCollider"}, {"size", json::array({0, 0})}}),
        json::object({{"template", "Coin"}}), json::object({{"template", "Fuzz"}})};
    return values;
}

// Bytes the parsers must refuse or take apart: JSON tokens, numbers past a
// double, words the script and settings readers know.
const std::vector<std::string>& tokens() {
    // The doubled backslashes put the escape itself into the text, for the parser to decode, while
    // \xff and \xc3 are raw bytes: the first never occurs in UTF-8, the second opens a two-byte
    // sequence.
    static const std::vector<std::string> t = {
        "{", "}", "[", "]", ",", ":", "\"", "\\", "\\u0000", "\\ud800", "1e999", "-1e999", "NaN", "Infinity",
        "nan", "inf", "-inf", "1e308", "0x10", "-0", "00", "2147483648", "9223372036854775808",
        "18446744073709551616", "null", "true", "\"name\": ", "\"children\": [", "\"components\": [",
        "\"template\": ", "\"set\": {", "\"type\": ", "\xff", "\xc3", "\n", " down ", " up ", " tap ", " drag ",
        " button:", "1,1 ", "nan,nan ", "inf,inf ", "9999999999999999999 ", "-1 ", "#"};
    return t;
}

}  // namespace

uint64_t caseSeed(uint64_t runSeed, const std::string& target, uint64_t caseNumber) {
    // FNV-1a over the parts; std::hash is not the same everywhere.
    uint64_t h = 1469598103934665603ULL;
    // Feeds eight bytes per value, lowest first, taken by shifts and not from memory, so the
    // machine's byte order has no effect. Each character of the target also goes in as eight
    // bytes, seven of them zero.
    const auto mix = [&h](uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 1099511628211ULL;
        }
    };
    mix(runSeed);
    // Unsigned, since a plain char may be signed: a byte of 0xff would then widen to eight 0xff
    // bytes on some platforms only.
    for (unsigned char c : target) mix(c);
    mix(caseNumber);
    return h;
}

std::string Mutator::mutateBytes(std::string text, const std::vector<std::string>& others) {
    const int edits = 1 + static_cast<int>(below(4));
    for (int e = 0; e < edits; ++e) {
        // Drawn again for each edit because the length changes. The extra one allows the end as a
        // position: a text of 5 gives 0 to 5, an empty one 0.
        const size_t at = below(text.size() + 1);
        switch (below(8)) {
            case 0:
                if (!text.empty()) text[below(text.size())] ^= static_cast<char>(1u << below(8));
                break;
            case 1:
                if (!text.empty()) text[below(text.size())] = static_cast<char>(below(256));
                break;
            case 2:
            case 3: text.insert(at, pick(tokens())); break;
            case 4: text.erase(at, 1 + below(16)); break;
            case 5: {
                const size_t len = 1 + below(64);
                // Repeats a range in place: "abcd" with at 1 and len 2 becomes "abcbcd". substr
                // stops at the end of the text, so len may overshoot.
                if (at < text.size()) text.insert(at, text.substr(at, len));
                break;
            }
            case 6: {
                const std::string& other = pick(others);
                // An empty text gives 0 here, and the splice then inserts nothing.
                const size_t from = below(other.size());
                text.insert(at, other.substr(from, 1 + below(200)));
                break;
            }
            default:
                // Cuts the tail off in 30 of 100 such draws; otherwise this edit leaves the text
                // as it is.
                if (chance(30)) text.resize(at);
                break;
        }
    }
    return text;
}

std::string Mutator::mutateJson(const std::string& seed, const std::vector<std::string>& others) {
    if (chance(30)) return mutateBytes(seed, others);
    // With exceptions switched off, a parse failure comes back as a discarded value, which the
    // next line tests.
    json doc = json::parse(seed, nullptr, false);
    if (doc.is_discarded()) return mutateBytes(seed, others);

    // Every node with the container holding it, so one can be replaced or dropped.
    struct Place {
        json* node;
        // Null for the root, which therefore cannot be dropped or renamed.
        json* parent;
        // Meaningful only when the parent is an object; for an array item the index counts
        // instead.
        std::string key;
        size_t index;
    };
    const int edits = 1 + static_cast<int>(below(3));
    for (int e = 0; e < edits; ++e) {
        // Collected afresh for each edit, because the pointers go stale once an edit grows, erases
        // or replaces a container. The root is always listed, so there is a place to pick.
        std::vector<Place> places;
        std::function<void(json&, json*, const std::string&, size_t)> walk = [&](json& n, json* parent,
                                                                                 const std::string& key, size_t i) {
            places.push_back({&n, parent, key, i});
            if (n.is_object())
                for (auto& [k, v] : n.items()) walk(v, &n, k, 0);
            else if (n.is_array())
                for (size_t j = 0; j < n.size(); ++j) walk(n[j], &n, "", j);
        };
        walk(doc, nullptr, "", 0);
        Place p = places[below(places.size())];
        switch (below(9)) {
            case 0:
            case 1:
            case 2: *p.node = edgeValues()[below(edgeValues().size())]; break;
            case 3:
                if (p.parent && p.parent->is_object()) p.parent->erase(p.key);
                else if (p.parent) p.parent->erase(p.index);
                break;
            case 4:
                // Another node of this document or a piece of another file in its place.
                if (chance(50)) {
                    *p.node = *places[below(places.size())].node;
                } else {
                    const json other = json::parse(pick(others), nullptr, false);
                    if (!other.is_discarded()) *p.node = other;
                }
                break;
            case 5:
                if (p.node->is_array()) {
                    // A few more of its items, or a list around the loaders' limit of 10,000.
                    if (chance(15)) {
                        // Adds 9,990 to 10,019 items to those already there, so a list of 5 ends
                        // with 9,995 to 10,024.
                        for (size_t i = 9990 + below(30); i > 0; --i)
                            p.node->push_back(chance(50) ? json(0) : json(nullptr));
                    } else if (!p.node->empty()) {
                        // A copy, as push_back may move the array's storage while the item is
                        // being repeated.
                        const json item = (*p.node)[below(p.node->size())];
                        for (size_t i = 1 + below(8); i > 0; --i) p.node->push_back(item);
                    }
                }
                break;
            case 6:
                if (p.parent && p.parent->is_object()) {
                    // Saved first, since the erase destroys the node. The new key gains an "x" or
                    // has one character's 0x20 bit flipped ("name" to "nAme"); if a sibling
                    // already has that key, its value is replaced.
                    json v = *p.node;
                    p.parent->erase(p.key);
                    std::string renamed = p.key;
                    if (renamed.empty() || chance(50)) renamed += "x";
                    else renamed[below(renamed.size())] ^= 0x20;
                    (*p.parent)[renamed] = v;
                }
                break;
            case 7: {
                // Nesting around a value: mostly within the limit, sometimes past it.
                const size_t depth = chance(50) ? 1 + below(40) : 50 + below(200);
                json v = std::move(*p.node);
                // Each round wraps the result of the last, moving it to avoid copying the growing
                // tree. With depth 2, a 7 may become {"a":7} and then [{"a":7}].
                for (size_t i = 0; i < depth; ++i) {
                    json around = chance(50) ? json::array() : json::object();
                    if (around.is_array()) around.push_back(std::move(v));
                    else around["a"] = std::move(v);
                    v = std::move(around);
                }
                *p.node = std::move(v);
                break;
            }
            default:
                // Scaling goes through double, so an integer 5 times 10 is written as 50.0. A
                // product past the double range, such as 1e300 times 1e12, is infinite, and the
                // library writes it as null.
                if (p.node->is_number()) {
                    const double scale[] = {-1, 0, 10, 1e3, 1e6, 1e12, 1e-3};
                    *p.node = p.node->get<double>() * scale[below(7)];
                } else if (p.node->is_string()) {
                    std::string s = p.node->get<std::string>();
                    *p.node = s.empty() ? std::string("?") : s.substr(0, below(s.size()));
                }
                break;
        }
    }
    std::string out = doc.dump(chance(50) ? -1 : 1);
    // Runs on the finished text, so byte damage can land on top of the tree edits.
    if (chance(15)) out = mutateBytes(out, others);
    return out;
}

std::string Mutator::mutateLines(const std::string& seed, const std::vector<std::string>& others) {
    if (chance(30)) return mutateBytes(seed, others);
    std::vector<std::string> lines;
    std::istringstream in(seed);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // An empty seed yields no lines, and the edits below need one to index.
    if (lines.empty()) lines.push_back("0 tap right");
    static const std::vector<std::string> words = {
        "0", "-1", "1", "60", "2147483648", "9223372036854775807", "-9223372036854775808", "99999999999999999999",
        "1e9", "nan", "inf", "down", "up", "tap", "drag", "right", "left", "jump", "button:Canvas/Pause",
        "button:", "button:../x", "0,0", "nan,nan", "inf,inf", "1e39,1", "-1e30,5", "100,100", "1,2,3",
        "background", "5", "1e999", "#", ""};
    const int edits = 1 + static_cast<int>(below(4));
    for (int e = 0; e < edits; ++e) {
        const size_t at = below(lines.size());
        std::vector<std::string> parts;
        // Splitting on whitespace loses the original spacing; an edited line is rejoined with
        // single spaces.
        std::istringstream ws(lines[at]);
        for (std::string w; ws >> w;) parts.push_back(w);
        switch (below(6)) {
            case 0:
            case 1:
                // The empty word in the list leaves a gap: "3 tap right" can turn into "3  right"
                // with two spaces.
                if (!parts.empty()) parts[below(parts.size())] = pick(words);
                break;
            case 2: parts.insert(parts.begin() + static_cast<long>(below(parts.size() + 1)), pick(words)); break;
            case 3:
                if (!parts.empty()) parts.erase(parts.begin() + static_cast<long>(below(parts.size())));
                break;
            // The copy goes to the end, not beside its original. continue skips the rejoining, so
            // the chosen line keeps its exact text.
            case 4: lines.push_back(lines[at]); continue;
            default: {
                std::istringstream os(pick(others));
                std::vector<std::string> theirs;
                for (std::string l; std::getline(os, l);) theirs.push_back(l);
                if (!theirs.empty()) lines.push_back(pick(theirs));
                continue;
            }
        }
        std::string joined;
        for (size_t i = 0; i < parts.size(); ++i) joined += (i ? " " : "") + parts[i];
        lines[at] = joined;
    }
    std::string out;
    // Every line gets a newline, including a last one that had none in the seed.
    for (const auto& l : lines) out += l + "\n";
    return out;
}

}  // namespace fuzz
