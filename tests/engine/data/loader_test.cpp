// Scenes and templates from JSON: fields, references, copies and errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/clock.h"
#include "engine/core/layers.h"
#include "engine/core/prefab.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/data/loader.h"

namespace {

// The value 3 leaves a gap after 0, so the test shows that the number in the data is stored as it
// is and is not a position in the list.
enum class Kind { Plain = 0, Trap = 3 };

// Carries one field of each sort the tests load: plain values, an enum, references to an object
// and to a component, a template, a list and method bindings. Hit counts its calls, so a test can
// tell which object a binding reached.
class Probe : public eng::Component {
    TRAPLINE_COMPONENT(Probe)
public:
    int count = 0;
    float speed = 0;
    std::string label;
    eng::Vec3 offset;
    eng::Color colour;
    Kind kind = Kind::Plain;
    eng::Ref<eng::GameObject> target;
    eng::Ref<Probe> buddy;
    std::shared_ptr<eng::Prefab> spawn;
    std::vector<eng::Ref<eng::GameObject>> points;
    std::vector<eng::MethodCall> onHit;
    int hits = 0;
    void Hit() { ++hits; }
};
// These names are the keys used in the JSON below. The unknown-field case expects the list of
// fields to begin with count, the first one registered.
TRAPLINE_REGISTER(Probe) {
    t.field("count", &Probe::count);
    t.field("speed", &Probe::speed);
    t.field("label", &Probe::label);
    t.field("offset", &Probe::offset);
    t.field("colour", &Probe::colour);
    t.field("kind", &Probe::kind);
    t.field("target", &Probe::target);
    t.field("buddy", &Probe::buddy);
    t.field("spawn", &Probe::spawn);
    t.field("points", &Probe::points);
    t.field("onHit", &Probe::onHit);
    t.method("Hit", &Probe::Hit);
}

// Owns a content folder on disk for the life of one test, with the templates and scenes folders
// the loader reads from.
struct Content {
    std::filesystem::path dir;
    Content() {
        std::mt19937_64 rng(std::random_device{}());
        // The random number keeps tests that run at the same time out of each other's folders.
        dir = std::filesystem::temp_directory_path() / ("trapline-loader-" + std::to_string(rng()));
        std::filesystem::create_directories(dir / "templates");
        std::filesystem::create_directories(dir / "scenes");
    }
    ~Content() { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // loader reads it. Writing the same name again replaces the old text.
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(dir / rel) << text;
    }
};

// Content is declared first and so destroyed last: the folder outlives the world and the loader.
// The world is told where the folder is before any test can load.
struct Fixture {
    Content content;
    eng::VirtualClock clock;
    eng::World world{clock};
    eng::Loader loader{world};
    Fixture() { world.assets().contentDir = content.dir; }
};

// Both references point inside the template, so a copy has to turn them towards its own Tip. Tip's
// binding names no target and so means the object it sits on.
const char* kBullet = R"({"name": "Bullet", "tag": "Trap",
  "components": [{"type": "Probe", "count": 1, "target": "Bullet/Tip", "buddy": "Bullet/Tip"}],
  "children": [{"name": "Tip", "position": [0.5, 0], "components": [{"type": "Probe", "label": "tip", "onHit": [{"method": "Hit"}]}]}]})";

}  // namespace

TEST(Loader, FieldsReferencesAndCopies) {
    Fixture f;
    f.content.write("templates/Bullet.json", kBullet);
    // The scene covers the harder cases in one load: Gun names Enemy, which comes later; two
    // children share the name P, so "Gun/P[1]" is the second; and Placed changes one field on its
    // root and, through "Tip:Probe", one on a child.
    f.content.write("scenes/Test.json", R"({"objects": [
      {"name": "Gun", "position": [1, 2], "scale": [2, 2, 0],
       "components": [{"type": "Probe", "count": 7, "speed": 2.5, "label": "gun", "offset": [1, 2, 3],
                       "colour": "#FF800080", "kind": 3, "target": "Enemy", "spawn": "Bullet",
                       "points": ["Gun/P", "Gun/P[1]"],
                       "onHit": [{"target": "Enemy", "method": "Hit"}]}],
       "children": [{"name": "P", "position": [1, 0]}, {"name": "P", "position": [2, 0]}]},
      {"name": "Enemy", "active": false, "components": [{"type": "Probe", "enabled": false}]},
      {"template": "Bullet", "name": "Placed", "position": [5, 0], "set": {"Probe": {"count": 9}, "Tip:Probe": {"label": "moved"}}}
    ]})");
    f.world.replaceScene("Test", f.loader.loadScene("Test"));

    auto* gun = f.world.findByPath("Gun")->getComponent<Probe>();
    EXPECT_EQ(gun->count, 7);
    EXPECT_FLOAT_EQ(gun->speed, 2.5f);
    EXPECT_EQ(gun->label, "gun");
    EXPECT_EQ(gun->offset, eng::Vec3(1, 2, 3));
    // The colour is written as red, green, blue and alpha in hex pairs; 80 in hex is 128.
    EXPECT_NEAR(gun->colour.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(gun->colour.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(gun->kind, Kind::Trap);
    EXPECT_EQ(gun->target.get(), f.world.findByPath("Enemy")) << "a reference may point forwards in the file";
    ASSERT_EQ(gun->points.size(), 2u);
    EXPECT_FLOAT_EQ(gun->points[1]->transform().position().x, 1 + 2 * 2) << "world position through the scale";
    auto* enemy = f.world.findByPath("Enemy")->getComponent<Probe>();
    EXPECT_FALSE(enemy->enabled());
    EXPECT_FALSE(enemy->gameObject().activeSelf());
    // The call reaches Enemy although its object is inactive and its component disabled.
    gun->onHit[0].invoke();
    EXPECT_EQ(enemy->hits, 1);

    // The placed copy took its overrides; the template is untouched.
    auto* placed = f.world.findByPath("Placed")->getComponent<Probe>();
    EXPECT_EQ(placed->count, 9);
    EXPECT_EQ(f.world.findByPath("Placed/Tip")->getComponent<Probe>()->label, "moved");
    // Still 1 from the template, although Placed was built from the same one with count 9.
    EXPECT_EQ(gun->spawn->root().getComponent<Probe>()->count, 1);
    EXPECT_EQ(gun->spawn->root().transform().child(0).gameObject().getComponent<Probe>()->label, "tip");

    // Instantiating retargets references inside the copy to the copy.
    auto* shot = f.world.instantiate(*gun->spawn, {3, 0, 0}, 0);
    auto* shotProbe = shot->getComponent<Probe>();
    EXPECT_EQ(shotProbe->target.get(), &shot->transform().child(0).gameObject());
    EXPECT_EQ(shotProbe->buddy.get(), shot->transform().child(0).gameObject().getComponent<Probe>());
    // The copy stands at x = 3 and Tip 0.5 to its right.
    EXPECT_FLOAT_EQ(shot->transform().child(0).position().x, 3.5f);
    // A binding without a target calls its own object, in the copy too.
    auto* shotTip = shot->transform().child(0).gameObject().getComponent<Probe>();
    shotTip->onHit[0].invoke();
    EXPECT_EQ(shotTip->hits, 1);
    // The template's own Tip was not hit, so the binding in the copy did not keep pointing at it.
    EXPECT_EQ(gun->spawn->root().transform().child(0).gameObject().getComponent<Probe>()->hits, 0);
    EXPECT_EQ(shot->tag, "Trap");
    EXPECT_TRUE(shot->activeInHierarchy());
    EXPECT_FALSE(gun->spawn->root().activeInHierarchy()) << "templates never run";
}

TEST(Loader, BadDataNamesFileObjectAndField) {
    // Pairs a list of objects holding one mistake with a part of the message it must give.
    struct Case {
        const char* objects;
        const char* message;
    };
    const Case cases[] = {
        {R"([{"name": "A", "components": [{"type": "Probe", "cuont": 1}]}])",
         "object 'A': unknown field 'cuont' on Probe (its fields: count,"},
        {R"([{"name": "A", "components": [{"type": "Probe", "count": "three"}]}])",
         "object 'A': field 'Probe.count' (int): expected a whole number, got string"},
        {R"([{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "target": "A/Nope"}]}]}])",
         "object 'A/B': field 'Probe.target' (object path): no object at path 'A/Nope'"},
        {R"([{"name": "A", "components": [{"type": "Probe", "buddy": "A/C"}], "children": [{"name": "C"}]}])",
         "object 'A': field 'Probe.buddy' (component path): object 'A/C' has no component"},
        {R"([{"name": "A", "components": [{"type": "Nope"}]}])", "object 'A': unknown component type 'Nope'"},
        {R"([{"name": "A", "postion": [1, 2]}])", "object 'A': unknown key 'postion'"},
        {R"([{"name": "A", "components": [{"type": "Probe", "spawn": "Missing"}]}])",
         "field 'Probe.spawn' (template name): template 'Missing' failed to load"},
        {R"([{"name": "A", "layer": "Nowhere"}])", "object 'A': unknown layer 'Nowhere'"},
        {R"([{"name": "A", "components": [{"type": "Probe", "speed": null}]}])",
         "field 'Probe.speed' (float): expected a number"},
    };
    for (const Case& c : cases) {
        Fixture f;
        try {
            // Builds from parsed JSON without a file; the second argument is the name the errors
            // must begin with.
            f.loader.build(nlohmann::json::parse(c.objects), "scenes/Bad.json", false);
            // Reached only if build did not throw. It records the failure and lets the other cases
            // run.
            ADD_FAILURE() << "no error for " << c.objects;
        } catch (const eng::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // rfind with position 0 can match only at the start, so this checks that the message
            // begins with the file name.
            EXPECT_EQ(std::string(e.what()).rfind("scenes/Bad.json: ", 0), 0u) << e.what();
        }
    }
}

// Whole files, read as the game reads them: each error names the file, and
// none takes the loader down (deep nesting, huge lists, numbers past range).
TEST(Loader, BadFilesAreRefusedWithTheirFileNamed) {
    // Gives depth objects, each the only child of the one before. For depth 2 the text is
    // {"objects": [{"name": "n", "children": [{"name": "n", "children": []}]}]}.
    const auto nested = [](int depth) {
        std::string text = R"({"objects": [)";
        for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
        for (int i = 0; i < depth; ++i) text += "]}";
        return text + "]}";
    };
    // Joins copies of an item with commas: many(3, "null") gives "null, null, null".
    const auto many = [](int count, const std::string& item) {
        std::string text;
        for (int i = 0; i < count; ++i) text += (i ? ", " : "") + item;
        return text;
    };
    struct Case {
        std::string name, text, message;
    };
    // Several numbers are picked to look harmless if cut to 32 bits: 4294967297 is 2^32 + 1 and
    // would become 1, and -4294967296 would become 0, a valid Kind. Same-named objects count from
    // 0, so 'A[10000]' is the 10001st, the first past the limit.
    const std::vector<Case> cases = {
        {"a field given twice", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": 1, "speed": 2}]}]})",
         "Bad.json: the key 'speed' is given twice in the object at /objects/0/components/0"},
        {"a key given twice at the top", R"({"objects": [{"name": "A"}], "objects": []})",
         "Bad.json: the key 'objects' is given twice in the object at the top"},
        {"a number past a double", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": 1e999}]}]})",
         "Bad.json: not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e999'"},
        {"a name that is not text", R"({"objects": [{"name": 5}]})", "Bad.json: object '': 'name' must be a text"},
        {"a child's name that is not text", R"({"objects": [{"name": "A", "children": [{"name": {"x": 1}}]}]})",
         "Bad.json: object 'A/': 'name' must be a text"},
        {"10,000 levels of objects", nested(10000), "Bad.json: nested deeper than 64 levels"},
        {"50,000 levels of lists", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "points": )" +
                                       std::string(50000, '[') + std::string(50000, ']') + "}]}]}",
         "Bad.json: nested deeper than 64 levels"},
        {"100,000 objects", R"({"objects": [)" + many(100000, R"({"name": "A"})") + "]}",
         "Bad.json: object 'A[10000]': the file holds more than 10000 objects"},
        {"a list of 20,000 items",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "points": [)" + many(20000, "null") + "]}]}]}",
         "field 'Probe.points' (list): a list of 20000 items; at most 10000"},
        {"an int past 32 bits", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 4294967297}]}]})",
         "object 'A': field 'Probe.count' (int): expected a whole number of 32 bits"},
        {"a kind past 32 bits", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "kind": -4294967296}]}]})",
         "field 'Probe.kind' (kind number): expected a whole number of 32 bits"},
        {"an offset of 1e30", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "offset": [1e30, 0]}]}]})",
         "field 'Probe.offset' (vec3): expected a number from -1e6 to 1e6"},
        {"a position of 2^31", R"({"objects": [{"name": "A", "position": [2147483648, 0]}]})",
         "object 'A': expected a number from -1e6 to 1e6"},
        {"a layer number past 32 bits", R"({"objects": [{"name": "A", "layer": 4294967297}]})",
         "object 'A': 'layer' must be a layer name or a number from 0 to 31"},
        {"a button argument past a float", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onHit": [{"method": "Hit", "arg": 1e300}]}]}]})",
         "field 'Probe.onHit' (list): item 0: expected a number from -1e6 to 1e6"},
    };
    for (const Case& c : cases) {
        // Adds the case's name to each failure below, since the texts themselves can be far too
        // long to print.
        SCOPED_TRACE(c.name);
        // A new world and folder for each case, so nothing a refused file left behind can affect
        // the next.
        Fixture f;
        f.content.write("scenes/Bad.json", c.text);
        try {
            f.loader.loadScene("Bad");
            ADD_FAILURE() << "accepted";
        } catch (const eng::LoadError& e) {
            const std::string what = e.what();
            // Only the first 300 characters are shown on failure, in case the message is long.
            EXPECT_NE(what.find(c.message), std::string::npos) << what.substr(0, 300);
            // Read from disk, the error begins with the full path of the file, not the short name
            // the build test passes in.
            EXPECT_EQ(what.rfind((f.content.dir / "scenes" / "Bad.json").string(), 0), 0u) << what.substr(0, 300);
        }
    }
    Fixture f;
    // A folder that bears a scene file's name: the path exists, but there is no text to read.
    std::filesystem::create_directories(f.content.dir / "scenes" / "Folder.json");
    // The inner catch checks the message and throws again, so EXPECT_THROW can still check the
    // type.
    EXPECT_THROW(
        {
            try {
                f.loader.loadScene("Folder");
            } catch (const eng::LoadError& e) {
                EXPECT_NE(std::string(e.what()).find("Folder.json: is a folder"), std::string::npos) << e.what();
                throw;
            }
        },
        eng::LoadError);
}

// A layer the data names and the physics settings do not: the message says
// which layers there are and which file names them.
TEST(Loader, AnUnknownLayerPointsAtTheFileThatNamesTheLayers) {
    // The layer table is shared by the whole process, so the reset at the end is needed to keep
    // "Ground" out of other tests.
    eng::layers::define(1, "Ground");
    eng::layers::setSource("settings/physics.json");
    Fixture f;
    try {
        f.loader.build(nlohmann::json::parse(R"([{"name": "A", "layer": "Grund"}])"), "scenes/Bad.json", false);
        ADD_FAILURE() << "accepted";
    } catch (const eng::LoadError& e) {
        // The message lists the built-in Default along with the layer defined above, so a misspelt
        // name can be compared with the real ones.
        EXPECT_NE(std::string(e.what()).find("scenes/Bad.json: object 'A': unknown layer 'Grund' (layers: Default, "
                                             "Ground (named in settings/physics.json))"),
                  std::string::npos)
            << e.what();
    }
    // Still reached when a check fails, because the checks above do not leave the test.
    eng::layers::reset();
}

TEST(Loader, AnObjectBuiltOnShowIsBuiltWhenFirstShownAsIfItHadBeenLoaded) {
    Fixture f;
    f.content.write("templates/Bullet.json", kBullet);
    // Shop is a placed template that waits until it is shown, with overrides pointing both at
    // itself and out at Menu. Broken names a template that does not exist, which must not stop the
    // scene from loading.
    f.content.write("scenes/Test.json", R"({"objects": [
      {"name": "Menu", "components": [{"type": "Probe", "target": "Menu/Shop"}], "children": [
        {"template": "Bullet", "name": "Shop", "active": false, "buildOnShow": true, "position": [2, 0],
         "set": {"Probe": {"count": 9, "target": "Menu/Shop", "onHit": [{"target": "Menu", "method": "Hit"}]},
                 "Tip:Probe": {"label": "moved"}}},
        {"template": "Missing", "name": "Broken", "active": false, "buildOnShow": true}]}
    ]})");
    f.world.replaceScene("Test", f.loader.loadScene("Test"));
    eng::GameObject* shop = f.world.findByPath("Menu/Shop");
    auto* menu = f.world.findByPath("Menu")->getComponent<Probe>();
    ASSERT_NE(shop, nullptr);
    // The waiting object already exists under its path, so references to it can be set while the
    // scene loads.
    EXPECT_EQ(menu->target.get(), shop);
    EXPECT_EQ(shop->getComponent<Probe>(), nullptr) << "nothing of it is built before it is shown";
    EXPECT_EQ(shop->transform().childCount(), 0);

    // Showing the object builds its content into the object that is already there, so Menu's
    // reference stays good.
    shop->setActive(true);
    f.world.runFrame(1.0 / 60);
    EXPECT_EQ(menu->target.get(), shop) << "what named the object still does";
    auto* probe = shop->getComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->enabled());
    EXPECT_EQ(probe->count, 9);
    // Checks the override, which replaced the template's own target of Bullet/Tip.
    EXPECT_EQ(probe->target.get(), shop) << "its own path names the object that was there";
    eng::GameObject* tip = f.world.findByPath("Menu/Shop/Tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->activeInHierarchy());
    EXPECT_EQ(tip->getComponent<Probe>()->label, "moved");
    // buddy was not overridden, so it still follows the template, turned towards this copy's Tip.
    EXPECT_EQ(probe->buddy.get(), tip->getComponent<Probe>()) << "references inside the copy name the copy";
    // Shop stands at x = 2 and Tip 0.5 further, so the placed position is used for the late build
    // too.
    EXPECT_FLOAT_EQ(tip->transform().position().x, 2.5f);
    probe->onHit[0].invoke();
    EXPECT_EQ(menu->hits, 1) << "a call bound to the rest of the scene";
    shop->setActive(false);
    shop->setActive(true);
    // A second build would add another Tip; hiding and showing again leaves one.
    EXPECT_EQ(shop->transform().childCount(), 1) << "built once";

    // A broken one loads with the scene and fails when shown, saying where.
    try {
        // The build runs inside setActive, so the error comes out of this call and not of a later
        // frame.
        f.world.findByPath("Menu/Broken")->setActive(true);
        ADD_FAILURE() << "a missing template was built";
    } catch (const eng::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("Test.json: object 'Menu/Broken'"), std::string::npos) << e.what();
    }
}

TEST(Loader, TemplateThatContainsItselfIsAnError) {
    Fixture f;
    // To build Loop the loader needs Loop again, so without a check it would never come to an end.
    f.content.write("templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
    EXPECT_THROW(f.loader.loadTemplate("Loop"), eng::LoadError);
    // A name that climbs out of the templates folder ends in the same error type.
    EXPECT_THROW(f.loader.loadTemplate("../escape"), eng::LoadError);
}

TEST(Loader, AsyncSceneLoadRisesMonotonicallyThenReplaces) {
    Fixture f;
    f.content.write("scenes/Next.json", R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"}]})");
    // Stands for the scene being left; the Ref shows whether the replacement destroyed it.
    eng::Ref<eng::GameObject> old(f.world.createObject("Old"));
    auto load = f.loader.loadSceneAsync("Next");
    std::vector<float> seen;
    // The limit of 20 frames makes a load that never finishes fail the check below instead of
    // hanging the test.
    for (int i = 0; i < 20 && !load->isDone(); ++i) {
        f.world.runFrame(1.0 / 60);
        seen.push_back(load->progress());
    }
    ASSERT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
    // At least three readings, so the load is seen to spread over frames and the checks below have
    // something to compare.
    ASSERT_GE(seen.size(), 3u);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    // Leaves out the last reading, which is 1. Before that, progress stays above 0 and at most
    // 0.9, so a full bar means the new scene is in place.
    for (size_t i = 0; i + 1 < seen.size(); ++i) {
        EXPECT_GT(seen[i], 0.0f);
        EXPECT_LE(seen[i], 0.9f);
    }
    // The old root is gone and the new scene's name is set by the time the load reports that it is
    // done.
    EXPECT_FALSE(old);
    EXPECT_EQ(f.world.sceneName(), "Next");
    EXPECT_NE(f.world.findByPath("C"), nullptr);
}

// A look into a scene before it loads (which objects it brings) is the read the
// load then builds from: one read, kept for one build only.
TEST(Loader, ASceneLookedIntoIsBuiltFromThatRead) {
    Fixture f;
    f.content.write("scenes/Look.json", R"({"objects": [{"name": "First"}]})");
    auto doc = f.loader.sceneDocument("Look");
    EXPECT_EQ((*doc)["objects"][0]["name"], "First");
    // The file changes between the look and the load, so the name of the object built tells which
    // read was used.
    f.content.write("scenes/Look.json", R"({"objects": [{"name": "Second"}]})");
    auto roots = f.loader.loadScene("Look");
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->name, "First") << "built from the read kept";
    // The first load used up the kept read, so this one finds the new text.
    EXPECT_EQ(f.loader.loadScene("Look")[0]->name, "Second") << "the next load reads the file again";
    // Cut off in the middle of the list: looking into a scene reports bad JSON with the same error
    // type as loading it.
    f.content.write("scenes/Broken.json", R"({"objects": [)");
    EXPECT_THROW(f.loader.sceneDocument("Broken"), eng::LoadError);
}
