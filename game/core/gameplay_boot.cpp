// Levels as templates, the --level option (straight into a level once the
// game scene is up, as its level button would) and the game's fields of the
// headless summary.
#include <charconv>
#include <limits>
#include <stdexcept>

#include "engine/core/boot.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "game/core/control.h"
#include "game/core/game_ui.h"
#include "game/core/gameplay_control.h"
#include "game/core/level_attempt.h"
#include "game/core/level_file.h"
#include "game/core/map.h"
#include "game/core/player_control.h"
#include "game/progress/game_pref.h"

namespace {

// Plays the level button's part for --level N, and starts the input script's
// frame count on the frame after the one that put the level in place.
class LevelEntry : public eng::System {
public:
    explicit LevelEntry(int level) : level_(level) {}

    // Works in three stages: wait for a GameplayControl, ask once for the level, then wait until
    // levelStartFrame changes. The level is not there when the request returns, since
    // PlayTweenSelectLevel runs SelectLevel only after half a second of fade.
    void endFrame(eng::World& world) override {
        if (entered_) return;
        GameplayControl* g = GameplayControl::_instance.get();
        if (!g || g->destroying()) return;
        if (!asked_) {
            // The count can be checked only here, once the scene's GameplayControl and its
            // PrefabsMap exist; parseLevel has already made sure the number is at least 1.
            const int count = static_cast<int>(g->PrefabsMap.size());
            if (level_ > count)
                throw std::runtime_error("--level " + std::to_string(level_) + ": the game has " + std::to_string(count) +
                                         " levels");
            if (!g->PrefabsMap[static_cast<size_t>(level_ - 1)])
                throw std::runtime_error("--level " + std::to_string(level_) + ": that level is not built yet");
            // Remembered before the request, so that the frame SelectLevel later writes shows up
            // as a change.
            before_ = g->levelStartFrame;
            g->PlayTweenSelectLevel(level_);
            // SelectLevel does not set CurrentIDLevel, and Replay and NextLevel read it, so it is
            // set here.
            g->CurrentIDLevel = level_;
            asked_ = true;
            return;
        }
        // The value stays the same when SelectLevel gives up early; entered_ then remains false
        // and the shutdown hook warns.
        if (g->levelStartFrame != before_) {
            entered_ = true;
            if (auto* script = world.system<eng::InputScript>()) script->setOrigin(g->levelStartFrame);
        }
    }
    bool entered() const { return entered_; }

private:
    int level_;
    bool asked_ = false, entered_ = false;
    int64_t before_ = -1;
};

// The whole text must be one number: "12" gives 12, while "3a" leaves a rest, "0" is below 1 and a
// number too big for int sets ec, so those three throw.
int parseLevel(const std::string& text) {
    int n = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || p != text.data() + text.size() || n < 1)
        throw std::runtime_error("--level needs a level number from 1, got '" + text + "'");
    return n;
}

nlohmann::json activePanels() {
    nlohmann::json names = nlohmann::json::array();
    GameUI* ui = GameUI::_instance.get();
    if (!ui) return names;
    // activeInHierarchy leaves out a panel that is itself switched on but sits under an inactive
    // parent.
    for (const auto* panel : {&ui->PanelMainmenu, &ui->PanelIngame, &ui->PanelMain1, &ui->PanelSetting,
                              &ui->PanelShopkey, &ui->PanelSelectLevel, &ui->PanelPause, &ui->PanelLose,
                              &ui->PanelWin, &ui->PanelrateToReward, &ui->PanelRateNokey})
        if (eng::GameObject* o = panel->get(); o && o->activeInHierarchy()) names.push_back(o->name);
    return names;
}

// The initialiser of this constant registers the hooks during static initialisation; its value
// carries no meaning.
const bool kBooted = [] {
    eng::boot::addOption("level", "N  go straight into level N once the game scene is up (input script frames count from there)");
    eng::boot::addHook(70, "levels", [](eng::World& world, const eng::BootOptions& options) {
        // The level files and the clock are set up before the check for the option, as the summary
        // reads the clock with or without --level.
        level_file::install(world);
        world.addSystem(std::make_unique<level_attempt::AttemptClock>());
        auto it = options.extra.find("level");
        if (it == options.extra.end()) return;
        // Parsed during boot, so malformed text throws before any LevelEntry exists.
        const int level = parseLevel(it->second);
        // The script waits for the level: until then no line is due.
        if (auto* script = world.system<eng::InputScript>()) script->setOrigin(std::numeric_limits<int64_t>::max() / 4);
        world.addSystem(std::make_unique<LevelEntry>(level));
    });
    eng::boot::addShutdownHook(10, "levels", [](eng::World& world, const eng::BootOptions&) {
        if (auto* entry = world.system<LevelEntry>(); entry && !entry->entered())
            eng::log::warning("--level: the run ended before the level was entered (is the scene \"Game\"?)");
    });
    eng::boot::addSummaryField([](eng::World& world, nlohmann::json& j) {
        GameplayControl* g = GameplayControl::_instance.get();
        // No GameplayControl means none of these fields is written, not even as null.
        if (!g) return;
        // CurrentIDLevel alone does not prove a level is up: LevelEntry sets it while the fade is
        // still running. Without a CurrentMap the level is 0.
        j["level"] = g->CurrentMap ? g->CurrentIDLevel : 0;
        j["outcome"] = level_attempt::name(level_attempt::outcome());
        // The level frame the attempt ended on, else the one the run stopped at.
        auto* clock = world.system<level_attempt::AttemptClock>();
        if (auto ended = clock ? clock->endedOn() : std::nullopt) j["levelFrame"] = *ended;
        else if (auto now = level_attempt::levelFrame(world.time().frameCount())) j["levelFrame"] = *now;
        else j["levelFrame"] = nullptr;
        j["deathCount"] = g->DeathCount();
        j["timeScale"] = world.time().timeScale();
        j["panels"] = activePanels();
        if (PlayerControl* p = Control::CurrentPlayer.get()) {
            const eng::Vec3 pos = p->transform().position();
            j["player"] = {pos.x, pos.y};
        } else {
            j["player"] = nullptr;
        }
    });
    return true;
}();

}  // namespace
