/*
 * Turns one parsed JSON file into detached object trees in two passes. buildRoot recurses through
 * buildObject, which creates objects and components and queues each field as a pointer into the
 * JSON; assignFields then loads the queued values, with this class as the context that resolves
 * object paths, templates and assets. The JSON must therefore stay alive and unmoved until
 * assignFields returns, and takeRoots belongs after it. Value errors travel as FieldError until a
 * caller that knows the object's path rethrows them through fail as LoadError. After placeAt, the
 * same code rebuilds a single object at its place in the running scene.
 */
#include "engine/data/build_state.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/layers.h"
#include "engine/core/prefab.h"
#include "engine/core/type_registry.h"
#include "engine/data/deferred_build.h"
#include "engine/data/loader.h"

namespace eng {

using nlohmann::json;

namespace {

// The complete set of keys an object may carry; buildObject rejects anything else, so a new key
// has to be added here as well as read. "comment" is accepted and ignored.
const std::set<std::string>& objectKeys() {
    static const std::set<std::string> keys = {"name",     "tag",        "layer",    "active",    "position",
                                               "rotation", "scale",      "persistent", "components", "children",
                                               "template", "set",        "comment",  "buildOnShow"};
    return keys;
}

// The first of several namesakes keeps the bare name and later ones get a zero-based index: three
// children "Row" under "Canvas" become "Canvas/Row", "Canvas/Row[1]" and "Canvas/Row[2]".
std::string childPath(const std::string& parent, const std::string& name, int sameNameIndex) {
    std::string seg = sameNameIndex > 0 ? name + "[" + std::to_string(sameNameIndex) + "]" : name;
    return parent.empty() ? seg : parent + "/" + seg;
}

float number(const json& j) { return detail::readFloat(j); }

// An object's name when it has a text one; a name of another type is reported
// where the object's keys are read.
std::string nameOf(const json& obj) {
    if (!obj.is_object()) return {};
    const auto it = obj.find("name");
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Stands in for the name in paths and placeholders when a copy gives none of its own.
std::string templateOf(const json& obj) {
    if (!obj.is_object()) return {};
    const auto it = obj.find("template");
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Builds the list of accepted fields for the unknown-field message, so that a typo can be
// corrected from the error alone.
std::string fieldList(const TypeInfo& type) {
    std::string out;
    for (const FieldInfo* f : type.allFields()) {
        if (!out.empty()) out += ", ";
        out += f->name;
    }
    return out.empty() ? "none" : out;
}

}  // namespace

BuildState::BuildState(World& world, Loader& loader, std::string file, bool asTemplate)
    : world_(world), loader_(loader), file_(std::move(file)), asTemplate_(asTemplate) {}

// Never returns, which is why the checks in this file go straight on to use the value they tested.
void BuildState::fail(const std::string& objectPath, const std::string& what) const {
    throw LoadError(file_ + ": object '" + objectPath + "': " + what);
}

// Only roots built earlier count as namesakes, so the index follows file order. A path set by
// placeAt replaces the computed one, so placeAt has to come first.
void BuildState::buildRoot(const json& obj) {
    if (!obj.is_object()) fail("", "an object must be a JSON object");
    const std::string name = nameOf(obj);
    int same = 0;
    for (auto& r : roots_)
        if (r->name == name) ++same;
    std::string path = scenePath_.empty() ? childPath("", name.empty() ? templateOf(obj) : name, same) : scenePath_;
    roots_.push_back(buildObject(obj, path, nullptr));
}

std::unique_ptr<GameObject> BuildState::buildObject(const json& obj, const std::string& path, Transform* parent) {
    if (!obj.is_object()) fail(path, "an object must be a JSON object");
    for (auto& [key, v] : obj.items())
        if (!objectKeys().count(key))
            fail(path, "unknown key '" + key +
                           "' (name, tag, layer, active, position, rotation, scale, persistent, components, "
                           "children, template, set, buildOnShow)");
    // The path test keeps a placed root from being deferred again: when it is built for showing,
    // its path equals scenePath_ and the full build below runs.
    if (obj.contains("buildOnShow") && path != scenePath_) {
        const json& flag = obj["buildOnShow"];
        if (!flag.is_boolean()) fail(path, "'buildOnShow' must be true or false");
        if (flag.get<bool>()) {
            if (asTemplate_) fail(path, "'buildOnShow' is for objects of a scene, not of a template");
            // Only what others may ask of it before it is shown: its name and active flag.
            auto o = world_.createDetached(nameOf(obj).empty() ? templateOf(obj) : nameOf(obj), false);
            if (obj.contains("active")) {
                if (!obj["active"].is_boolean()) fail(path, "'active' must be true or false");
                o->setActive(obj["active"].get<bool>());
            }
            // The placeholder takes its own copy of the JSON, since it may be built long after the
            // parsed file is gone. Components and children are not read now, so mistakes inside
            // them surface only at that later build. It returns before the object counter, so it
            // does not count towards kMaxObjects.
            auto* later = static_cast<DeferredBuild*>(o->addComponent(DeferredBuild::staticType()));
            later->source = obj;
            later->source.erase("buildOnShow");
            later->file = file_;
            later->path = path;
            return o;
        }
    }
    std::unique_ptr<GameObject> o;
    const bool isCopy = obj.contains("template");
    if (isCopy) {
        if (!obj["template"].is_string()) fail(path, "'template' must be a template name");
        std::shared_ptr<Prefab> t;
        try {
            // A copy needs the template's tree at once, so this loads it immediately, unlike a
            // template named by a field.
            t = templateForCopy(obj["template"].get<std::string>());
        } catch (const FieldError& e) {
            fail(path, e.what());
        }
        // Cloning leaves the loaded template untouched; the keys read below then override only
        // what this object states.
        o = world_.cloneDetached(t->root(), asTemplate_);
    } else {
        o = world_.createDetached(nameOf(obj), asTemplate_);
    }
    // Counts this object but not the descendants cloned from a template. Number 10000 still passes
    // and number 10001 fails.
    if (++objects_ > kMaxObjects)
        fail(path, "the file holds more than " + std::to_string(kMaxObjects) + " objects, more than any level or scene needs");
    readObjectKeys(*o, obj, path, isCopy);
    if (obj.contains("components")) addComponents(*o, obj["components"], path);
    // Comes after "components", so it can also address a component this object has just added. Its
    // fields are queued later than that component's own, so for the same field the value from
    // "set" is loaded last.
    if (isCopy && obj.contains("set")) {
        const json& set = obj["set"];
        if (!set.is_object()) fail(path, "'set' must map component types to fields");
        for (auto& [target, fields] : set.items()) {
            // "Type" or "Child/Path:Type"
            std::string sub, typeName = target;
            // The last colon splits the key: "Arm/Hand:Sprite" gives the path "Arm/Hand" and the
            // type "Sprite", while plain "Sprite" leaves the path empty and means the copy itself.
            if (auto colon = target.rfind(':'); colon != std::string::npos) {
                sub = target.substr(0, colon);
                typeName = target.substr(colon + 1);
            }
            Transform* at = sub.empty() ? &o->transform() : o->transform().find(sub);
            if (!at) fail(path, "'set' names '" + sub + "', which the template '" + obj["template"].get<std::string>() +
                                    "' does not have");
            const TypeInfo* type = TypeRegistry::instance().find(typeName);
            if (!type) fail(path, "unknown component type '" + typeName + "' in 'set'");
            Component* c = at->gameObject().getComponent(*type);
            if (!c) fail(path, "'set' names " + typeName + ", which the copy has no component of");
            if (!fields.is_object()) fail(path, "'set' of " + typeName + " must be an object of fields");
            std::string cpath = sub.empty() ? path : path + "/" + sub;
            // Nothing is skipped here: "enabled" or "comment" inside "set" must be a real field of
            // the component, or it is an error.
            recordFields(*c, fields, cpath, false);
        }
    } else if (obj.contains("set")) {
        fail(path, "'set' is only for copies of a template");
    }
    if (obj.contains("children")) {
        const json& kids = obj["children"];
        if (!kids.is_array()) fail(path, "'children' must be a list");
        for (const json& k : kids) {
            // A child that is not an object yields an empty name here and is rejected by
            // buildObject.
            std::string kname = nameOf(k);
            if (kname.empty()) kname = templateOf(k);
            // Children that came with the template count too: if it already holds a "Row", the
            // first "Row" listed here gets the path "Row[1]".
            int same = 0;
            for (int i = 0; i < o->transform().childCount(); ++i)
                if (o->transform().child(i).gameObject().name == kname) ++same;
            auto child = buildObject(k, childPath(path, kname, same), &o->transform());
            GameObject* raw = child.get();
            // Detached trees are assembled by hand: the world is not involved yet.
            world_.adoptDetached(o->transform(), std::move(child));
            (void)raw;
        }
    }
    return o;
}

// Applies only the keys that are present, so a copy keeps the template's values for the rest. Each
// read follows a contains check because operator[] on a const json must not be given a missing
// key. FieldErrors thrown inside gain the object's path at the end.
void BuildState::readObjectKeys(GameObject& o, const json& obj, const std::string& path, bool isCopy) {
    try {
        if (obj.contains("name")) {
            if (!obj["name"].is_string()) throw FieldError("'name' must be a text");
            o.name = obj["name"].get<std::string>();
        }
        if (obj.contains("tag")) {
            if (!obj["tag"].is_string()) throw FieldError("'tag' must be a text");
            o.tag = obj["tag"].get<std::string>();
        }
        if (obj.contains("layer")) {
            const json& l = obj["layer"];
            // The parser stores non-negative whole numbers as unsigned, so -1 and 2.0 fail this
            // test, as does a number from kCount up; all of them end in the error of the last
            // branch.
            if (l.is_number_unsigned() && l.get<uint64_t>() < static_cast<uint64_t>(layers::kCount))
                o.layer = static_cast<int>(l.get<uint64_t>());
            else if (l.is_string()) {
                auto idx = layers::fromName(l.get<std::string>());
                if (!idx) throw FieldError("unknown layer '" + l.get<std::string>() + "' (" + layers::known() + ")");
                o.layer = *idx;
            } else
                throw FieldError("'layer' must be a layer name or a number from 0 to " +
                                 std::to_string(layers::kCount - 1));
        }
        if (obj.contains("active")) {
            if (!obj["active"].is_boolean()) throw FieldError("'active' must be true or false");
            o.setActive(obj["active"].get<bool>());
        }
        if (obj.contains("persistent")) {
            if (!obj["persistent"].is_boolean()) throw FieldError("'persistent' must be true or false");
            o.setPersistent(obj["persistent"].get<bool>());
        }
        Transform& t = o.transform();
        if (obj.contains("position")) {
            Vec3 p;
            LoadContext& ctx = *this;
            FieldTraits<Vec3>::load(p, obj["position"], ctx);
            t.setLocalPosition(p);
        }
        if (obj.contains("rotation")) t.setLocalRotation(number(obj["rotation"]));
        if (obj.contains("scale")) {
            const json& s = obj["scale"];
            // A single number scales x and y alike and leaves z at 1: 2 becomes (2, 2, 1).
            if (s.is_number()) t.setLocalScale({number(s), number(s), 1});
            else {
                Vec3 v;
                LoadContext& ctx = *this;
                FieldTraits<Vec3>::load(v, s, ctx);
                // Two values describe a flat scale, so z is set to 1 explicitly.
                if (s.size() == 2) v.z = 1;
                t.setLocalScale(v);
            }
        }
    } catch (const FieldError& e) {
        fail(path, e.what());
    }
    (void)isCopy;
}

// Creates the components in list order during pass 1, so that all of them exist before any field
// that may refer to them is loaded.
void BuildState::addComponents(GameObject& o, const json& list, const std::string& path) {
    if (!list.is_array()) fail(path, "'components' must be a list");
    for (const json& cj : list) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            fail(path, "each component needs a \"type\"");
        const std::string typeName = cj["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::instance().find(typeName);
        if (!type) fail(path, "unknown component type '" + typeName + "'");
        // A type without a create function can be looked up but not instantiated.
        if (!type->create) fail(path, "component type '" + typeName + "' is abstract");
        Component* c = o.addComponent(*type);
        if (cj.contains("enabled")) {
            if (!cj["enabled"].is_boolean()) fail(path, "'" + typeName + ".enabled' must be true or false");
            c->setEnabled(cj["enabled"].get<bool>());
        }
        recordFields(*c, cj, path, true);
    }
}

// Checks names now but leaves the values for pass 2. skipMeta passes over the keys that
// addComponents handles itself, plus "comment".
void BuildState::recordFields(Component& c, const json& fields, const std::string& path, bool skipMeta) {
    for (auto& [key, value] : fields.items()) {
        if (skipMeta && (key == "type" || key == "enabled" || key == "comment")) continue;
        if (!c.typeInfo().findField(key))
            fail(path, "unknown field '" + key + "' on " + c.typeName() + " (its fields: " + fieldList(c.typeInfo()) + ")");
        // Stores the address of the value inside the JSON, not a copy.
        pending_.push_back({&c, path, key, &value});
    }
}

// Run once after the last buildRoot: a field may name an object that appears later in the file.
// Values load in the order they were queued, so a later entry for the same field overrides an
// earlier one.
void BuildState::assignFields() {
    for (auto& p : pending_) {
        const FieldInfo* f = p.component->typeInfo().findField(p.key);
        // Lets a field's loader ask currentObject for the object that owns the field.
        current_ = &p.component->gameObject();
        try {
            f->load(*p.component, *p.value, *this);
        } catch (const FieldError& e) {
            fail(p.objectPath, "field '" + p.component->typeName() + "." + p.key + "' (" + f->typeName + "): " + e.what());
        }
    }
    pending_.clear();
    current_ = nullptr;
}

GameObject* BuildState::resolveObject(const std::string& path) {
    if (!scenePath_.empty()) {
        // Its own subtree by its scene path; the rest of the scene is built already.
        if (!roots_.empty() && (path == scenePath_ || path.rfind(scenePath_ + "/", 0) == 0)) {
            Transform* t = path == scenePath_ ? &roots_.front()->transform()
                                              : roots_.front()->transform().find(path.substr(scenePath_.size() + 1));
            if (t) return &t->gameObject();
        } else if (GameObject* o = world_.findByPath(path)) {
            return o;
        }
        throw FieldError("no object at path '" + path + "' in the scene");
    }
    Transform* t = findInList(roots_, path);
    if (!t) throw FieldError("no object at path '" + path + "' in this file");
    return &t->gameObject();
}

std::shared_ptr<Prefab> BuildState::resolveTemplate(const std::string& name) {
    // A template a field names is read when first used: a scene names many (every
    // skin, enemy and item) of which a run uses few. One that is missing fails now.
    std::error_code ec;
    // An empty name, one containing ".." or starting with "/", or one without a regular file skips
    // the deferred route and is loaded at once, which reports any failure against the field. The
    // error_code overload makes a failed file query count as false instead of throwing.
    if (!name.empty() && name.find("..") == std::string::npos && name.front() != '/' &&
        std::filesystem::is_regular_file(loader_.templatePath(name), ec)) {
        World* w = &world_;
        // The function may run after this BuildState and its loader are gone, so it captures the
        // name by value and creates its own Loader; the world has to outlive it. The clone is
        // finished before the loaded template is released.
        return std::make_shared<Prefab>(name, [w, name] {
            Loader loader(*w);
            return w->cloneDetached(loader.loadTemplate(name)->root(), true);
        });
    }
    return templateForCopy(name);
}

// Turns the template's LoadError into a FieldError, so the caller can add the object that asked
// for it; the message then names both places.
std::shared_ptr<Prefab> BuildState::templateForCopy(const std::string& name) {
    try {
        return loader_.loadTemplate(name);
    } catch (const LoadError& e) {
        throw FieldError(std::string("template '") + name + "' failed to load: " + e.what());
    }
}

// Asset failures become FieldErrors too, so assignFields can report which field named the asset.
std::shared_ptr<const void> BuildState::resolveAsset(const std::string& kind, const std::string& name) {
    try {
        return world_.assets().get(kind, name);
    } catch (const std::runtime_error& e) {
        throw FieldError(e.what());
    }
}

}  // namespace eng
