#pragma once
// A small game scene for the gameplay core's tests: the gameplay controller,
// progress, the panels and the camera, a level parent, and levels built in
// code. Frames advance the virtual clock too, so real-time waits run.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/clock.h"
#include "engine/core/prefab.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/render/camera.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/label.h"
#include "game/core/camera_follow.h"
#include "game/core/control.h"
#include "game/core/game_ui.h"
#include "game/core/gameplay_control.h"
#include "game/core/map.h"
#include "game/core/player_control.h"
#include "game/core/spawn_player.h"
#include "game/progress/game_pref.h"

class CoreFixture : public ::testing::Test {
protected:
    eng::VirtualClock clock;
    eng::World world{clock};
    eng::KeyValueStore store;
    GameplayControl* gameplay = nullptr;
    GamePref* pref = nullptr;
    GameUI* ui = nullptr;
    CameraFollow* follow = nullptr;
    eng::Camera* camera = nullptr;
    eng::GameObject* levels = nullptr;
    eng::GameObject *panelWin = nullptr, *panelLose = nullptr, *panelPause = nullptr, *panelIngame = nullptr,
                    *panelMainmenu = nullptr;

    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        eng::KeyValueStore::setCurrent(&store);
        buildScene();
    }
    void TearDown() override { eng::KeyValueStore::setCurrent(nullptr); }

    void buildScene() {
        eng::GameObject* cam = world.createObject("Main Camera");
        camera = cam->addComponent<eng::Camera>();
        follow = cam->addComponent<CameraFollow>();
        levels = world.createObject("Levels");
        eng::GameObject* canvas = world.createObject("UI");
        auto panel = [&](const char* name, bool active) {
            eng::GameObject* p = world.createObject(name, &canvas->transform());
            p->setActive(active);
            return p;
        };
        panelMainmenu = panel("PanelMainmenu", true);
        panelIngame = panel("PanelIngame", false);
        panelWin = panel("PanelWin", false);
        panelLose = panel("PanelLose", false);
        panelPause = panel("PanelPause", false);
        ui = canvas->addComponent<GameUI>();
        ui->PanelMainmenu = panelMainmenu;
        ui->PanelIngame = panelIngame;
        ui->PanelWin = panelWin;
        ui->PanelLose = panelLose;
        ui->PanelPause = panelPause;
        eng::GameObject* g = world.createObject("Gameplay");
        pref = g->addComponent<GamePref>();
        gameplay = g->addComponent<GameplayControl>();
        gameplay->ParentLevel = levels;
        gameplay->LabelKeyCollect = world.createObject("KeyCollect", &panelWin->transform())->addComponent<eng::Label>();
        gameplay->LabelDeathCount = world.createObject("DeathCount", &canvas->transform())->addComponent<eng::Label>();
        // A bare player: enough to be spawned, followed, and to win or lose.
        auto player = world.createDetached("Player", true);
        player->tag = "Player";
        player->addComponent<eng::Body>();
        player->addComponent<PlayerControl>();
        pref->ListPlayer = {std::make_shared<eng::Prefab>("Player", std::move(player))};
        frame();
    }

    void frame(double dt = kFrame) {
        clock.advance(dt);
        world.runFrame(dt);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    /// Runs frames until `seconds` of real time have passed.
    void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

    /// A level template: a root with a Map and a spawn point, set up by `setup`.
    std::shared_ptr<eng::Prefab> levelTemplate(const std::string& name, const std::function<void(eng::GameObject&, Map&)>& setup = {}) {
        auto root = world.createDetached(name, true);
        Map* map = root->addComponent<Map>();
        map->newCamSize = 6;
        auto spawn = world.createDetached("Spawn", true);
        spawn->addComponent<SpawnPlayer>();
        world.adoptDetached(root->transform(), std::move(spawn));
        if (setup) setup(*root, *map);
        return std::make_shared<eng::Prefab>(name, std::move(root));
    }
    /// A child of a detached level root at local `p`.
    eng::GameObject& addNode(eng::GameObject& root, const std::string& name, eng::Vec3 p) {
        auto o = world.createDetached(name, true);
        o->transform().setLocalPosition(p);
        eng::GameObject* raw = o.get();
        world.adoptDetached(root.transform(), std::move(o));
        return *raw;
    }
    Map* runningMap() const { return gameplay->CurrentMap.get(); }
    PlayerControl* player() const { return Control::CurrentPlayer.get(); }
    /// Puts `prefab` in as level 1 and plays until its Map has handed over the camera.
    Map* play(std::shared_ptr<eng::Prefab> prefab) {
        gameplay->PrefabsMap = {std::move(prefab)};
        gameplay->CurrentIDLevel = 1;
        gameplay->SelectLevel(1);
        seconds(0.25);
        return runningMap();
    }
};
