/*
 * Checks level data in two layers. checkAll loads the level files one by one, hands each built
 * template to checkLevel, then compares the file names with the list in the game scene. checkLevel
 * judges the root Map's values first, then sorts the active objects' colliders into solids, deadly
 * boxes, flags and coins. standable turns the solids into surfaces, and Reachability spreads over
 * them from the spawn point, rides included. Registered rules for rides, finishes and single
 * pieces run against the same root. Problems are collected as Violations, so a failed rule rarely
 * stops the ones after it.
 */
#include "game/core/level_check.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/prefab.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/core/level_file.h"
#include "game/core/level_rules.h"
#include "game/core/map.h"
#include "game/core/spawn_player.h"
#include "game/enemies/enemy.h"

namespace level_check {

namespace {

// The level screen's six pages hold this many level buttons with a level behind them.
constexpr long long kLevelSlots = 70;

// Axis-aligned bounds plus the object they came from, so that a violation can name it. The pointer
// is borrowed from the level template and must not outlive it.
struct Box {
    float x0, y0, x1, y1;
    const eng::GameObject* object;
};

// Climbs from the object to the root, putting each parent's name in front, and adds the root's
// name last. An object C under B under the root A gives "A/B/C"; the root itself gives "A".
std::string pathOf(const eng::GameObject& o, const eng::GameObject& root) {
    if (&o == &root) return root.name;
    std::string path = o.name;
    for (const eng::Transform* t = o.transform().parent(); t && &t->gameObject() != &root; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return root.name + "/" + path;
}

// Depth first, parent before children. An inactive object hides its whole subtree, even children
// that are active themselves.
void walk(const eng::GameObject& o, const std::function<void(const eng::GameObject&)>& visit) {
    if (!o.activeSelf()) return;  // hidden parts are not there to stand on or to reach
    visit(o);
    for (int i = 0; i < o.transform().childCount(); ++i) walk(o.transform().child(i).gameObject(), visit);
}

// Empty when templateBox can give no box for the collider; the caller then leaves that collider
// out.
std::optional<Box> boundsOf(const eng::Collider& c) {
    eng::Vec2 min, max;
    if (!templateBox(c, min, max)) return std::nullopt;
    return Box{min.x, min.y, max.x, max.y, &c.gameObject()};
}

// "Trap" and "Boxdie" match anywhere in the tag, but "Cloud" must be the whole tag: a substring
// test there would make "SpringCloud", which counts as springy ground, deadly as well.
bool deadly(const std::string& tag) {
    return tag.find("Trap") != std::string::npos || tag.find("Boxdie") != std::string::npos || tag == "Cloud";
}

// Distance between two intervals, 0 when they touch or overlap: 0..2 and 5..6 give 3 in either
// order.
float gapBetween(float a0, float a1, float b0, float b1) { return std::max({0.0f, b0 - a1, a0 - b1}); }

// Where the player can stand: the tops of solid boxes, less what a deadly box
// or another solid box covers.
struct Surface {
    float x0, x1, y;
    bool springy;
};

// Each solid's top starts as one full-width part, and covered stretches are cut out of it. A top
// from 0 to 10 with spikes from 4 to 5 on it leaves 0..3.8 and 5.2..10, because deadly boxes are
// widened by 0.2 on both sides. `springy` is indexed like `solids`, so both must have the same
// length.
std::vector<Surface> standable(const std::vector<Box>& solids, const std::vector<bool>& springy,
                               const std::vector<Box>& deadly) {
    std::vector<Surface> out;
    for (size_t i = 0; i < solids.size(); ++i) {
        const Box& s = solids[i];
        std::vector<std::pair<float, float>> parts{{s.x0, s.x1}};
        // Removes a..b from every remaining part. A part may stay whole, lose one end, split in
        // two or vanish.
        auto cut = [&](float a, float b) {
            std::vector<std::pair<float, float>> next;
            for (auto [p0, p1] : parts) {
                if (b <= p0 || a >= p1) {
                    next.push_back({p0, p1});
                    continue;
                }
                if (a > p0) next.push_back({p0, a});
                if (b < p1) next.push_back({b, p1});
            }
            parts = std::move(next);
        };
        // Spikes stop short of their cell's top; a player can not stand between them.
        for (const Box& d : deadly)
            if (d.y0 <= s.y1 + 0.35f && d.y1 > s.y1) cut(d.x0 - 0.2f, d.x1 + 0.2f);
        // A solid whose bottom lies within 0.05 of this top rests on it and takes that stretch
        // away. One floating higher cuts nothing, whatever the headroom beneath it.
        for (size_t j = 0; j < solids.size(); ++j)
            if (j != i && std::fabs(solids[j].y0 - s.y1) < 0.05f) cut(solids[j].x0, solids[j].x1);
        for (auto [p0, p1] : parts)
            if (p1 - p0 >= 0.3f) out.push_back({p0, p1, s.y1, springy[i]});
    }
    return out;
}

// Surfaces reached from the spawn point by walking, falling and jumping
// within `reach`; a box is "reached" when it lies within a jump of one.
class Reachability {
public:
    // reached_ takes its size from surfaces_, not from the parameter, which has been moved from by
    // then. This relies on surfaces_ being declared before reached_, since members are initialised
    // in declaration order.
    Reachability(std::vector<Surface> surfaces, const Reach& reach)
        : surfaces_(std::move(surfaces)), reach_(reach), reached_(surfaces_.size(), false) {}

    /// A moving piece's ride: reaching the top of `from` reaches the top of `to`.
    void addRide(const Ride& r) {
        // Both ends become surfaces of their own, using the top edge of each box, and reached_
        // grows in step with surfaces_. Rides must be added before from() runs, because the search
        // does not look back at later ones.
        reached_.push_back(false);
        surfaces_.push_back({r.fromMin.x, r.fromMax.x, r.fromMax.y, false});
        reached_.push_back(false);
        surfaces_.push_back({r.toMin.x, r.toMax.x, r.toMax.y, false});
        rides_.push_back({surfaces_.size() - 2, surfaces_.size() - 1});
    }

    // Breadth-first search over the surfaces. Each is marked when it is queued, so it enters the
    // queue at most once and the search ends even where surfaces lead back to each other.
    void from(eng::Vec3 spawn) {
        // The spawn point drops onto the highest surface below it.
        std::optional<size_t> start;
        for (size_t i = 0; i < surfaces_.size(); ++i) {
            // The spawn may stand up to 0.2 beyond a surface's ends and up to 0.3 below its top
            // and still count as above it.
            const Surface& s = surfaces_[i];
            if (spawn.x >= s.x0 - 0.2f && spawn.x <= s.x1 + 0.2f && s.y <= spawn.y + 0.3f &&
                (!start || s.y > surfaces_[*start].y))
                start = i;
        }
        // With no ground under the spawn nothing gets marked, and any() then returns false.
        if (!start) return;
        std::deque<size_t> open{*start};
        reached_[*start] = true;
        while (!open.empty()) {
            const size_t a = open.front();
            open.pop_front();
            for (size_t b = 0; b < surfaces_.size(); ++b) {
                if (reached_[b] || !step(surfaces_[a], surfaces_[b])) continue;
                reached_[b] = true;
                open.push_back(b);
            }
            // A ride leads from its first surface to its second whatever the distance. The way
            // back is open only if step() allows it.
            for (auto [from, to] : rides_) {
                if (from != a || reached_[to]) continue;
                reached_[to] = true;
                open.push_back(to);
            }
        }
    }
    /// The box is within one jump of a reached surface (the player is about 0.75 tall).
    bool reaches(const Box& target) const {
        for (size_t i = 0; i < surfaces_.size(); ++i) {
            if (!reached_[i]) continue;
            const Surface& s = surfaces_[i];
            const float rise = s.springy ? reach_.bounce : reach_.rise;
            // With the default Reach, a plain surface at height 0 reaches boxes whose bottom is at
            // most 2.95 (2.2 + 0.75) and whose top is not below -0.05. The sideways limit is the
            // level-jump gap, without the extra that step() grants for falling.
            if (gapBetween(s.x0, s.x1, target.x0, target.x1) <= reach_.gap && target.y0 <= s.y + rise + 0.75f &&
                target.y1 >= s.y - 0.05f)
                return true;
        }
        return false;
    }
    bool any() const { return std::any_of(reached_.begin(), reached_.end(), [](bool r) { return r; }); }

private:
    bool step(const Surface& a, const Surface& b) const {
        const float rise = b.y - a.y;
        const float gap = gapBetween(a.x0, a.x1, b.x0, b.x1);
        // Falling carries the player further the deeper it falls.
        const float drop = std::max(0.0f, -rise);
        // With the default Reach, a surface 4 units lower may be 5.5 away (3.5 + 4 * 0.5), while
        // one at the same height or above must be within 3.5.
        return rise <= (a.springy ? reach_.bounce : reach_.rise) && gap <= reach_.gap + drop * 0.5f;
    }

    std::vector<Surface> surfaces_;
    Reach reach_;
    // Parallel to surfaces_: the same index means the same surface.
    std::vector<bool> reached_;
    // Index pairs (from, to) into surfaces_. They stay valid because surfaces are only ever
    // appended.
    std::vector<std::pair<size_t, size_t>> rides_;
};

}  // namespace

std::string format(const Violation& v) {
    return v.object.empty() ? v.file + ": " + v.problem : v.file + ": object '" + v.object + "': " + v.problem;
}

// Runs every group of rules and gathers what fails. Only a missing Map ends the check early, since
// the rules below read their numbers from it.
std::vector<Violation> checkLevel(const eng::Prefab& level, const std::string& file, const Reach& reach) {
    std::vector<Violation> out;
    const eng::GameObject& root = level.root();
    // A null object leaves the path empty, which format() prints as a problem of the whole file.
    auto report = [&](const eng::GameObject* o, std::string problem) {
        out.push_back({file, o ? pathOf(*o, root) : std::string(), std::move(problem)});
    };
    const Map* map = root.getComponent<Map>();
    if (!map) {
        report(&root, "the level's root has no Map");
        return out;
    }

    // --- the win rule's numbers
    const int type = static_cast<int>(map->Type);
    // Compared as a plain number, because an enum field can hold a value that none of its names
    // stands for.
    if (type < 1 || type > 4) report(&root, "Map.Type " + std::to_string(type) + " is not a win rule (1 coins, 2 boss, 3 none, 4 do not jump)");
    // The negated comparison also fails for NaN, which a plain "<= 0" test would let through.
    if (!(map->newCamSize > 0)) report(&root, "Map.newCamSize must be given (the camera size on narrow screens)");
    else if (!(map->newCamSize <= 100)) report(&root, "Map.newCamSize must be at most 100 (the camera shows 10 units at 5)");
    if (map->Type == TypeMap::Killboss) {
        if (map->HPBoss < 1) report(&root, "Map.HPBoss must be 1 or more under Killboss");
        if (!map->GroupHealthBar) report(&root, "Map.GroupHealthBar must be set under Killboss");
        if (!map->HealthBarBoss) report(&root, "Map.HealthBarBoss must be set under Killboss");
        if (!map->NoteHealthBar) report(&root, "Map.NoteHealthBar must be set under Killboss");
    }
    if (map->Type == TypeMap::TakeCointoWin && map->Coin < 1) report(&root, "Map.Coin must be 1 or more under TakeCointoWin");
    if (map->Type == TypeMap::DonotJump) {
        if (map->TimeToWin < 1) report(&root, "Map.TimeToWin must be 1 or more under DonotJump");
        if (!map->Text) report(&root, "Map.Text (the countdown) must be set under DonotJump");
    }
    if (map->LimitedBullet && map->MaxBullet < 1) report(&root, "Map.MaxBullet must be 1 or more with LimitedBullet");

    // --- camera settings
    if (map->FollowAllTime && !(map->CameraMinLimit < map->CameraLimit))
        report(&root, "Map.CameraMinLimit must be below Map.CameraLimit for the all-time follow");
    // Equal heights are accepted here, unlike the camera limits above, which must differ.
    if (map->FollowYCao && !(map->Ycao2 <= map->Ycao3)) report(&root, "Map.Ycao2 must not be above Map.Ycao3 (height bands)");
    if (map->PosFixedCam > 0 && map->TargetFixedCam < map->PosFixedCam)
        report(&root, "Map.TargetFixedCam must be at or right of Map.PosFixedCam");

    // --- safe points: direct children (their local position is where a revive puts the player), increasing x
    if (map->SafePos.empty()) report(&root, "Map.SafePos needs at least one safe point");
    // Starts below every number, so the first safe point may lie anywhere, negative x included.
    float lastX = -std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < map->SafePos.size(); ++i) {
        const eng::GameObject* p = map->SafePos[i].get();
        if (!p) {
            report(&root, "Map.SafePos item " + std::to_string(i) + " is empty");
            continue;
        }
        if (p->transform().parent() != &root.transform())
            report(p, "a safe point must be a direct child of the level (its local position is where a revive puts the player)");
        const float x = p->transform().position().x;
        // Strictly increasing, so two points at the same x are reported too. lastX moves on even
        // after a failure: for x of 0, 5, 3, 4 only the 3 is reported.
        if (!(x > lastX)) report(p, "safe points must be in increasing x (this one is at " + std::to_string(x) + ")");
        lastX = x;
    }

    // --- the pieces
    std::vector<const eng::GameObject*> spawns;
    std::vector<Box> solids, deadlyBoxes, flags, coins;
    // Filled together with solids, one entry per box; standable pairs them by index.
    std::vector<bool> springy;
    int immortalCoins = 0, bosses = 0;
    walk(root, [&](const eng::GameObject& o) {
        if (o.getComponent<SpawnPlayer>()) spawns.push_back(&o);
        // Bosses have to be counted before the return below, which keeps an enemy's colliders out
        // of all the box lists.
        if (const Enemy* e = o.getComponent<Enemy>(); e && (e->Types == EnemyType::Boss || e->Types == EnemyType::SuperBoss)) ++bosses;
        // Enemies walk away from where they stand: no surface to count on.
        if (o.getComponent<Enemy>()) return;
        for (const eng::Collider* c : o.getComponents<eng::Collider>()) {
            if (!c->enabled()) continue;
            auto b = boundsOf(*c);
            if (!b) continue;
            // A trigger is never ground: with none of these tags it is dropped, while an untagged
            // solid collider becomes something to stand on.
            if (c->isTrigger()) {
                // A trap's trigger kills on overlap as its solid would on touch.
                if (deadly(o.tag)) deadlyBoxes.push_back(*b);
                if (o.tag == "FlagFinish") flags.push_back(*b);
                if (o.tag == "Coin") coins.push_back(*b);
                if (o.tag == "CoinImmotal") {
                    // Counts as an ordinary coin as well. A single one of these turns off the
                    // comparison of reachable coins with Map.Coin further down.
                    coins.push_back(*b);
                    ++immortalCoins;
                }
            } else if (deadly(o.tag)) {
                deadlyBoxes.push_back(*b);
            } else {
                solids.push_back(*b);
                springy.push_back(o.tag == "SpringCloud");
            }
        }
    });
    if (spawns.size() != 1)
        report(&root, "a level needs exactly one spawn point (SpawnPlayer), it has " + std::to_string(spawns.size()));
    if (map->Type == TypeMap::Killboss && bosses == 0) report(&root, "a Killboss level needs a boss enemy");

    // The search needs one definite start, so with no spawn point or several the reachability
    // rules are skipped and only the count above is reported.
    if (spawns.size() == 1) {
        Reachability reachable(standable(solids, springy, deadlyBoxes), reach);
        std::vector<Ride> rides;
        // Each registered rule scans the level and appends the rides it finds. All of them must be
        // in `reachable` before from() is called.
        for (const auto& [name, rule] : rideRules()) rule(root, rides);
        for (const Ride& r : rides) reachable.addRide(r);
        reachable.from(spawns[0]->transform().position());
        if (!reachable.any()) report(spawns[0], "the spawn point is not above any ground");
        const bool needsFinish = map->Type == TypeMap::Null;
        // Pieces that win where the player reaches them count as finishes too.
        std::vector<Finish> finishes;
        for (const auto& [name, rule] : finishRules()) rule(root, finishes);
        // A finish found by a rule becomes a box like a flag's, so both go through the same
        // reachability test.
        for (const Finish& f : finishes) flags.push_back({f.min.x, f.min.y, f.max.x, f.max.y, f.object});
        if (needsFinish && flags.empty())
            report(&root, "a level without a win rule needs a finish flag (tag FlagFinish) or another winning piece");
        bool anyFlag = false;
        for (const Box& f : flags) anyFlag = anyFlag || reachable.reaches(f);
        // Pieces whose motion this rule does not follow leave the proof to the recorded input.
        const eng::GameObject* mover = nullptr;
        // Remembers the first object that matches any of the tests. A non-null mover holds back
        // both the flag report and the coin report below.
        eachObject(root, [&](const eng::GameObject& o) {
            for (const auto& [name, test] : unmodelled())
                if (!mover && test(o)) mover = &o;
        });
        // Under the other rules a flag out of reach may be a decoy.
        if (needsFinish && !flags.empty() && !anyFlag && !mover)
            report(flags.front().object, "no finish flag can be reached from the spawn point");
        if (map->Type == TypeMap::TakeCointoWin) {
            int reachableCoins = 0;
            for (const Box& c : coins) reachableCoins += reachable.reaches(c) ? 1 : 0;
            // With Map.Coin 5 and four coins in reach, the level is reported, unless it has an
            // immortal coin or a mover.
            if (immortalCoins == 0 && reachableCoins < map->Coin && !mover)
                report(&root, "Map.Coin is " + std::to_string(map->Coin) + " but only " + std::to_string(reachableCoins) +
                                  " coins can be reached");
        }
    }

    // --- what each piece asks of its own values
    for (const auto& [name, rule] : rules()) rule(root, report);
    return out;
}

// A level that does not load costs one violation and the loop goes on, so one run covers all the
// files. The scene's list is compared last, because it needs the highest level number.
std::vector<Violation> checkAll(eng::World& world, const Reach& reach) {
    std::vector<Violation> out;
    level_file::install(world);
    const std::vector<std::string> names = level_file::listLevels(world);
    const auto dir = world.assets().contentDir / "levels";
    if (names.empty()) out.push_back({dir.string(), "", "no level files (Level1.json, ...)"});
    // Levels may arrive out of order: a missing number is a slot still to come.
    size_t slots = 0;
    for (const std::string& name : names) {
        const std::string file = level_file::levelPath(world, name).string();
        // Drops the five letters of "Level", so "Level12" gives 12. The rest must begin with
        // digits, since stoll throws otherwise.
        const long long number = std::stoll(name.substr(5));
        // A number out of range is reported without loading the file, and it does not lengthen the
        // list expected of the scene.
        if (number < 1 || number > kLevelSlots) {
            out.push_back({file, "", "levels are numbered 1 to " + std::to_string(kLevelSlots)});
            continue;
        }
        // Raised before loading, so a level that fails to load still keeps its slot. Level1 and
        // Level3 alone give 3 slots.
        slots = std::max(slots, static_cast<size_t>(number));
        std::shared_ptr<eng::Prefab> level;
        try {
            level = level_file::loadLevel(world, name);
        } catch (const std::exception& e) {
            out.push_back({file, "", std::string("does not load: ") + e.what()});
            continue;
        }
        for (auto& v : checkLevel(*level, file, reach)) out.push_back(std::move(v));
        if (!std::filesystem::exists(dir / (name + ".input")))
            out.push_back({file, "", "has no recorded winning input " + name + ".input"});
    }

    // The game scene lists the levels in order.
    const auto scene = world.assets().contentDir / "scenes" / "Game.json";
    std::ifstream in(scene);
    // Parsing without exceptions: bad JSON gives a discarded value, which is not searched.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    std::optional<nlohmann::json> listed;
    // Searches objects and arrays at any depth, so the component's place in the scene does not
    // matter. If several match, the last one visited is kept.
    std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& o) {
        if (o.is_object()) {
            if (o.value("type", std::string()) == "GameplayControl" && o.contains("PrefabsMap")) listed = o["PrefabsMap"];
            for (auto& [k, v] : o.items()) find(v);
        } else if (o.is_array()) {
            for (auto& v : o) find(v);
        }
    };
    if (!doc.is_discarded()) find(doc);
    if (listed) {
        // One item per slot up to the last level: the level's name, or null where it is still to come.
        std::vector<std::string> expected(slots);
        for (const std::string& name : names)
            if (const long long n = std::stoll(name.substr(5)); n >= 1 && n <= kLevelSlots)
                expected[static_cast<size_t>(n - 1)] = name;
        // A wrong length is reported by itself; the comparison below indexes the list by slot and
        // needs exactly `slots` items.
        if (!listed->is_array() || listed->size() != slots)
            out.push_back({scene.string(), "", "GameplayControl.PrefabsMap must have " + std::to_string(slots) +
                                                   " items, one per level up to the last (null for one still to come)"});
        else
            for (size_t i = 0; i < slots; ++i) {
                const nlohmann::json& item = (*listed)[i];
                // With Level1 and Level3 on disk the list must read "Level1", null, "Level3". An
                // empty expected name marks the slot where null belongs.
                const bool ok = expected[i].empty() ? item.is_null() : item == expected[i];
                if (!ok)
                    out.push_back({scene.string(), "", "GameplayControl.PrefabsMap item " + std::to_string(i) + " is " +
                                                           item.dump() + ", expected " +
                                                           (expected[i].empty() ? std::string("null (no Level") +
                                                                                      std::to_string(i + 1) + ".json)"
                                                                                : "\"" + expected[i] + "\"")});
            }
    }
    return out;
}

}  // namespace level_check
