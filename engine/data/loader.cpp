/*
 * Turns JSON files under the content folder into object trees. Each route goes through a
 * BuildState in the same order: buildRoot for the top-level objects, then assignFields once, then
 * takeRoots to hand the trees over. Templates pass through the world's asset cache and come out as
 * shared Prefabs, while a scene document stays there only until a build takes it. A scene is built
 * either in one call by loadScene or over several frames by JsonSceneBuild.
 */
#include "engine/data/loader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/json_read.h"
#include "engine/data/build_state.h"

namespace eng {

using nlohmann::json;

namespace {

// Templates being read right now, to name a template that contains itself.
thread_local std::set<std::string> g_loading;

// Asset kind under which a parsed scene file waits between sceneDocument() and the build that
// takes it.
constexpr const char* kSceneDocument = "scene document";

// The scene's file: the one a look before the build kept, or read now.
std::shared_ptr<const json> takeSceneDocument(World& world, const std::string& name, const std::filesystem::path& path) {
    // A document left by sceneDocument() is handed over here; otherwise the file is read on the
    // spot and not put in the cache.
    if (auto kept = world.assets().take(kSceneDocument, name)) return std::static_pointer_cast<const json>(kept);
    return std::make_shared<const json>(Loader::readJson(path));
}

// Splits the work of build() into steps. Fields wait until the last root exists, so a path in a
// field can name an object that comes later in the file.
class JsonSceneBuild : public SceneBuild {
public:
    // Members are initialised in declaration order, so loader_ and path_ must stay declared above
    // state_, which is constructed from them.
    JsonSceneBuild(World& world, std::string name, std::filesystem::path path)
        : loader_(world), name_(std::move(name)), path_(std::move(path)), state_(world, loader_, path_.string(), false) {}

    // Frame 1 reads the file, then one top-level object a frame, then the fields.
    float step(World& world) override {
        if (!parsed_) {
            doc_ = takeSceneDocument(world, name_, path_);
            if (!doc_->is_object() || !doc_->contains("objects") || !(*doc_)["objects"].is_array())
                throw LoadError(path_.string() + ": a scene needs \"objects\": [...]");
            // Set only after the checks pass, so the later steps can index "objects" without
            // testing again.
            parsed_ = true;
            return progress();
        }
        const json& objects = (*doc_)["objects"];
        if (next_ < objects.size()) {
            state_.buildRoot(objects[next_++]);
            return progress();
        }
        state_.assignFields();
        return 1.0f;
    }
    std::vector<std::unique_ptr<GameObject>> takeRoots() override { return state_.takeRoots(); }

private:
    float progress() const {
        // The two extra units are the read and the field step. With 3 objects the steps report
        // 1/5, 2/5, 3/5 and 4/5, and step() itself returns the final 1, so progress() never
        // reaches 1 early.
        const size_t total = doc_ && doc_->is_object() ? (*doc_)["objects"].size() + 2 : 2;
        return static_cast<float>(next_ + (parsed_ ? 1 : 0)) / static_cast<float>(total);
    }
    Loader loader_;
    std::string name_;
    std::filesystem::path path_;
    BuildState state_;
    std::shared_ptr<const json> doc_;
    bool parsed_ = false;
    size_t next_ = 0;
};

}  // namespace

Loader::Loader(World& world) : world_(world) {}

void Loader::install(World& world) {
    // The callbacks capture the world's address and make their own Loader, because the Loader that
    // triggered the install may be a short-lived local. Kinds already registered are left alone,
    // so repeated calls change nothing.
    World* w = &world;
    if (!world.assets().hasLoader(kSceneDocument))
        world.assets().registerLoader(kSceneDocument, [w](const std::string& name) -> std::shared_ptr<const void> {
            return std::make_shared<const json>(readJson(Loader(*w).scenePath(name)));
        });
    if (world.assets().hasLoader("template")) return;
    world.assets().registerLoader("template", [w](const std::string& name) -> std::shared_ptr<const void> {
        Loader loader(*w);
        const std::string file = loader.templatePath(name).string();
        // If A holds B and B holds A, the second request for A finds its name still in the set and
        // throws. The test stands before the try block, so this inner failure does not erase the
        // entry that belongs to the outer load of A.
        if (g_loading.count(name)) throw LoadError(file + ": template '" + name + "' contains itself");
        g_loading.insert(name);
        try {
            json doc = readJson(loader.templatePath(name));
            BuildState state(*w, loader, file, true);
            state.buildRoot(doc);
            state.assignFields();
            auto roots = state.takeRoots();
            g_loading.erase(name);
            return std::make_shared<Prefab>(name, std::move(roots.front()));
        } catch (...) {
            // The name is removed on failure as well, or a later attempt at the same template
            // would be reported as containing itself.
            g_loading.erase(name);
            throw;
        }
    });
}

bool Loader::isSceneName(const std::string& name) {
    // A slash fails the character test below and a leading dot fails here, so "a..b" passes but
    // "../a" does not.
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // isalnum is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes; hence the cast.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ' ';
    });
}

std::filesystem::path Loader::scenePath(const std::string& name) const {
    if (!isSceneName(name)) throw LoadError("bad scene name '" + name + "' (a name in content/scenes, not a path)");
    return world_.assets().contentDir / "scenes" / (name + ".json");
}

std::filesystem::path Loader::templatePath(const std::string& name) const {
    return world_.assets().contentDir / "templates" / (name + ".json");
}

// Converts the reader's error type, so callers have only LoadError to catch for bad files.
json Loader::readJson(const std::filesystem::path& path) {
    try {
        return readJsonFile(path);
    } catch (const JsonReadError& e) {
        throw LoadError(e.what());
    }
}

std::shared_ptr<Prefab> Loader::loadTemplate(const std::string& name) {
    install(world_);
    // Names are file names inside content/templates: nothing that climbs out.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
        throw LoadError("bad template name '" + name + "'");
    try {
        auto p = world_.assets().get("template", name);
        // The cache hands out pointers to const, but the Prefab was created non-const in
        // install(), so removing const is valid. The result is shared with the cache, not a
        // private copy.
        return std::const_pointer_cast<Prefab>(std::static_pointer_cast<const Prefab>(p));
    } catch (const LoadError&) {
        // LoadError derives from runtime_error, so it needs its own handler first to pass through
        // unchanged; other runtime errors from the asset lookup are converted below.
        throw;
    } catch (const std::runtime_error& e) {
        throw LoadError(e.what());
    }
}

std::vector<std::unique_ptr<GameObject>> Loader::build(const json& objects, const std::string& file, bool asTemplate) {
    install(world_);
    if (!objects.is_array()) throw LoadError(file + ": expected a list of objects");
    BuildState state(world_, *this, file, asTemplate);
    // All roots come before the single assignFields() call, for the same reason as in
    // JsonSceneBuild.
    for (const json& o : objects) state.buildRoot(o);
    state.assignFields();
    return state.takeRoots();
}

std::shared_ptr<const json> Loader::sceneDocument(const std::string& name) {
    install(world_);
    return std::static_pointer_cast<const json>(world_.assets().get(kSceneDocument, name));
}

std::vector<std::unique_ptr<GameObject>> Loader::loadScene(const std::string& name) {
    // Checks the name before any lookup or read, since scenePath() throws on a bad one.
    const auto path = scenePath(name);
    const auto doc = takeSceneDocument(world_, name, path);
    if (!doc->is_object() || !doc->contains("objects"))
        throw LoadError(path.string() + ": a scene needs \"objects\": [...]");
    return build((*doc)["objects"], path.string(), false);
}

std::shared_ptr<SceneLoad> Loader::loadSceneAsync(const std::string& name) {
    install(world_);
    // A bad name throws here, in the caller; a missing or malformed file shows up only in the
    // first step().
    return world_.loadSceneAsync(name, std::make_unique<JsonSceneBuild>(world_, name, scenePath(name)));
}

}  // namespace eng
