#pragma once
// A headless world with physics, input, animation and silent audio, the game
// singletons the player talks to, and a small level built in code: a Map root
// with a spawn point, from which the shipped skin-0 template is spawned.
#include <memory>
#include <string>

#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/data/loader.h"
#include "engine/input/input.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/sprite.h"
#include "game/core/control.h"
#include "game/core/game_ui.h"
#include "game/core/game_value.h"
#include "game/core/gameplay_control.h"
#include "game/core/map.h"
#include "game/core/player_control.h"
#include "game/core/spawn_player.h"
#include "game/progress/game_pref.h"

namespace test {

struct PlayerWorld {
    eng::VirtualClock clock;
    eng::World world{clock};
    eng::PhysicsWorld* physics = eng::PhysicsWorld::install(world);
    eng::Input* input = world.addSystem(std::make_unique<eng::Input>());
    eng::AudioSystem* audio = nullptr;
    GameplayControl* gameplay = nullptr;
    GameUI* ui = nullptr;
    Map* map = nullptr;
    eng::GameObject* level = nullptr;
    eng::GameObject* spawn = nullptr;

    /// The level's ground top is at y = 0 unless a test builds otherwise; the
    /// player appears at `spawnAt` on the first frame.
    explicit PlayerWorld(eng::Vec2 spawnAt = {0, 0.05f}) {
        world.addSystem(std::make_unique<eng::AnimationSystem>(world));
        audio = world.addSystem(std::make_unique<eng::AudioSystem>(world, eng::AudioBackend::Silent));
        eng::registerSpriteAssets(world);
        eng::Loader::install(world);

        auto* g = world.createObject("GameplayControl");
        gameplay = g->addComponent<GameplayControl>();
        auto* down = world.createObject("BtnDown");
        down->setActive(false);
        gameplay->BtnDown = down;

        auto* u = world.createObject("GameUI");
        ui = u->addComponent<GameUI>();
        ui->PanelLose = world.createObject("PanelLose");
        ui->PanelWin = world.createObject("PanelWin");
        ui->PanelLose->setActive(false);
        ui->PanelWin->setActive(false);

        world.createObject("Control")->addComponent<Control>();
        world.createObject("GameValue")->addComponent<GameValue>();
        auto* pref = world.createObject("GamePref")->addComponent<GamePref>();
        eng::Loader loader(world);
        pref->ListPlayer = {loader.loadTemplate("Player0")};

        level = world.createObject("Level");
        map = level->addComponent<Map>();
        spawn = world.createObject("Spawn", &level->transform());
        spawn->transform().setPosition({spawnAt.x, spawnAt.y, 0});
        spawn->addComponent<SpawnPlayer>();
    }

    PlayerControl* player() const { return Control::CurrentPlayer.get(); }
    eng::Body* body() const { return player()->Rig.get(); }
    eng::Vec2 pos() const { return player()->transform().position().xy(); }

    /// A fixed box of the level by its corners.
    eng::GameObject* box(const std::string& name, eng::Vec2 min, eng::Vec2 max, const std::string& tag = "Ground",
                         bool trigger = false) {
        auto* o = world.createObject(name, &level->transform());
        o->tag = tag;
        o->layer = *eng::layers::fromName("Ground");
        o->transform().setPosition({(min.x + max.x) / 2, (min.y + max.y) / 2, 0});
        auto* c = o->addComponent<eng::BoxCollider>();
        c->setSize({max.x - min.x, max.y - min.y});
        c->setTrigger(trigger);
        return o;
    }
    /// Ground whose top face is at y = 0 from x0 to x1.
    eng::GameObject* ground(float x0, float x1, float top = 0) { return box("Ground", {x0, top - 1}, {x1, top}); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.advance(1.0 / 60);
            world.runFrame(1.0 / 60);
        }
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    /// Key down for one frame (it stays held until `release`).
    void press(eng::Key k) {
        input->queueKey(k, true);
        frames(1);
    }
    void release(eng::Key k) {
        input->queueKey(k, false);
        frames(1);
    }
    /// Clips the player's own source has played, oldest first.
    std::vector<std::string> playerClips() const {
        std::vector<std::string> out;
        if (auto* src = player()->_audio.get())
            for (const eng::AudioPlay* p : audio->playsOf(*src)) out.push_back(p->clip);
        return out;
    }
};

}  // namespace test
