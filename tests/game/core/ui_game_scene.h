#pragma once
// The real game scene, built as the binary builds it (every boot hook, headless
// services on the virtual clock), with a fresh store and data folder per test.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/boot.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/data/loader.h"
#include "engine/input/input.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/ui_system.h"
#include "game/core/control.h"
#include "game/core/game_ui.h"
#include "game/core/gameplay_control.h"
#include "game/core/player_control.h"
#include "game/services/iron_source_bridge.h"
#include "game/services/service_hub.h"
#include "game/shell/music.h"
#include "game/shell/sound.h"

class UIDataDir {
public:
    UIDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "trapline-ui-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~UIDataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct GameScene {
    static constexpr double kFrame = 1.0 / 60;

    UIDataDir data;
    eng::KeyValueStore store;
    eng::VirtualClock clock;
    eng::World world{clock};
    eng::Input* input = nullptr;

    /// `extra`: the options a run would give (e.g. "services" for another settings file).
    explicit GameScene(std::map<std::string, std::string> extra = {}) {
        store.open(eng::KeyValueStore::kInMemory);
        eng::KeyValueStore::setCurrent(&store);
        world.random().seed(1);
        input = world.addSystem(std::make_unique<eng::Input>());
        eng::BootOptions options;
        options.headless = true;
        options.scene = "Game";
        options.dataDir = data.path();
        options.extra = std::move(extra);
        eng::boot::runHooks(world, options);
        eng::Loader loader(world);
        world.replaceScene("Game", loader.loadScene("Game"));
    }
    ~GameScene() { eng::KeyValueStore::setCurrent(nullptr); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.advance(kFrame);
            world.runFrame(kFrame);
        }
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    GameUI& ui() const { return *GameUI::_instance; }
    GameplayControl& play() const { return *GameplayControl::_instance; }
    ServiceHub& hub() const { return *ServiceHub::of(world); }
    eng::AudioSystem& audio() const { return *world.system<eng::AudioSystem>(); }
    eng::UISystem& uiSystem() const { return *world.system<eng::UISystem>(); }
    PlayerControl* player() const { return Control::CurrentPlayer.get(); }
    eng::GameObject& at(const std::string& path) const {
        eng::GameObject* o = world.findByPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    bool shown(const std::string& path) const { return at(path).activeInHierarchy(); }
    int interstitials() const { return hub().shown(platform::PresentationKind::Interstitial); }
    /// The clip the music source played last ("" when none).
    std::string musicClip() const {
        const eng::AudioPlay* p = audio().lastPlay(*Music::_instance->_audio);
        return p ? p->clip : std::string();
    }
    /// Taps (down and up over it) the on-screen button at `path`.
    void tap(const std::string& path) {
        if (!uiSystem().route(path, eng::ButtonAction::Tap)) throw std::runtime_error("cannot tap " + path);
        frames(1);
    }

    /// Starts level `level` the way a level button does, and waits for its player.
    void enterLevel(int level) {
        play().PlayTweenSelectLevel(level);
        play().CurrentIDLevel = level;
        for (int i = 0; i < 120 && !(player() && !world.findByPath("Canvas/FlashScene")->activeSelf()); ++i) frames(1);
        if (!player()) throw std::runtime_error("level " + std::to_string(level) + " did not start");
    }
    /// Makes an interstitial due whenever one is asked for: the gap is 0 and one is loaded.
    void adsReady() {
        IronSourceBridge::TimeShowAds(0);
        for (int i = 0; i < 600 && !IronSourceBridge::instance->CheckShowAds(); ++i) frames(1);
        if (!IronSourceBridge::instance->CheckShowAds()) throw std::runtime_error("no interstitial loaded");
    }
    std::string events() const {
        std::ifstream in(data.path() / "events.jsonl");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};
