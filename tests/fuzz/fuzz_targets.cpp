#include "tests/fuzz/fuzz_targets.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/anim/skeleton_data.h"
#include "engine/core/boot.h"
#include "engine/core/clock.h"
#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/world.h"
#include "engine/data/loader.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/physics/physics_settings.h"
#include "engine/store/key_value_store.h"
#include "game/core/level_check.h"
#include "game/core/level_file.h"
#include "platform/http_remote_settings.h"
#include "platform/service_settings.h"
#include "tests/engine/store/temp_dir.h"

namespace fuzz {

using nlohmann::json;

namespace {

// The world the content loaders build into, booted as a headless run boots it
// (every subsystem's hook, the services on the virtual clock, a store in
// memory) with the game scene up; what it loads stays cached.
struct Game {
    eng::TempDir data;
    eng::KeyValueStore store;
    eng::VirtualClock clock;
    eng::World world{clock};
    Game() {
        eng::log::setEchoToStderr(false);
        store.open(eng::KeyValueStore::kInMemory);
        eng::KeyValueStore::setCurrent(&store);
        world.random().seed(1);
        world.addSystem(std::make_unique<eng::Input>());
        eng::BootOptions options;
        options.headless = true;
        options.scene = "Game";
        options.dataDir = data.path();
        eng::boot::runHooks(world, options);
        eng::Loader loader(world);
        world.replaceScene("Game", loader.loadScene("Game"));
        for (int i = 0; i < 3; ++i) frame();
    }
    ~Game() { eng::KeyValueStore::setCurrent(nullptr); }
    void frame() {
        clock.advance(1.0 / 60);
        world.runFrame(1.0 / 60);
    }
};
Game& game() {
    static Game g;
    return g;
}

// What the loader accepted goes live for a few frames: its colliders reach the
// physics, its drawables the renderer. (No game scene around it: pieces that
// need the level entry's set-up log what they miss.)
void play(const eng::Prefab& prefab) {
    eng::World& w = game().world;
    std::set<const eng::GameObject*> before;
    for (const auto& r : w.roots()) before.insert(r.get());
    w.instantiate(prefab);
    for (int i = 0; i < 3; ++i) game().frame();
    // The copy (unless it went by itself) and whatever it spawned at the top.
    std::vector<eng::GameObject*> added;
    for (const auto& r : w.roots())
        if (!before.count(r.get())) added.push_back(r.get());
    for (eng::GameObject* o : added) w.destroy(o);
    game().frame();
}

// A content folder of its own for the loaders that read a file by name:
// the shipped folders linked in, the mutant written next to them.
struct Scratch {
    eng::TempDir dir;
    Scratch() {
        for (const char* sub : {"sprites", "skeletons", "settings"})
            std::filesystem::create_directories(dir.path() / sub);
        for (const auto& e : std::filesystem::directory_iterator(eng::defaultContentDir() / "sprites"))
            std::filesystem::create_symlink(e.path(), dir.path() / "sprites" / e.path().filename());
    }
    // A new file each time: rewriting one in place makes the file system flush it.
    std::filesystem::path write(const std::string& folder, const std::string& stem, const std::string& text) {
        std::filesystem::remove(last_);
        last_ = dir.path() / folder / (stem + std::to_string(++count_) + ".json");
        std::ofstream(last_, std::ios::binary) << text;
        return last_;
    }
    std::filesystem::path last_;
    uint64_t count_ = 0;
};
Scratch& scratch() {
    static Scratch s;
    return s;
}

Outcome escaped(const std::exception& e) {
    return {false, std::string("an exception of type ") + typeid(e).name() + " escaped: " + e.what()};
}

// The loader's own refusal must name the file; `kind` says whose error it is.
template <class Error, class Load>
Outcome refusesNaming(const std::string& file, Load&& load) {
    try {
        load();
    } catch (const Error& e) {
        if (std::string(e.what()).find(file) == std::string::npos)
            return {false, std::string("the error does not name ") + file + ": " + e.what()};
        return {};
    } catch (const std::exception& e) {
        return escaped(e);
    } catch (...) {
        return {false, "a value that is no exception was thrown"};
    }
    return {true, {}};
}

json readContent(const std::string& text, const std::string& file) {
    try {
        return eng::parseJson(text, file);
    } catch (const eng::JsonReadError& e) {
        throw eng::LoadError(e.what());
    }
}

Outcome runLevel(const std::string& text) {
    const std::string file = "fuzz/levels/Level900.json";
    return refusesNaming<eng::LoadError>(file, [&] {
        const auto level = level_file::buildLevel(game().world, readContent(text, file), "Level900", file);
        // The checker reads whatever the loader let through.
        (void)level_check::checkLevel(*level, file);
        play(*level);
    });
}

Outcome runScene(const std::string& text) {
    const std::string file = "fuzz/scenes/Fuzz.json";
    return refusesNaming<eng::LoadError>(file, [&] {
        const json doc = readContent(text, file);
        if (!doc.is_object() || !doc.contains("objects")) throw eng::LoadError(file + ": a scene needs \"objects\"");
        eng::Loader loader(game().world);
        (void)loader.build(doc["objects"], file, false);
    });
}

Outcome runTemplate(const std::string& text) {
    const std::string file = "fuzz/templates/Fuzz.json";
    return refusesNaming<eng::LoadError>(file, [&] {
        eng::Loader loader(game().world);
        auto roots = loader.build(json::array({readContent(text, file)}), file, true);
        play(eng::Prefab("Fuzz", std::move(roots.front())));
    });
}

Outcome runSkeleton(const std::string& text) {
    // Assets of their own, so the cache can be dropped each case; the loader keeps a pointer to them.
    struct Skeletons {
        eng::Assets assets;
        Skeletons() {
            assets.contentDir = scratch().dir.path();
            eng::registerSkeletonLoader(assets);
        }
    };
    static Skeletons skeletons;
    eng::Assets& assets = skeletons.assets;
    const auto file = scratch().write("skeletons", "Fuzz", text);
    assets.clearCache();
    return refusesNaming<std::runtime_error>(file.string(),
                                            [&] { (void)assets.get("skeleton", file.stem().string()); });
}

Outcome runPhysicsSettings(const std::string& text) {
    const auto file = scratch().write("settings", "physics", text);
    return refusesNaming<std::runtime_error>(file.string(), [&] { (void)eng::PhysicsSettings::load(file); });
}

Outcome runServiceSettings(const std::string& text) {
    const std::string file = "fuzz/settings/services.json";
    return refusesNaming<platform::ServiceSettingsError>(file, [&] {
        const auto s = platform::ServiceSettings::parse(text, file, eng::defaultContentDir() / "settings");
        (void)s.describe();
    });
}

Outcome runRemoteValues(const std::string& text) {
    // The client keeps its last values on a bad answer: never an exception.
    try {
        std::map<std::string, std::string, std::less<>> values;
        std::string error;
        if (platform::parseRemoteValues(text, values, error)) return {true, {}};
        if (error.empty()) return {false, "refused without a reason"};
    } catch (const std::exception& e) {
        return escaped(e);
    }
    return {};
}

Outcome runInputScript(const std::string& text) {
    const std::string file = "fuzz/levels/Level900.input";
    return refusesNaming<eng::ScriptError>(file, [&] {
        const auto script = eng::InputScript::parse(text, file);
        (void)script.lastFrame();
    });
}

}  // namespace

const std::vector<Target>& targets() {
    static const std::vector<Target> all = {
        {"levels", "levels", ".json", false, runLevel},
        {"scenes", "scenes", ".json", false, runScene},
        {"templates", "templates", ".json", false, runTemplate},
        {"skeletons", "skeletons", ".json", false, runSkeleton},
        {"physics_settings", "settings", "physics.json", false, runPhysicsSettings},
        {"service_settings", "settings", ".json", false, runServiceSettings},
        {"remote_values", "settings", "remote_values.json", false, runRemoteValues},
        {"input_scripts", "levels", ".input", true, runInputScript},
    };
    return all;
}

Seeds seeds(const Target& target) {
    const auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    const auto endsWith = [](const std::string& s, const std::string& end) {
        return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
    };
    const auto sorted = [](const std::filesystem::path& dir, auto keep) {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(dir))
            for (const auto& e : std::filesystem::directory_iterator(dir))
                if (e.is_regular_file() && keep(e.path().filename().string())) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        return files;
    };
    Seeds out;
    for (const auto& f : sorted(eng::defaultContentDir() / target.folder, [&](const std::string& name) {
             // The service settings are the files named so; the other settings have targets of their own.
             return endsWith(name, target.extension) &&
                    (target.name != "service_settings" || name.rfind("services", 0) == 0);
         }))
        out.texts.push_back(read(f));
    out.shipped = out.texts.size();
    const auto kept = eng::defaultContentDir().parent_path() / "tests" / "fuzz" / "corpus" / target.name;
    for (const auto& f : sorted(kept, [](const std::string&) { return true; })) out.texts.push_back(read(f));
    return out;
}

}  // namespace fuzz
