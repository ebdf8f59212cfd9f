/*
 * Reports which levels use which kind values and level pieces. coverageOf builds the levels, reads
 * the game scene for the component types to leave out and for the shelf of templates, and passes
 * all of it to coverage. That first lists what the registered game types declare, then walks each
 * level together with the templates its pieces name, recording the level's number against what it
 * meets. formatCoverage prints the result, and what was declared but never met ends up in the "in
 * no level" lists.
 */
#include "game/core/level_coverage.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/kind_reflect.h"
#include "engine/core/world.h"
#include "engine/data/loader.h"
#include "engine/core/prefab.h"
#include "engine/core/type_registry.h"
#include "game/core/level_file.h"
#include "game/core/level_rules.h"

namespace level_check {

namespace {

// Component types of the game's own level pieces, by the folder they are registered from.
bool isLevelPiece(const eng::TypeInfo& t) {
    // source may be null, and a std::string must not be built from a null pointer.
    const std::string source = t.source ? t.source : "";
    return source.find("game/elements/") != std::string::npos || source.find("game/enemies/") != std::string::npos;
}

// Wider than isLevelPiece: any type registered from under game/ counts, after the same null test.
bool isGameType(const eng::TypeInfo& t) { return t.source && std::string(t.source).find("game/") != std::string::npos; }

// Level numbers as runs: "1-3, 7".
std::string runs(const std::set<int>& levels) {
    // The inner loop extends `last` while the numbers follow on. A run of two is written with a
    // comma and a longer one with a dash: 1, 2, 3, 7, 8 gives "1-3, 7, 8".
    std::ostringstream out;
    for (auto it = levels.begin(); it != levels.end();) {
        const int first = *it;
        int last = first;
        for (++it; it != levels.end() && *it == last + 1; ++it) last = *it;
        if (out.tellp() > 0) out << ", ";
        out << first;
        if (last > first) out << (last == first + 1 ? ", " : "-") << last;
    }
    return out.str();
}

// "  in no level: a, b, c" wrapped to lines of about 100 characters.
void noLevel(std::ostringstream& out, const std::vector<std::string>& names) {
    std::string line = "  in no level:";
    if (names.empty()) line += " none";
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string item = names[i] + (i + 1 < names.size() ? "," : "");
        // The item's own comma is part of the measured length, so only a name too long for a line
        // by itself can pass 100 characters.
        if (line.size() + 1 + item.size() > 100) {
            out << line << "\n";
            line = "   ";
        }
        line += " " + item;
    }
    out << line << "\n";
}

}  // namespace

// Needs the registry pass first: the walk erases from unusedPieces and records only kinds that are
// already in c.kinds.
Coverage coverage(const std::vector<std::pair<int, std::shared_ptr<eng::Prefab>>>& levels,
                  const std::set<std::string>& notPieces, const Shelf& shelf) {
    Coverage c;
    // Every kind the game's types declare is listed, used or not.
    for (const eng::TypeInfo* t : eng::TypeRegistry::instance().all()) {
        if (!isGameType(*t)) continue;
        for (const eng::FieldInfo& f : t->fields)
            if (f.kind) {
                // Fields of several types can share a kind; they meet in one entry, which gathers
                // all their names.
                Coverage::Kind& k = c.kinds[f.kind->name];
                k.info = f.kind;
                k.fields.insert(t->name + "." + f.name);
            }
        if (isLevelPiece(*t) && !notPieces.count(t->name)) c.unusedPieces.insert(t->name);
    }
    for (const auto& [number, level] : levels) {
        // A null template is skipped and its number does not count as a covered level.
        if (!level) continue;
        c.levels.push_back(number);
        // Kept per level: a template named twice, or templates naming each other, are walked once,
        // yet one shared by two levels is credited to both.
        std::set<const eng::Prefab*> seen{level.get()};
        std::vector<const eng::Prefab*> open{level.get()};
        while (!open.empty()) {
            const eng::Prefab* p = open.back();
            open.pop_back();
            eachObject(p->root(), [&](const eng::GameObject& o) {
                for (size_t i = 0; i < o.componentCount(); ++i) {
                    const eng::Component& comp = o.componentAt(i);
                    const eng::TypeInfo& type = comp.typeInfo();
                    if (isGameType(type) && !notPieces.count(type.name)) c.pieces[type.name].insert(number);
                    c.unusedPieces.erase(type.name);
                    for (const eng::FieldInfo* f : type.allFields()) {
                        // The value is read from this component, so the number is filed under what
                        // the level really holds, even a value the kind does not name.
                        if (f->kind && f->readKind && c.kinds.count(f->kind->name))
                            c.kinds[f->kind->name].levels[f->readKind(comp)].insert(number);
                        if (!f->readTemplates) continue;
                        // What the piece releases belongs to the level too.
                        std::vector<const eng::Prefab*> named;
                        f->readTemplates(comp, named);
                        for (const eng::Prefab* t : named)
                            if (t && seen.insert(t).second) open.push_back(t);
                    }
                    // Without a shelf function, only templates held directly in fields are
                    // followed.
                    if (!shelf) continue;
                    for (const auto& [typeName, rule] : shelfRules()) {
                        if (typeName != type.name) continue;
                        std::vector<std::string> fields;
                        rule(comp, fields);
                        // A field the shelf cannot resolve comes back null and is passed over.
                        for (const std::string& f : fields)
                            if (const eng::Prefab* t = shelf(f); t && seen.insert(t).second) open.push_back(t);
                    }
                }
            });
        }
    }
    return c;
}

Coverage coverageOf(eng::World& world, const std::filesystem::path& levelsDir) {
    level_file::install(world);
    std::vector<std::pair<int, std::shared_ptr<eng::Prefab>>> levels;
    // With the error code given, a directory that cannot be opened yields no entries instead of an
    // exception.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(levelsDir, ec)) {
        const std::string stem = e.path().stem().string();
        // The name is tested before its digits are read, so other JSON files in the folder are
        // passed over.
        if (e.path().extension() != ".json" || !level_file::isLevelName(stem)) continue;
        try {
            levels.emplace_back(std::stoi(stem.substr(5)),
                                level_file::buildLevel(world, eng::Loader::readJson(e.path()), stem, e.path().string()));
        } catch (const std::exception&) {
            // The checker reports a level that does not load.
        }
    }
    // Directory order is unspecified; sorting by number keeps the result the same on every
    // machine.
    std::sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The game scene's own components (singletons such as EnemyPrefabs) are not
    // level pieces; its EnemyPrefabs is the shelf blocks release from.
    std::set<std::string> sceneTypes;
    nlohmann::json prefabs;
    // Gathers every "type" string at any depth and keeps the whole EnemyPrefabs object, whose
    // fields the shelf looks up later.
    std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            if (auto it = j.find("type"); it != j.end() && it->is_string()) {
                sceneTypes.insert(it->get<std::string>());
                if (*it == "EnemyPrefabs") prefabs = j;
            }
            for (const auto& [k, v] : j.items()) collect(v);
        } else if (j.is_array()) {
            for (const auto& v : j) collect(v);
        }
    };
    std::ifstream scene(world.assets().contentDir / "scenes" / "Game.json");
    // A scene that does not parse gives a discarded value, neither object nor array, so nothing is
    // collected and the shelf stays empty.
    collect(nlohmann::json::parse(scene, nullptr, false));
    // Shelf templates are loaded when a piece first asks for them.
    eng::Loader loader(world);
    std::map<std::string, std::shared_ptr<eng::Prefab>> loaded;
    // Turns a field name of EnemyPrefabs into its template. `loaded` owns the templates, which
    // keeps the raw pointers handed out here valid while coverage() walks them.
    const Shelf shelf = [&](const std::string& field) -> const eng::Prefab* {
        auto it = prefabs.is_object() ? prefabs.find(field) : prefabs.end();
        if (it == prefabs.end() || !it->is_string()) return nullptr;
        auto& t = loaded[field];
        // Each field is loaded once. After a failure the entry stays null, so the next request
        // tries again.
        if (!t) {
            try {
                t = loader.loadTemplate(it->get<std::string>());
            } catch (const std::exception&) {
                return nullptr;  // the checker reports a shelf template that does not load
            }
        }
        return t.get();
    };
    return coverage(levels, sceneTypes, shelf);
}

std::string formatCoverage(const Coverage& c) {
    std::ostringstream out;
    out << "coverage of " << c.levels.size() << " levels\n";
    for (const auto& [name, kind] : c.kinds) {
        out << name << " (";
        bool first = true;
        for (const std::string& f : kind.fields) out << (first ? "" : ", ") << f, first = false;
        out << ")\n";
        std::vector<std::string> unused;
        for (const auto& [value, label] : kind.info->values) {
            auto it = kind.levels.find(value);
            // A declared value that no level holds goes to the list at the end, with its number
            // beside its label.
            if (it == kind.levels.end()) unused.push_back(label + " " + std::to_string(value));
            else out << "  " << label << " " << value << ": levels " << runs(it->second) << "\n";
        }
        // Numbers that name no value (bad data the loader let through).
        for (const auto& [value, levels] : kind.levels) {
            bool named = false;
            for (const auto& v : kind.info->values) named = named || v.first == value;
            if (!named) out << "  " << value << " (not a " << name << "): levels " << runs(levels) << "\n";
        }
        noLevel(out, unused);
    }
    out << "level pieces\n";
    for (const auto& [name, levels] : c.pieces) out << "  " << name << ": levels " << runs(levels) << "\n";
    noLevel(out, std::vector<std::string>(c.unusedPieces.begin(), c.unusedPieces.end()));
    return out.str();
}

}  // namespace level_check
