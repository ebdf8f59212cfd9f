#pragma once
// The skin shop and the reward meter as authored (content/templates), with
// GamePref, the real service objects and the headless ad services on the
// virtual clock. A rewarded video completes when the test closes it.
#include <string>
#include <vector>

#include "engine/core/boot.h"
#include "engine/data/loader.h"
#include "engine/input/input.h"
#include "engine/ui/ui_sprite.h"
#include "game/progress/game_pref.h"
#include "game/services/iron_source_bridge.h"
#include "game/skins/choose_skins.h"
#include "game/skins/shop_skins.h"
#include "game/skins/skin_reward.h"
#include "tests/game/services/services_fixture.h"

namespace skins_test {

class SkinsTest : public services_test::ServicesTest {
protected:
    GamePref* pref = nullptr;
    eng::Input* input = nullptr;

    /// A world with every boot hook, the given ad settings and a GamePref.
    void bootGame(const platform::ServiceSettings& settings) {
        world = std::make_unique<eng::World>(clock);
        hub = world->addSystem(std::make_unique<ServiceHub>(*world, settings, dir.path()));
        input = world->addSystem(std::make_unique<eng::Input>());
        eng::BootOptions options;
        options.headless = true;
        options.dataDir = dir.path();
        eng::boot::runHooks(*world, options);
        pref = world->createObject("GamePref")->addComponent<GamePref>();
        frame();
    }
    void bootGame() { bootGame(services_test::quietSettings(dir)); }

    eng::GameObject* make(const std::string& templateName, bool active = true) {
        eng::Loader loader(*world);
        eng::GameObject* o = world->instantiate(*loader.loadTemplate(templateName));
        if (!active) o->setActive(false);
        return o;
    }
    static eng::GameObject* child(eng::GameObject* root, const std::string& path) {
        eng::Transform* t = root->transform().find(path);
        return t ? &t->gameObject() : nullptr;
    }
    static bool shown(eng::GameObject* o) { return o && o->activeInHierarchy(); }

    /// Waits for a rewarded video to load.
    void videoReady() {
        ASSERT_TRUE(framesUntil([&] { return hub->services().adMediation().isRewardedVideoAvailable(); }, 600));
    }
    /// The player watches the video on screen to its end (or it fails to show).
    void watchVideo() {
        if (hub->presenter().presenting()) hub->closePresentation();
        frames(2);
    }

    static std::vector<int> list(const char* key) { return GamePref::ReadList(key); }
    static bool has(const char* key, int v) {
        const auto l = list(key);
        return std::find(l.begin(), l.end(), v) != l.end();
    }
    static float fill() { return SkinReward::CurrentProgress(); }
};

}  // namespace skins_test
