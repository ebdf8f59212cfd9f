/*
 * Turns a level's JSON document into a tree of game objects wrapped in a prefab. The grid is
 * checked against a legend, merged into rectangles and written out as child pieces; these, the
 * hand-placed objects and a root carrying the Map component go to the engine's loader to be built.
 * Merged pieces are stretched afterwards by child index, so the order of the child list has to
 * match the finished tree. Once installed on a world, the level loader builds on first use, and
 * template names that match a level file lead to it.
 */
#include "game/core/level_file.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "engine/core/world.h"
#include "engine/data/build_state.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"

namespace level_file {

using nlohmann::json;

namespace {

// The centre of the grid's bottom-left cell: row 0 is the screen's bottom
// line, so three lines of ground put the floor's top at y -2.5; column 0
// starts at the screen's left edge.
constexpr float kDefaultOriginX = -8.5f;
// A cell's centre is the origin plus its column and row, so with these defaults column 2, row 3 is
// centred at (-6.5, -2).
constexpr float kDefaultOriginY = -5.0f;

// What one symbol stands for once its JSON is checked. An absent tag or a null set writes no key
// into the piece, while an empty tag text still counts as a tag.
struct LegendEntry {
    std::string templateName;
    std::string name;  // prefix of the pieces' names
    bool merge = false;
    std::optional<std::string> tag;
    json set;  // null or the copy's "set"
    eng::Vec2 offset;  // cells, from the cell's centre
};

// Pieces every level knows; a level's own legend adds to them or replaces them.
const json& defaultLegend() {
    // The offset of -0.5 puts a piece's origin on the bottom edge of its cell: in row 3 the centre
    // is at y -2, so a flag lands at -2.5, level with the top of three rows of ground.
    static const json legend = json::parse(R"({
        "#": {"template": "Ground", "merge": true},
        "=": {"template": "TrapGround", "merge": true, "tag": "Trap", "name": "TrapGround"},
        "^": {"template": "Spikes", "merge": true},
        "o": {"template": "Coin"},
        "S": {"template": "SpawnPoint", "name": "Spawn", "offset": [0, -0.5]},
        "F": {"template": "FinishFlag", "name": "Flag", "offset": [0, -0.5]}
    })");
    return legend;
}

// Names of the levels being built right now. Building one level can load another as a template,
// and meeting a name that is still in here means the chain has come back to itself. Each thread
// has its own set, so two threads building the same level do not look like a cycle.
thread_local std::set<std::string> g_building;

// Throws in every case; the noreturn mark lets callers treat what follows a failed check as
// unreachable.
[[noreturn]] void fail(const std::string& file, const std::string& what) { throw LevelError(file + ": " + what); }

// Grids past these are not levels: a level is short and a screen or two high.
constexpr size_t kMaxGridRows = 500;
// Both limits are inclusive. They also keep row and column counts well inside int, which the casts
// in mergeGrid and groundBeyondEdges rely on.
constexpr size_t kMaxGridColumns = 2000;
// Origins, cells and offsets stay inside the world the game plays in.
constexpr double kMaxCoordinate = 1e5;

// Reads a pair of numbers; the shape is tested before the range, so a text or a list of three gets
// the first message. The range is compared as double, before the values are narrowed to float, and
// exactly 100000 still passes.
eng::Vec2 readVec2(const json& j, const std::string& file, const std::string& what) {
    const auto fits = [](const json& v) { return v.is_number() && std::fabs(v.get<double>()) <= kMaxCoordinate; };
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        fail(file, what + " must be [x, y]");
    if (!fits(j[0]) || !fits(j[1])) fail(file, what + " must lie within 100000 units of the origin, got " + j.dump());
    return {j[0].get<float>(), j[1].get<float>()};
}

// Accepts the short form, a bare template name, or the full object. Unknown keys are refused so a
// misspelt one is reported instead of being ignored; "comment" is allowed but not read.
LegendEntry readEntry(const std::string& symbol, const json& j, const std::string& file) {
    const std::string where = "legend '" + symbol + "'";
    LegendEntry e;
    if (j.is_string()) {
        e.templateName = j.get<std::string>();
    } else if (j.is_object()) {
        static const std::set<std::string> keys = {"template", "name", "merge", "tag", "set", "offset", "comment"};
        for (auto& [k, v] : j.items())
            if (!keys.count(k)) fail(file, where + ": unknown key '" + k + "' (template, name, merge, tag, set, offset)");
        if (!j.contains("template") || !j["template"].is_string()) fail(file, where + " needs a \"template\" name");
        e.templateName = j["template"].get<std::string>();
        if (j.contains("name")) {
            if (!j["name"].is_string() || j["name"].get<std::string>().empty()) fail(file, where + ": 'name' must be a text");
            e.name = j["name"].get<std::string>();
        }
        if (j.contains("merge")) {
            if (!j["merge"].is_boolean()) fail(file, where + ": 'merge' must be true or false");
            e.merge = j["merge"].get<bool>();
        }
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) fail(file, where + ": 'tag' must be a text");
            e.tag = j["tag"].get<std::string>();
        }
        // Taken over unchecked: the values travel with the piece into the engine's loader.
        if (j.contains("set")) e.set = j["set"];
        if (j.contains("offset")) e.offset = readVec2(j["offset"], file, where + ": 'offset'");
    } else {
        fail(file, where + " must be a template name or {\"template\": ...}");
    }
    // Covers the short form too: "o" has no name of its own, so its pieces are called
    // Coin_COLUMN_ROW.
    if (e.name.empty()) e.name = e.templateName;
    return e;
}

// Fills the table with the defaults first and the level's own entries second, so the later ones
// win. An entry is replaced whole, not field by field: a level that redefines "^" as just "Spikes"
// also loses the default's merge.
std::map<char, LegendEntry> readLegend(const json& doc, const std::string& file) {
    std::map<char, LegendEntry> legend;
    auto add = [&](const json& table, bool own) {
        if (!table.is_object()) fail(file, "'legend' must map symbols to pieces");
        for (auto& [symbol, value] : table.items()) {
            // Codes 33 to 126 pass. The cast matters where char is signed, since bytes above 127
            // would otherwise compare as negative. A character that takes several bytes in UTF-8
            // already fails the size test.
            if (symbol.size() != 1 || symbol[0] == ' ' || symbol[0] == '.' || static_cast<unsigned char>(symbol[0]) > 126 ||
                static_cast<unsigned char>(symbol[0]) < 33)
                fail(file, "legend symbol '" + symbol + "' must be one printable character other than '.'");
            if (own && value.is_null()) {
                legend.erase(symbol[0]);  // a level may drop a default symbol
                continue;
            }
            legend[symbol[0]] = readEntry(symbol, value, file);
        }
    };
    add(defaultLegend(), false);
    if (doc.contains("legend")) add(doc["legend"], true);
    return legend;
}

// A grid line: its text and the line number in the file's grid (1 = top).
std::vector<std::string> readGrid(const json& doc, const std::string& file, const std::map<char, LegendEntry>& legend) {
    std::vector<std::string> lines;
    // A level without a grid is allowed; it consists of its objects alone.
    if (!doc.contains("grid")) return lines;
    const json& g = doc["grid"];
    if (!g.is_array()) fail(file, "'grid' must be a list of lines");
    if (g.size() > kMaxGridRows)
        fail(file, "'grid' has " + std::to_string(g.size()) + " lines; a level has at most " + std::to_string(kMaxGridRows));
    for (size_t i = 0; i < g.size(); ++i) {
        if (!g[i].is_string()) fail(file, "grid line " + std::to_string(i + 1) + " must be a text");
        const std::string line = g[i].get<std::string>();
        if (line.size() > kMaxGridColumns)
            fail(file, "grid line " + std::to_string(i + 1) + " has " + std::to_string(line.size()) +
                           " columns; a level has at most " + std::to_string(kMaxGridColumns));
        for (size_t c = 0; c < line.size(); ++c) {
            const char ch = line[c];
            if (ch == ' ' || ch == '.') continue;
            if (!legend.count(ch))
                fail(file, "grid line " + std::to_string(i + 1) + ", column " + std::to_string(c) + ": symbol '" +
                               std::string(1, ch) + "' is not in the legend");
        }
        // Blank lines are kept as well, because a row's number depends on how many lines lie below
        // it.
        lines.push_back(line);
    }
    return lines;
}

// Resolves object paths in two steps, so level data can name its own pieces without repeating the
// level's name.
class LevelBuildState : public eng::BuildState {
public:
    LevelBuildState(eng::World& world, eng::Loader& loader, std::string file, std::string root)
        : BuildState(world, loader, std::move(file), true), root_(std::move(root)) {}

    // Paths in a level start below its root: "Safe1" is "Level3/Safe1".
    eng::GameObject* resolveObject(const std::string& path) override {
        // A failed lookup below the root is not yet an error: the path may already start with the
        // root's name. The second try is left to throw, so its error shows the path as it was
        // written.
        try {
            return BuildState::resolveObject(root_ + "/" + path);
        } catch (const eng::FieldError&) {
        }
        return BuildState::resolveObject(path);
    }

private:
    std::string root_;
};

// Remembers how far to stretch a child after the build, since the piece's JSON holds its position
// but not its rectangle.
struct Resize {
    size_t child;  // index among the root's children
    int width, height;
    bool backdrop = false;  // only drawn: it has no collider
};

// How far the ground beyond the grid's edge reaches, in cells: more than any
// camera shows past a wall (8.9 at 16:9, 12 on screens of 2.4:1).
constexpr int kBeyondEdge = 20;

// The grid's outer ground goes on past its edges (drawn only), so a camera
// that shows past a level's walls shows more wall, never the bare background.
// A rectangle for each run of edge rows or columns whose edge cell is plain
// ground, and for each corner whose cell is.
std::vector<Run> groundBeyondEdges(const std::vector<std::string>& lines, const std::function<bool(char)>& ground) {
    // Example: a grid 30 columns wide with three full rows of ground, and nothing else on its
    // edges, gives 20x3 strips on the left and right, a 30x20 strip below, and two 20x20 blocks at
    // the lower corners. The '#' is only a filler here, as the caller uses just the rectangles.
    std::vector<Run> out;
    const int rows = static_cast<int>(lines.size());
    size_t width = 0;
    for (const std::string& l : lines) width = std::max(width, l.size());
    const int cols = static_cast<int>(width);
    // Without this the corner tests below would index a line or column that does not exist.
    if (rows == 0 || cols == 0) return out;
    // Takes rows counted from the bottom, while the lines are stored from the top. A line shorter
    // than the widest one counts as having no ground in the missing columns.
    auto at = [&](int c, int r) {
        const std::string& line = lines[static_cast<size_t>(rows - 1 - r)];
        return c < static_cast<int>(line.size()) && ground(line[static_cast<size_t>(c)]);
    };
    // Calls emit with the start and length of each unbroken stretch: solid cells 0, 1, 2 and 5
    // give (0, 3) and (5, 1).
    auto runs = [&](int count, const std::function<bool(int)>& solid, const std::function<void(int, int)>& emit) {
        for (int i = 0; i < count;) {
            if (!solid(i)) {
                ++i;
                continue;
            }
            int end = i;
            while (end < count && solid(end)) ++end;
            emit(i, end - i);
            i = end;
        }
    };
    const int e = kBeyondEdge;
    runs(rows, [&](int r) { return at(0, r); }, [&](int r, int n) { out.push_back({'#', -e, r, e, n}); });
    runs(rows, [&](int r) { return at(cols - 1, r); }, [&](int r, int n) { out.push_back({'#', cols, r, e, n}); });
    runs(cols, [&](int c) { return at(c, 0); }, [&](int c, int n) { out.push_back({'#', c, -e, n, e}); });
    runs(cols, [&](int c) { return at(c, rows - 1); }, [&](int c, int n) { out.push_back({'#', c, rows, n, e}); });
    // The strips above stop at the grid's own rows and columns, so the diagonal areas need blocks
    // of their own.
    if (at(0, 0)) out.push_back({'#', -e, -e, e, e});
    if (at(cols - 1, 0)) out.push_back({'#', cols, -e, e, e});
    if (at(0, rows - 1)) out.push_back({'#', -e, rows, e, e});
    if (at(cols - 1, rows - 1)) out.push_back({'#', cols, rows, e, e});
    return out;
}

// A merged piece covers its rectangle: its box colliders and pictures grow by
// the extra cells, so a run of tiles is one collider without seams.
void applyResize(eng::GameObject& piece, int width, int height) {
    // Only the cells past the first are added, so an authored margin stays the same: a box 0.8
    // wide on a run of 4 becomes 3.8, not 3.2.
    const eng::Vec2 extra{static_cast<float>(width - 1), static_cast<float>(height - 1)};
    for (auto* box : piece.getComponents<eng::BoxCollider>()) box->setSize(box->size() + extra);
    for (auto* sprite : piece.getComponents<eng::SpriteRenderer>()) {
        // Tiled drawing repeats the picture over the larger size instead of leaving it at one
        // tile.
        if (sprite->drawMode == eng::SpriteDrawMode::Simple) sprite->drawMode = eng::SpriteDrawMode::Tiled;
        // A size that is zero or negative on either axis is taken as one cell, so the sum still
        // covers the rectangle.
        const eng::Vec2 base = (sprite->size.x > 0 && sprite->size.y > 0) ? sprite->size : eng::Vec2{1, 1};
        sprite->size = base + extra;
    }
}

}  // namespace

// Walks from the bottom line up and grows a rectangle only when the row above holds the same
// symbol at the same column with the same width. With "##" in two rows this gives one 2x2 run;
// with "###" above "##" it gives a 2x1 and a 3x1 run.
std::vector<Run> mergeGrid(const std::vector<std::string>& lines, const std::string& merged) {
    std::vector<Run> out;
    // Rectangles whose top row is the previous row, by (symbol, column, width).
    std::map<std::tuple<char, int, int>, size_t> open;
    const int rows = static_cast<int>(lines.size());
    for (int r = 0; r < rows; ++r) {
        const std::string& line = lines[static_cast<size_t>(rows - 1 - r)];
        // Collects the rectangles this row touches. They are stored as indices because out may
        // move its elements when it grows.
        std::map<std::tuple<char, int, int>, size_t> next;
        const int n = static_cast<int>(line.size());
        for (int c = 0; c < n;) {
            const char ch = line[static_cast<size_t>(c)];
            if (ch == ' ' || ch == '.') {
                ++c;
                continue;
            }
            if (merged.find(ch) == std::string::npos) {
                out.push_back({ch, c, r, 1, 1});
                ++c;
                continue;
            }
            int end = c;
            while (end < n && line[static_cast<size_t>(end)] == ch) ++end;
            // The width is part of the key, so a wider or narrower run starts a new rectangle and
            // the shapes stay rectangular.
            const auto key = std::make_tuple(ch, c, end - c);
            if (auto it = open.find(key); it != open.end()) {
                out[it->second].height += 1;
                next[key] = it->second;
            } else {
                out.push_back({ch, c, r, end - c, 1});
                next[key] = out.size() - 1;
            }
            c = end;
        }
        // A rectangle that was not continued in this row drops out here, so the same run after a
        // gap of one row starts afresh instead of bridging the gap.
        open = std::move(next);
    }
    // Rectangles are made in row order, columns left to right: already sorted.
    return out;
}

// Only puts the path together; neither the name nor the file's existence is checked. The
// const_cast is there to reach assets(), and nothing in the world is changed.
std::filesystem::path levelPath(const eng::World& world, const std::string& name) {
    return const_cast<eng::World&>(world).assets().contentDir / "levels" / (name + ".json");
}

// The length limit allows one to seven digits, which keeps the number within what listLevels can
// parse. As only digits may follow "Level", a name that passes holds no path separator.
bool isLevelName(const std::string& name) {
    if (name.size() <= 5 || name.compare(0, 5, "Level") != 0 || name.size() > 12) return false;
    return std::all_of(name.begin() + 5, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> listLevels(const eng::World& world) {
    std::vector<std::string> names;
    const auto dir = const_cast<eng::World&>(world).assets().contentDir / "levels";
    // With an error code a missing folder yields an empty list instead of an exception.
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".json") continue;
        const std::string stem = entry.path().stem().string();
        if (isLevelName(stem)) names.push_back(stem);
    }
    // Compares the numbers, not the texts, because as text "Level10" would come before "Level2".
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::stoll(a.substr(5)) < std::stoll(b.substr(5));
    });
    return names;
}

namespace {

// Checks the document, turns grid and objects into one list of child pieces, builds that list
// through the engine's loader and then stretches the merged pieces. Data errors are thrown with
// the file's name in front, and no partly built tree is returned.
std::unique_ptr<eng::GameObject> buildLevelTree(eng::World& world, const json& doc, const std::string& name,
                                                const std::string& file) {
    if (!doc.is_object()) fail(file, "a level is a JSON object");
    static const std::set<std::string> keys = {"comment", "origin", "legend", "names", "grid", "map", "objects"};
    for (auto& [k, v] : doc.items())
        if (!keys.count(k)) fail(file, "unknown key '" + k + "' (origin, legend, names, grid, map, objects)");

    eng::Vec2 origin{kDefaultOriginX, kDefaultOriginY};
    if (doc.contains("origin")) origin = readVec2(doc["origin"], file, "'origin'");
    const auto legend = readLegend(doc, file);
    const auto lines = readGrid(doc, file, legend);
    std::string merged;
    for (auto& [symbol, entry] : legend)
        if (entry.merge) merged += symbol;
    const std::vector<Run> runs = mergeGrid(lines, merged);
    // Counts 'objects' only if it is a list; another type counts as zero here and gets its own
    // message further down. Checking the sum now reports it before any piece is made.
    const size_t listed = doc.contains("objects") && doc["objects"].is_array() ? doc["objects"].size() : 0;
    if (runs.size() + listed > eng::BuildState::kMaxObjects)
        fail(file, "the grid and 'objects' make " + std::to_string(runs.size() + listed) + " pieces; a level has at most " +
                       std::to_string(eng::BuildState::kMaxObjects));

    // Explicit names for pieces others refer to, by a cell the piece covers.
    std::vector<std::string> runNames(runs.size());
    if (doc.contains("names")) {
        const json& names = doc["names"];
        if (!names.is_object()) fail(file, "'names' must map names to cells [column, row]");
        for (auto& [pieceName, cell] : names.items()) {
            const eng::Vec2 at = readVec2(cell, file, "names '" + pieceName + "'");
            // The fraction is cut off, so [4.7, 2] means column 4, row 2.
            const int col = static_cast<int>(at.x), row = static_cast<int>(at.y);
            size_t found = runs.size();
            for (size_t i = 0; i < runs.size(); ++i) {
                const Run& r = runs[i];
                // Runs do not overlap, so at most one matches, and any cell of a merged rectangle
                // will do to name it.
                if (col >= r.col && col < r.col + r.width && row >= r.row && row < r.row + r.height) found = i;
            }
            if (found == runs.size())
                fail(file, "names '" + pieceName + "': no piece covers column " + std::to_string(col) + ", row " +
                               std::to_string(row) + " (rows count up from the grid's bottom line, 0)");
            if (!runNames[found].empty())
                fail(file, "names '" + pieceName + "': the piece is already named '" + runNames[found] + "'");
            runNames[found] = pieceName;
        }
    }

    json children = json::array();
    std::vector<Resize> resizes;
    for (size_t i = 0; i < runs.size(); ++i) {
        const Run& r = runs[i];
        const LegendEntry& e = legend.at(r.symbol);
        // The middle of the rectangle: a run 4 wide from column 2 gives -8.5 + 2 + 1.5 = -5,
        // halfway between the centres of columns 2 and 5.
        const float x = origin.x + static_cast<float>(r.col) + (r.width - 1) * 0.5f + e.offset.x;
        const float y = origin.y + static_cast<float>(r.row) + (r.height - 1) * 0.5f + e.offset.y;
        json piece = {{"template", e.templateName},
                      {"name", runNames[i].empty()
                                   ? e.name + "_" + std::to_string(r.col) + "_" + std::to_string(r.row)
                                   : runNames[i]},
                      {"position", {x, y}}};
        if (e.tag) piece["tag"] = *e.tag;
        if (!e.set.is_null()) piece["set"] = e.set;
        // The index is taken before the piece is appended, so it points at this piece. A merged
        // symbol's single tile is listed too: it gains no size, but its picture switches to tiled
        // like that of the longer runs.
        if (e.merge) resizes.push_back({children.size(), r.width, r.height});
        children.push_back(std::move(piece));
    }

    // Ground past the edges; it lies outside the grid, so it covers nothing of the level.
    auto plainGround = [&](char ch) {
        auto it = legend.find(ch);
        return it != legend.end() && it->second.templateName == "Ground" && !it->second.tag && it->second.set.is_null();
    };
    for (const Run& r : groundBeyondEdges(lines, plainGround)) {
        const float x = origin.x + static_cast<float>(r.col) + (r.width - 1) * 0.5f;
        const float y = origin.y + static_cast<float>(r.row) + (r.height - 1) * 0.5f;
        resizes.push_back({children.size(), r.width, r.height, true});
        children.push_back({{"template", "Ground"},
                            {"name", "Beyond_" + std::to_string(r.col) + "_" + std::to_string(r.row)},
                            {"position", {x, y}}});
    }

    if (doc.contains("objects")) {
        const json& objects = doc["objects"];
        if (!objects.is_array()) fail(file, "'objects' must be a list");
        for (size_t i = 0; i < objects.size(); ++i) {
            // Works on a copy because the document is const and 'cell' has to be swapped for
            // 'position'. Items that are not objects go on unchanged to the loader.
            json o = objects[i];
            if (o.is_object() && o.contains("cell")) {
                const std::string what = "objects item " + std::to_string(i) + " ('" +
                                         (o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : std::string()) + "')";
                if (o.contains("position")) fail(file, what + " gives both 'cell' and 'position'");
                const eng::Vec2 cell = readVec2(o["cell"], file, what + ": 'cell'");
                // Cells may be fractional: with the default origin [3.5, 2] becomes (-5, -3). No
                // legend offset is added here.
                o["position"] = {origin.x + cell.x, origin.y + cell.y};
                o.erase("cell");
            }
            children.push_back(std::move(o));
        }
    }

    json mapComponent = {{"type", "Map"}};
    if (doc.contains("map")) {
        const json& map = doc["map"];
        if (!map.is_object()) fail(file, "'map' must be an object of Map fields");
        for (auto& [k, v] : map.items()) {
            // These keys would overwrite the component's own entries instead of setting a field of
            // Map.
            if (k == "type" || k == "enabled") fail(file, "'map' holds Map fields only, not '" + k + "'");
            mapComponent[k] = v;
        }
    }
    const json root = {{"name", name}, {"components", json::array({mapComponent})}, {"children", std::move(children)}};

    // Tested before the insert, so a refused inner build leaves the outer build's entry in place.
    if (g_building.count(name)) fail(file, "level '" + name + "' contains itself");
    g_building.insert(name);
    std::unique_ptr<eng::GameObject> built;
    try {
        eng::Loader loader(world);
        eng::Loader::install(world);
        LevelBuildState state(world, loader, file, name);
        state.buildRoot(root);
        state.assignFields();
        auto roots = state.takeRoots();
        built = std::move(roots.front());
    } catch (...) {
        // Without this a level that failed once would be reported as containing itself on the next
        // try.
        g_building.erase(name);
        throw;
    }
    g_building.erase(name);
    // Grid pieces and backdrop come first in the child list and the objects after them, so the
    // stored indices do not depend on how many objects there are.
    for (const Resize& r : resizes) {
        eng::GameObject& piece = built->transform().child(static_cast<int>(r.child)).gameObject();
        applyResize(piece, r.width, r.height);
        // Every kind of collider is switched off, not just boxes, so the backdrop cannot be
        // touched.
        if (r.backdrop)
            for (auto* c : piece.getComponents<eng::Collider>()) c->setEnabled(false);
    }
    return built;
}

// The file of a level by its name; a name that is not a level's is refused.
std::filesystem::path namedLevelPath(const eng::World& world, const std::string& name) {
    if (!isLevelName(name)) throw LevelError("bad level name '" + name + "' (levels are named Level1, Level2, ...)");
    return levelPath(world, name);
}

std::unique_ptr<eng::GameObject> loadLevelTree(eng::World& world, const std::string& name) {
    const auto path = namedLevelPath(world, name);
    return buildLevelTree(world, eng::Loader::readJson(path), name, path.string());
}

}  // namespace

// Builds at once, so errors in the data surface in this call. The name is not held to the LevelN
// pattern here.
std::shared_ptr<eng::Prefab> buildLevel(eng::World& world, const json& doc, const std::string& name,
                                        const std::string& file) {
    return std::make_shared<eng::Prefab>(name, buildLevelTree(world, doc, name, file));
}

// Reads and builds right away, unlike the loader set up by install, which puts this off until the
// prefab is needed.
std::shared_ptr<eng::Prefab> loadLevel(eng::World& world, const std::string& name) {
    return std::make_shared<eng::Prefab>(name, loadLevelTree(world, name));
}

void install(eng::World& world) {
    eng::Assets& assets = world.assets();
    // A second call must stop here, or the template loader would be wrapped around itself again.
    if (assets.hasLoader("level")) return;
    eng::World* w = &world;
    // The game scene lists every level and a run plays few: each is read and
    // built when first played (or looked into), so only a missing file fails here.
    assets.registerLoader("level", [w](const std::string& name) -> std::shared_ptr<const void> {
        const auto path = namedLevelPath(*w, name);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) throw LevelError(path.string() + ": cannot be read");
        // The name is captured by value because the function runs long after this call has
        // returned. The world is held by pointer and has to be alive by then.
        return std::make_shared<eng::Prefab>(name, [w, name] { return loadLevelTree(*w, name); });
    });
    eng::Loader::install(world);
    // Has to follow the engine's own install and come before the registration below: the previous
    // loader is copied so the new one can fall back on it.
    eng::Assets::Loader templates = *assets.findLoader("template");
    assets.registerLoader("template", [w, templates](const std::string& name) -> std::shared_ptr<const void> {
        std::error_code ec;
        // Both conditions count: a name like "Level3" without such a file still goes to the
        // ordinary templates.
        if (isLevelName(name) && std::filesystem::exists(levelPath(*w, name), ec))
            return w->assets().get("level", name);
        return templates(name);
    });
}

}  // namespace level_file
