/*
 * Turns plans of key decisions into attempts at one level and reports how each went. The
 * constructor boots a headless game, puts the level in its slot and replays it once to read the
 * starting coins, boss health and countdown. run() replays again, then steps through frames,
 * probing the state and queueing the next decision until the attempt ends. Goals supplies the
 * distances behind the score: its lists of pieces are refilled on each replay, while its grid is
 * read once and serves later attempts too.
 */
#include "tools/solver/level_runner.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include "app/headless_game.h"
#include "engine/core/world.h"
#include "engine/data/loader.h"
#include "engine/physics/collider.h"
#include "game/core/control.h"
#include "game/core/game_ui.h"
#include "game/core/gameplay_control.h"
#include "game/core/level_attempt.h"
#include "game/core/level_file.h"
#include "game/core/map.h"
#include "game/core/player_control.h"
#include "game/elements/pipe_control.h"
#include "game/enemies/enemy.h"

namespace solver {

namespace {

// The player's middle, above its feet (it is about 1.3 tall).
constexpr float kBodyMiddle = 0.6f;
// Cells of the archive, in units.
constexpr float kCellSize = 0.5f;
// A do-not-jump countdown is judged by the half second.
constexpr int64_t kCountdownStep = 30;
// Below the lowest piece by this much the player has fallen out of the level.
constexpr float kFallenBelow = 6.0f;
// The rule counts ten times as much as a whole level's way toward the goal.
constexpr float kRuleWeight = 10.0f;

// Scrambles z so that neighbouring numbers, such as cells 4 and 5, give keys far apart. Each step
// can be undone, so two different inputs never give the same output.
uint64_t mix(uint64_t z) {
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// "Trap" and "Boxdie" may stand anywhere in the tag, but "Cloud" must be the whole tag.
bool deadlyTag(const std::string& tag) {
    return tag.find("Trap") != std::string::npos || tag.find("Boxdie") != std::string::npos || tag == "Cloud";
}

bool isCoin(const eng::GameObject& o) { return o.tag == "Coin" || o.tag == "CoinImmotal"; }

bool alive(const eng::Ref<eng::GameObject>& o) { return o && !o->destroying() && o->activeInHierarchy(); }

// Visits a piece before its children, and children in their order. An inactive piece hides
// everything below it. collect() relies on this fixed order to give a coin the same index in each
// attempt.
void walk(eng::GameObject& o, const std::function<void(eng::GameObject&)>& visit) {
    if (!o.activeInHierarchy()) return;
    visit(o);
    for (int i = 0; i < o.transform().childCount(); ++i) walk(o.transform().child(i).gameObject(), visit);
}

// Climbs from the piece itself to the root, so the player's own parts count neither as walls in
// probe() nor as killers in noteDeath().
bool insidePlayer(const eng::GameObject& o) {
    for (const eng::GameObject* p = &o; p; p = p->transform().parent() ? &p->transform().parent()->gameObject() : nullptr)
        if (p->getComponent<PlayerControl>()) return true;
    return false;
}

GameplayControl& gameplay() {
    GameplayControl* g = GameplayControl::_instance.get();
    if (!g) throw std::runtime_error("the game scene has no GameplayControl");
    return *g;
}

}  // namespace

// Distances to the nearest goal through the level's free space, on a grid of
// half units: around solid pieces and traps, as a player would have to go.
// The layout is read once; the goals are where they stand now (a flag may move,
// coins go), and each set of goals keeps its own distances.
struct LevelRunner::Goals {
    // The world position of the lower left corner of cell (0, 0). A cell's number is cy * w + cx,
    // and w stays 0 until probe() has read the layout.
    float x0 = 0, y0 = 0;
    int w = 0, h = 0;
    std::vector<uint8_t> blocked;
    // This attempt's pieces, in the same order every attempt.
    std::vector<eng::Ref<eng::GameObject>> flags, winPipes, coins, bosses, notes;
    struct Field {
        std::vector<float> d;
        float far = 0;  // the longest finite way
    };
    // Kept across attempts: the same goal cells in a later attempt find their distances here
    // without a new search.
    std::unordered_map<uint64_t, Field> fields;  // by the goal cells

    // floor rather than a plain cast, which rounds toward zero: a point 0.1 left of x0 must give
    // cell -1, outside the grid, and not cell 0.
    int cellX(float x) const { return static_cast<int>(std::floor((x - x0) / kCellSize)); }
    int cellY(float y) const { return static_cast<int>(std::floor((y - y0) / kCellSize)); }
    bool inside(int cx, int cy) const { return cx >= 0 && cy >= 0 && cx < w && cy < h; }

    // Appends the cells a box touches, cut off at the grid's edges. A box wholly outside adds
    // nothing, and overlapping boxes add the same cell twice, which the callers allow for.
    void mark(const eng::Bounds& b, std::vector<int>& out) const {
        for (int cy = std::max(0, cellY(b.min.y)); cy <= std::min(h - 1, cellY(b.max.y)); ++cy)
            for (int cx = std::max(0, cellX(b.min.x)); cx <= std::min(w - 1, cellX(b.max.x)); ++cx)
                out.push_back(cy * w + cx);
    }

    void collect(eng::GameObject& level) {
        for (auto* list : {&flags, &winPipes, &coins, &bosses, &notes}) list->clear();
        walk(level, [&](eng::GameObject& o) {
            if (isCoin(o)) coins.emplace_back(&o);
            if (o.tag == "FlagFinish") flags.emplace_back(&o);
            if (o.tag == "HealthNote") notes.emplace_back(&o);
            if (auto* p = o.getComponent<PipeControl>(); p && p->Type == PipeTypes::WinPipe) winPipes.emplace_back(&o);
            if (auto* e = o.getComponent<Enemy>(); e && (e->Types == EnemyType::Boss || e->Types == EnemyType::SuperBoss))
                bosses.emplace_back(&o);
        });
    }

    // Bit i stands for coins[i], so three coins with the middle one taken give binary 101, which
    // is 5. Coins after the 64th leave no trace in the mask.
    uint64_t coinsLeft() const {
        uint64_t mask = 0;
        for (size_t i = 0; i < coins.size() && i < 64; ++i)
            if (alive(coins[i])) mask |= uint64_t{1} << i;
        return mask;
    }

    // The cells of the goals as they stand: flags, the tops of win pipes, coins left (under the coin rule).
    std::vector<int> goalCells(bool coinGoals) const {
        std::vector<int> cells;
        auto each = [&](const std::vector<eng::Ref<eng::GameObject>>& list, bool top) {
            for (const auto& o : list) {
                if (!alive(o)) continue;
                for (const eng::Collider* c : o->getComponents<eng::Collider>()) {
                    if (!c->inSimulation()) continue;
                    const eng::Bounds b = c->bounds();
                    // For a win pipe the goal is a strip one cell high on its top edge: a pipe
                    // ending at y = 2 gives the strip from 2 to 2.5.
                    mark(top ? eng::Bounds{{b.min.x, b.max.y}, {b.max.x, b.max.y + kCellSize}} : b, cells);
                }
            }
        };
        each(flags, false);
        each(winPipes, true);
        if (coinGoals) each(coins, false);
        // field() builds its key from the cells in order, so sorting and dropping repeats makes
        // the same set of goals give the same key however it was gathered.
        std::sort(cells.begin(), cells.end());
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
        return cells;
    }

    // Searches outward from all goals at once, so a cell's value is the number of steps to the
    // nearest goal. The reference returned holds until a later call clears the map; distance() is
    // done with it before then.
    const Field& field(const std::vector<int>& sources) {
        uint64_t key = 0x51ed27;
        for (int c : sources) key = mix(key ^ static_cast<uint64_t>(c));
        auto it = fields.find(key);
        if (it != fields.end()) return it->second;
        std::vector<float> d(static_cast<size_t>(w * h), std::numeric_limits<float>::infinity());
        std::deque<int> open;
        // Sources start at 0 without a look at blocked, so a goal lying inside a solid piece still
        // spreads into the free cells around it.
        for (int s : sources) {
            d[static_cast<size_t>(s)] = 0;
            open.push_back(s);
        }
        // Each step costs 1 and the queue is first in, first out, so cells come up in order of
        // distance and the first value a cell gets is its shortest.
        while (!open.empty()) {
            const int c = open.front();
            open.pop_front();
            const int cx = c % w, cy = c / w;
            const float next = d[static_cast<size_t>(c)] + 1;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = cx + dx, ny = cy + dy;
                if (!inside(nx, ny)) continue;
                const size_t n = static_cast<size_t>(ny * w + nx);
                if (blocked[n] || d[n] <= next) continue;
                d[n] = next;
                open.push_back(static_cast<int>(n));
            }
        }
        Field f;
        // Cells that no way reaches stay infinite and must not count, or each share of the way in
        // distance() would come out as 0.
        for (float v : d)
            if (std::isfinite(v)) f.far = std::max(f.far, v);
        f.d = std::move(d);
        // Moving goals make many sets: keep the memory bounded.
        if (fields.size() > 4096) fields.clear();
        return fields.emplace(key, std::move(f)).first->second;
    }

    /// 0 at a goal to 1 at the far end of the level; 1 without goals.
    float distance(eng::Vec2 p, bool coinGoals) {
        const std::vector<int> sources = goalCells(coinGoals);
        if (sources.empty()) return 1;
        const Field& f = field(sources);
        // No free cell was reached beyond the goals themselves, so there is no length to divide
        // by.
        if (f.far <= 0) return 0;
        const int px = std::clamp(cellX(p.x), 0, w - 1), py = std::clamp(cellY(p.y + kBodyMiddle), 0, h - 1);
        // The search widens ring by ring and stops at the first ring with a finite value, adding
        // the ring's number as extra steps. A blocked middle with a neighbour at 8 counts as 9;
        // with far at 36 that gives 0.25. Nothing within three rings counts as the far end.
        float best = std::numeric_limits<float>::infinity();
        // The player's middle may sit in a blocked cell (a wall it leans on): look around.
        for (int r = 0; r <= 3 && !std::isfinite(best); ++r)
            for (int cy = py - r; cy <= py + r; ++cy)
                for (int cx = px - r; cx <= px + r; ++cx)
                    if (inside(cx, cy))
                        best = std::min(best, f.d[static_cast<size_t>(cy * w + cx)] + static_cast<float>(r));
        return std::isfinite(best) ? std::min(1.0f, best / f.far) : 1.0f;
    }

    /// 0 at the nearest boss or health segment to 1 a level's width away; 1 with none.
    float bossDistance(eng::Vec2 p) const {
        // Measured in a straight line, through walls, unlike distance(). On a grid 80 cells wide
        // the span is 40 units, so a boss 10 units away gives 0.25.
        float best = std::numeric_limits<float>::infinity();
        for (const auto* list : {&bosses, &notes})
            for (const auto& o : *list)
                if (alive(o)) {
                    const eng::Vec3 q = o->transform().position();
                    best = std::min(best, std::hypot(q.x - p.x, q.y - p.y));
                }
        const float span = std::max(1.0f, static_cast<float>(w) * kCellSize);
        return std::isfinite(best) ? std::min(1.0f, best / span) : 1.0f;
    }
};

LevelRunner::LevelRunner(const LevelSetup& setup) : setup_(setup), goals_(std::make_unique<Goals>()) {
    if (setup_.every < 1) throw std::invalid_argument("a decision lasts at least one frame");
    eng::BootOptions options;
    options.seed = setup_.seed;
    game_ = std::make_unique<app::HeadlessGame>(options);
    // No advertisement freezes an attempt half-way.
    game_->store().setInt("CanShowAd", 0);
    game_->frames(2);
    GameplayControl& g = gameplay();
    // Level 1 sits in slot 0. A level below 1 would wrap round to a huge slot, so the next line
    // refuses it before the slot is used.
    const size_t slot = static_cast<size_t>(setup_.level - 1);
    if (setup_.level < 1) throw std::invalid_argument("levels are numbered from 1");
    if (!setup_.levelFile.empty()) {
        eng::World& world = game_->world();
        level_file::install(world);
        auto level = level_file::buildLevel(world, eng::Loader::readJson(setup_.levelFile),
                                            "Level" + std::to_string(setup_.level), setup_.levelFile.string());
        // Growing the list leaves empty slots between, which the check below refuses if one of
        // them is asked for.
        if (g.PrefabsMap.size() <= slot) g.PrefabsMap.resize(slot + 1);
        g.PrefabsMap[slot] = level;
    }
    if (slot >= g.PrefabsMap.size() || !g.PrefabsMap[slot])
        throw std::runtime_error("there is no level " + std::to_string(setup_.level) + " to solve");
    g.CurrentIDLevel = setup_.level;
    // replay() throws when there is no map, so CurrentMap can be read without a check. The values
    // read here are the start that probe() measures progress against, so they must be taken before
    // any decision is played.
    replay();
    Map& map = *g.CurrentMap;
    rule_ = static_cast<int>(map.Type);
    coins0_ = map.Coin;
    boss0_ = map.HPBoss;
    countdown0_ = map.TimeToWin;
}

LevelRunner::~LevelRunner() = default;

void LevelRunner::replay() {
    eng::Input& input = game_->input();
    // Keys still held when the last attempt ended must not carry over into this one.
    input.releaseAll();
    // A changed start frame is the proof that the level began again; without it an attempt would
    // go on from the old state unnoticed.
    const int64_t before = gameplay().levelStartFrame;
    input.queueKey(eng::Key::Q, true);
    game_->frame();
    input.queueKey(eng::Key::Q, false);
    Map* map = gameplay().CurrentMap.get();
    if (gameplay().levelStartFrame == before || !map) throw std::runtime_error("the level did not start again on Replay");
    frame_ = 0;
    // Needed on each replay, as the lists must name this attempt's pieces. The grid and its
    // distances stay.
    goals_->collect(map->gameObject());
}

// Sends changes only: a direction kept from the previous decision stays pressed and needs no
// event. Going from right to left releases Right and then presses Left. Taps are pressed here and
// released by run() after the next frame.
void LevelRunner::queueDecision(Decision d, Decision previous) {
    eng::Input& input = game_->input();
    const Decision move = moveOf(d), held = moveOf(previous);
    if (move != held) {
        if (held != kHoldNothing) input.queueKey(held == kHoldLeft ? eng::Key::Left : eng::Key::Right, false);
        if (move != kHoldNothing) input.queueKey(move == kHoldLeft ? eng::Key::Left : eng::Key::Right, true);
    }
    if (d & kTapJump) input.queueKey(eng::Key::Up, true);
    if (d & kTapDown) input.queueKey(eng::Key::Down, true);
}

// Three signs count as death: a lost outcome, the lose panel showing, or a player below floorY_.
// That last one cannot happen before the first probe() has set floorY_, which starts far below any
// level.
bool LevelRunner::dead() const {
    if (level_attempt::outcome() == level_attempt::Outcome::Lost) return true;
    // A death in a do-not-jump level only shows the lose panel; a player sees a death all the same.
    GameUI* ui = GameUI::_instance.get();
    if (ui && ui->PanelLose && ui->PanelLose->activeSelf()) return true;
    PlayerControl* p = Control::CurrentPlayer.get();
    return p && p->transform().position().y < floorY_;
}

void LevelRunner::noteDeath(Attempt& a) const {
    PlayerControl* p = Control::CurrentPlayer.get();
    if (!p) return;
    const eng::Vec3 at = p->transform().position();
    a.x = at.x;
    a.y = at.y;
    // How near a deadly piece must be to be named. It shrinks with each nearer piece found, and of
    // two equally near the first visited keeps the name.
    float nearest = 1.5f;
    Map* map = gameplay().CurrentMap.get();
    if (!map) return;
    walk(map->gameObject(), [&](eng::GameObject& o) {
        if (!deadlyTag(o.tag) || insidePlayer(o)) return;
        for (const eng::Collider* c : o.getComponents<eng::Collider>()) {
            if (!c->inSimulation()) continue;
            const eng::Bounds b = c->bounds();
            // Each axis gives 0 when the player is within the box's span and otherwise the gap to
            // its nearer side. At x = 4 a box from 5 to 6 gives 1; level with the player that is a
            // distance of 1, near enough to be named.
            const float dx = std::max({0.0f, b.min.x - at.x, at.x - b.max.x});
            const float dy = std::max({0.0f, b.min.y - (at.y + kBodyMiddle), (at.y + kBodyMiddle) - b.max.y});
            const float d = std::hypot(dx, dy);
            if (d < nearest) {
                nearest = d;
                a.killer = o.name;
            }
        }
    });
    if (a.killer.empty() && at.y < floorY_) a.killer = "(fell out of the level)";
}

// Reads the state after the given number of decisions into a score and an archive key. Without a
// map or a player it returns score 0 and cell 0. The first call with both also builds the grid, so
// the level must have played a frame by then.
Probe LevelRunner::probe(int decisions) {
    Map* map = gameplay().CurrentMap.get();
    PlayerControl* p = Control::CurrentPlayer.get();
    Probe out;
    out.decisions = decisions;
    if (!map || !p) return out;
    if (goals_->w == 0) {
        // The level's layout, read once its colliders have been simulated.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        std::vector<eng::Bounds> solid;
        walk(map->gameObject(), [&](eng::GameObject& o) {
            if (insidePlayer(o)) return;
            for (const eng::Collider* c : o.getComponents<eng::Collider>()) {
                if (!c->inSimulation()) continue;
                const eng::Bounds b = c->bounds();
                x0 = std::min(x0, b.min.x), y0 = std::min(y0, b.min.y);
                x1 = std::max(x1, b.max.x), y1 = std::max(y1, b.max.y);
                // Other triggers can be walked through, so they widen the grid but block nothing.
                if (!c->isTrigger() || deadlyTag(o.tag)) solid.push_back(b);
            }
        });
        // Leaves free cells around the outermost pieces, so that a way can lead over or round
        // them.
        const float margin = 3;
        goals_->x0 = x0 - margin;
        goals_->y0 = y0 - margin;
        // Pieces from x = 0 to 20 need (20 + 6) / 0.5 + 1 = 53 cells.
        goals_->w = std::max(1, static_cast<int>((x1 - x0 + 2 * margin) / kCellSize) + 1);
        goals_->h = std::max(1, static_cast<int>((y1 - y0 + 2 * margin) / kCellSize) + 1);
        goals_->blocked.assign(static_cast<size_t>(goals_->w * goals_->h), 0);
        std::vector<int> cells;
        for (const eng::Bounds& b : solid) {
            // Only what lies wholly inside a piece: the player walks on its top line.
            const eng::Bounds inner{{b.min.x + 0.05f, b.min.y + 0.05f}, {b.max.x - 0.05f, b.max.y - 0.05f}};
            // With a cell edge at 2.0, a box whose top is at 2.0 now ends at 1.95 and leaves the
            // cell above free. A box no thicker than 0.1 shrinks to nothing and blocks no cell.
            if (inner.min.x < inner.max.x && inner.min.y < inner.max.y) goals_->mark(inner, cells);
        }
        for (int c : cells) goals_->blocked[static_cast<size_t>(c)] = 1;
        floorY_ = y0 - kFallenBelow;
    }
    const eng::Vec3 at = p->transform().position();
    const uint64_t left = goals_->coinsLeft();
    // The share of the win rule fulfilled. It stays 0 for rules without a case below, where the
    // way to the goal alone makes the score.
    float rule = 0;
    uint64_t ruleKey = left;
    switch (static_cast<TypeMap>(rule_)) {
        case TypeMap::TakeCointoWin:
            // With 10 coins at the start and 4 left this is 0.6, worth 6 points after weighting,
            // against at most 1 for the way to a goal.
            rule = coins0_ > 0 ? static_cast<float>(coins0_ - map->Coin) / static_cast<float>(coins0_) : 0;
            ruleKey = mix(left) ^ static_cast<uint64_t>(map->Coin);
            break;
        case TypeMap::Killboss:
            rule = boss0_ > 0 ? static_cast<float>(boss0_ - map->HPBoss) / static_cast<float>(boss0_) : 0;
            // Health below zero shares the key of zero.
            ruleKey = mix(left) ^ static_cast<uint64_t>(std::max(0, map->HPBoss));
            break;
        case TypeMap::DonotJump: {
            // Seconds survived without a jump; a jump spoils the countdown.
            const float total = static_cast<float>(countdown0_) + 0.2f;
            // A countdown of 10 gives a total of 10.2 seconds, so 306 frames, or 5.1 seconds, make
            // 0.5. Once Nhayroi is set the share drops to 0 and the key changes, so such a state
            // never takes the place of an unspoilt one.
            rule = map->Nhayroi ? 0 : std::min(1.0f, static_cast<float>(frame_) / 60.0f / std::max(total, 1.0f));
            ruleKey = mix(static_cast<uint64_t>(frame_ / kCountdownStep)) ^ (map->Nhayroi ? 0x5bd1e995ULL : 0);
            break;
        }
        default: break;
    }
    const bool bossRule = static_cast<TypeMap>(rule_) == TypeMap::Killboss;
    // Under the boss rule the way leads to bosses and notes if the level listed any, and otherwise
    // to the usual goals. Coins are goals under the coin rule alone.
    const float toward = 1 - (bossRule && !(goals_->bosses.empty() && goals_->notes.empty())
                                  ? goals_->bossDistance({at.x, at.y})
                                  : goals_->distance({at.x, at.y}, static_cast<TypeMap>(rule_) == TypeMap::TakeCointoWin));
    out.score = kRuleWeight * rule + toward;
    // Counted from the world's origin, not from the grid of Goals, and so not cut off at its
    // edges.
    const auto xb = static_cast<int64_t>(std::floor(at.x / kCellSize));
    const auto yb = static_cast<int64_t>(std::floor(at.y / kCellSize));
    // The rule's key goes in last, so one place with different coins left, boss health or
    // countdown step makes separate archive cells.
    out.cell = mix(mix(static_cast<uint64_t>(xb)) ^ (static_cast<uint64_t>(yb) * 0x9e3779b97f4a7c15ULL)) ^ ruleKey;
    return out;
}

// The random numbers come from seed alone, and nothing is drawn while the prefix plays, so the
// seed decides the explored part by itself.
Attempt LevelRunner::run(const Plan& prefix, const Explore& explore, uint64_t seed) {
    replay();
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<float> chance(0, 1);
    Attempt a;
    const size_t total = prefix.size() + static_cast<size_t>(std::max(0, explore.decisions));
    Decision held = kHoldNothing;
    std::vector<eng::Key> tapped;
    // Plays one level frame; true when the attempt ended on it.
    auto play = [&]() -> bool {
        game_->frame();
        a.levelFrames = ++frame_;
        // Checked before dead(), so a frame that shows both a win and a death counts as a win.
        if (level_attempt::outcome() == level_attempt::Outcome::Won) {
            a.end = End::Won;
            return true;
        }
        if (dead()) {
            a.end = End::Died;
            noteDeath(a);
            return true;
        }
        // Taps last one frame.
        for (eng::Key k : tapped) game_->input().queueKey(k, false);
        tapped.clear();
        return false;
    };
    // One pass more than there are decisions: the last pass plays a frame, probes what the final
    // decision led to and stops. A prefix of 2 with 3 explored runs i from 0 to 5 and probes at 3,
    // 4 and 5.
    for (size_t i = 0; i <= total; ++i) {
        // Looked at once per decision, so an attempt may overrun the limit by up to every - 1
        // frames.
        if (frame_ >= setup_.maxFrames) {
            a.end = End::TimedOut;
            return a;
        }
        // The first frame of decision i: what is decided now counts from the next.
        if (play()) return a;
        if (i > prefix.size()) a.probes.push_back(probe(static_cast<int>(i)));
        else if (i >= 1 && goals_->w == 0) probe(static_cast<int>(i));  // reads the level's layout
        if (i == total) break;
        Decision d;
        if (i < prefix.size()) {
            d = prefix[i];
        } else {
            Decision move = moveOf(held);
            // The first decision has no direction to keep, so it draws one. Later ones draw again
            // about one time in five at the default keepMove, and may draw the same direction:
            // right 45%, left 30%, neither 25%.
            if (i == 0 || chance(rng) > explore.keepMove) {
                const float r = chance(rng);
                move = r < 0.45f ? kHoldRight : r < 0.75f ? kHoldLeft : kHoldNothing;
            }
            d = move;
            if (chance(rng) < explore.jump) d |= kTapJump;
            GameplayControl& g = gameplay();
            // While the button shows, a tap down is far likelier: 0.35 against 0.03 by default.
            const bool downShown = g.BtnDown && g.BtnDown->activeSelf();
            if (chance(rng) < (downShown ? explore.downOnPipe : explore.down)) d |= kTapDown;
        }
        // With every at 6, decisions are queued after frames 1, 7, 13 and so on. A plan must be
        // replayed with the same spacing to give the same attempt.
        queueDecision(d, held);
        if (d & kTapJump) tapped.push_back(eng::Key::Up);
        if (d & kTapDown) tapped.push_back(eng::Key::Down);
        // held keeps the tap bits too, so it goes through moveOf() before its direction is used.
        held = d;
        // Stored before the decision's remaining frames, so that an attempt ending in them still
        // lists it.
        a.plan.push_back(d);
        for (int k = 1; k < setup_.every; ++k)
            if (play()) return a;
    }
    a.end = End::Stopped;
    return a;
}

}  // namespace solver
