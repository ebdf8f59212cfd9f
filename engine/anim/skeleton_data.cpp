/*
 * Reads skeleton files in JSON into immutable skeleton data, and refuses a file with a message
 * that says where it is wrong. A parser object goes through the sections in the order in which
 * they refer to each other: bones, slots, attachments, skins, animations, and a last check over
 * the whole. Names become indexes on the way, and attachment names are numbered per slot as they
 * are first met. The loader registered with the assets finds the file, supplies sprite sizes from
 * a cached catalogue and puts the file path in front of parse errors.
 */
#include "engine/anim/skeleton_data.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <set>
#include <stdexcept>

#include "engine/core/assets.h"
#include "engine/core/json_read.h"
#include "engine/render/sprite.h"

namespace eng {

using nlohmann::json;

// A linear search. The pointer refers into the vector, so it is good for as long as the skeleton
// data lives unchanged.
const AnimationData* SkeletonData::findAnimation(const std::string& n) const {
    for (auto& a : animations)
        if (a.name == n) return &a;
    return nullptr;
}

const SkinData* SkeletonData::findSkin(const std::string& n) const {
    for (auto& s : skins)
        if (s.name == n) return &s;
    return nullptr;
}

// During parsing this sees just the bones read so far, which is how duplicates and parents listed
// too late are noticed.
int SkeletonData::boneIndex(const std::string& n) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == n) return static_cast<int>(i);
    return -1;
}

int SkeletonData::slotIndex(const std::string& n) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == n) return static_cast<int>(i);
    return -1;
}

namespace {

// Marks the parser's own complaints; parseSkeleton turns them into runtime errors that carry the
// skeleton's name.
struct Fail : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Colours are read the way component fields read them; that reader needs no context.
class NoContext final : public LoadContext {
public:
    GameObject* resolveObject(const std::string&) override { throw FieldError("no objects here"); }
    std::shared_ptr<Prefab> resolveTemplate(const std::string&) override { throw FieldError("no templates here"); }
    std::shared_ptr<const void> resolveAsset(const std::string&, const std::string&) override {
        throw FieldError("no assets here");
    }
};

// Turns a misspelt key into an error where it would otherwise silently leave a default in place.
// It also establishes that the value is an object, which the lookups after it rely on.
void onlyKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& where) {
    if (!j.is_object()) throw Fail(where + ": expected an object");
    for (auto& [k, v] : j.items()) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || k == a;
        if (!ok) {
            std::string list;
            for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
            throw Fail(where + ": unknown key '" + k + "' (" + list + ")");
        }
    }
}

// The fallback is for a missing key; a key that is present but null or a text is an error.
float num(const json& j, const char* key, float fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    const json& v = j[key];
    if (!v.is_number()) throw Fail(where + ": '" + key + "' must be a number");
    // Checked as a double, before narrowing to float can round or overflow it.
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > kMaxAuthoredNumber)
        throw Fail(where + ": '" + key + "' must be a number from -1e6 to 1e6");
    return static_cast<float>(d);
}

// The key is required, but an empty text passes; callers that cannot use one check for it
// themselves.
std::string text(const json& j, const char* key, const std::string& where) {
    if (!j.contains(key) || !j[key].is_string()) throw Fail(where + ": '" + key + "' must be a text");
    return j[key].get<std::string>();
}

Color colour(const json& j, const std::string& where) {
    NoContext ctx;
    Color c;
    try {
        FieldTraits<Color>::load(c, j, ctx);
    } catch (const FieldError& e) {
        // Adds the place in the file, which the field reader does not know.
        throw Fail(where + ": " + e.what());
    }
    return c;
}

Vec2 pair(const json& j, const std::string& where) {
    const auto fits = [](const json& v) { return v.is_number() && std::fabs(v.get<double>()) <= kMaxAuthoredNumber; };
    // The size is tested before the elements, so a shorter list is never indexed past its end.
    if (!j.is_array() || j.size() != 2 || !fits(j[0]) || !fits(j[1]))
        throw Fail(where + ": expected [x, y], numbers from -1e6 to 1e6");
    return {j[0].get<float>(), j[1].get<float>()};
}

CurveType curve(const json& k, const std::string& where) {
    if (!k.contains("curve")) return CurveType::Linear;
    const json& c = k["curve"];
    if (c == "linear") return CurveType::Linear;
    if (c == "stepped") return CurveType::Stepped;
    // A value that is not a text ends up here as well, since it equals neither word.
    throw Fail(where + ": curve must be \"linear\" or \"stepped\"");
}

// Meant for one run: the result and the running maximum time are members, and the sprite table is
// held by reference, so it has to outlive the parser.
class Parser {
public:
    Parser(std::string name, const SpriteMetricsTable& sprites) : sprites_(sprites) {
        out_ = std::make_shared<SkeletonData>();
        out_->name = std::move(name);
    }

    std::shared_ptr<const SkeletonData> run(const json& j) {
        onlyKeys(j, {"format", "name", "note", "bones", "slots", "attachments", "skins", "animations"}, "skeleton");
        if (j.contains("format") && j["format"] != 1) throw Fail("skeleton: only format 1 is understood");
        // The order below matters. Slots look up bones, attachments and skins look up slots, and
        // animations look up both. A missing bone list becomes an empty one, which readBones
        // refuses; a missing slot list is accepted.
        readBones(j.value("bones", json::array()));
        readSlots(j.value("slots", json::array()));
        if (j.contains("attachments")) readAttachmentTable(j["attachments"], "attachments", nullptr);
        if (j.contains("skins")) readSkins(j["skins"]);
        if (j.contains("animations")) readAnimations(j["animations"]);
        finish();
        return out_;
    }

private:
    SkeletonData& d() { return *out_; }

    void readBones(const json& list) {
        if (!list.is_array() || list.empty()) throw Fail("bones: expected a list of at least one bone");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& b = list[i];
            std::string where = "bone " + std::to_string(i);
            BoneData bone;
            // Read before the key check so that later messages can use the bone's name. An entry
            // that is not an object contains no keys and fails here.
            bone.name = text(b, "name", where);
            where = "bone '" + bone.name + "'";
            onlyKeys(b, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"}, where);
            // Has to come before the bone is added, or it would find itself.
            if (d().boneIndex(bone.name) >= 0) throw Fail(where + ": named twice");
            if (b.contains("parent") && !b["parent"].is_null()) {
                // Just the earlier bones are in the list, so a parent has a lower index than its
                // child, and neither a cycle nor a bone that is its own parent can get through.
                // Code that walks the bones front to back meets parents first.
                bone.parent = d().boneIndex(text(b, "parent", where));
                if (bone.parent < 0) throw Fail(where + ": parent must be a bone listed before it");
            } else if (i > 0) {
                // Together with the parent rule this leaves exactly one root, at index 0.
                throw Fail(where + ": only the first bone may have no parent");
            }
            bone.x = num(b, "x", 0, where);
            bone.y = num(b, "y", 0, where);
            bone.rotation = num(b, "rotation", 0, where);
            bone.scaleX = num(b, "scaleX", 1, where);
            bone.scaleY = num(b, "scaleY", 1, where);
            d().bones.push_back(bone);
        }
    }

    void readSlots(const json& list) {
        if (!list.is_array()) throw Fail("slots: expected a list");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& s = list[i];
            std::string where = "slot " + std::to_string(i);
            SlotData slot;
            slot.name = text(s, "name", where);
            where = "slot '" + slot.name + "'";
            onlyKeys(s, {"name", "bone", "attachment", "color"}, where);
            if (d().slotIndex(slot.name) >= 0) throw Fail(where + ": named twice");
            slot.bone = d().boneIndex(text(s, "bone", where));
            if (slot.bone < 0) throw Fail(where + ": unknown bone");
            if (s.contains("color")) slot.color = colour(s["color"], where);
            // Added before its attachment is read, because nameIndex registers the name in the
            // stored slot and not in this local copy.
            d().slots.push_back(slot);
            const int index = static_cast<int>(d().slots.size()) - 1;
            if (s.contains("attachment") && !s["attachment"].is_null())
                d().slots[index].attachment = nameIndex(index, text(s, "attachment", where), where);
        }
    }

    int slotByName(const std::string& n, const std::string& where) {
        int s = d().slotIndex(n);
        if (s < 0) throw Fail(where + ": unknown slot '" + n + "'");
        return s;
    }

    // Numbers the names of one slot in the order they are first met: "open" and "shut" become 0
    // and 1, and a later "open" gives 0 again. The default skin, the other skins and the
    // attachment keys share this numbering, so an index means the same name in all of them. Merely
    // using a name registers it, which is why finish checks for definitions.
    int nameIndex(int slot, const std::string& n, const std::string& where) {
        if (n.empty()) throw Fail(where + ": empty attachment name");
        auto& names = d().slots[slot].attachmentNames;
        auto it = std::find(names.begin(), names.end(), n);
        if (it != names.end()) return static_cast<int>(it - names.begin());
        names.push_back(n);
        return static_cast<int>(names.size()) - 1;
    }

    // slot -> name -> definition; into the default skin (skin null) or a skin.
    void readAttachmentTable(const json& table, const std::string& where, SkinData* skin) {
        // The definitions go into one pool for the whole skeleton; the tables of slots and skins
        // hold indexes into that pool, addressed by name index.
        if (!table.is_object()) throw Fail(where + ": expected {slot: {name: attachment}}");
        for (auto& [slotName, byName] : table.items()) {
            const int slot = slotByName(slotName, where);
            if (!byName.is_object()) throw Fail(where + "." + slotName + ": expected {name: attachment}");
            for (auto& [attName, def] : byName.items()) {
                const std::string w = where + "." + slotName + "." + attName;
                const int idx = nameIndex(slot, attName, w);
                d().attachments.push_back(readAttachment(def, w));
                const int pool = static_cast<int>(d().attachments.size()) - 1;
                auto& vec = skin ? skin->attachments[slot] : d().slots[slot].attachments;
                // Names may have been registered without a definition in this table, so gaps are
                // filled with -1. Storing name index 2 in an empty table gives -1, -1 and then the
                // pool index.
                if (vec.size() <= static_cast<size_t>(idx)) vec.resize(idx + 1, -1);
                vec[idx] = pool;
            }
        }
    }

    AttachmentData readAttachment(const json& a, const std::string& where) {
        // The list covers sprites and shapes alike; keys that belong to the other kind are refused
        // further down.
        onlyKeys(a, {"sprite", "shape", "x", "y", "rotation", "scaleX", "scaleY", "color", "size", "pivot", "width",
                     "height", "radius"},
                 where);
        AttachmentData at;
        const bool isSprite = a.contains("sprite"), isShape = a.contains("shape");
        // The flags are equal when both keys are given and when neither is, and both cases are
        // errors.
        if (isSprite == isShape) throw Fail(where + ": give either \"sprite\" or \"shape\"");
        if (isSprite) {
            at.kind = AttachmentKind::Sprite;
            at.sprite = text(a, "sprite", where);
            auto it = sprites_.find(at.sprite);
            // A size in the file wins over the catalogue, and lets a sprite be used that the
            // catalogue does not list.
            if (a.contains("size")) {
                Vec2 s = pair(a["size"], where + ".size");
                at.width = s.x;
                at.height = s.y;
            } else if (it != sprites_.end()) {
                at.width = it->second.size.x;
                at.height = it->second.size.y;
            } else {
                throw Fail(where + ": sprite '" + at.sprite + "' is not in the sprite catalogue (or give \"size\")");
            }
            // The attachment's own pivot comes first, then the catalogue's, then the centre. A
            // sprite with its own size but no pivot still takes the catalogue's pivot.
            at.pivot = a.contains("pivot") ? pair(a["pivot"], where + ".pivot")
                       : it != sprites_.end() ? it->second.pivot
                                              : Vec2{0.5f, 0.5f};
            for (const char* k : {"width", "height", "radius"})
                if (a.contains(k)) throw Fail(where + ": '" + k + "' belongs to shapes; a sprite takes \"size\"");
        } else {
            const std::string shape = text(a, "shape", where);
            if (shape == "rect") at.kind = AttachmentKind::Rect;
            else if (shape == "circle") at.kind = AttachmentKind::Circle;
            else if (shape == "roundRect") at.kind = AttachmentKind::RoundRect;
            else throw Fail(where + ": shape must be rect, circle or roundRect");
            if (a.contains("size")) throw Fail(where + ": shapes take width and height (or radius), not size");
            if (at.kind == AttachmentKind::Circle) {
                at.radius = num(a, "radius", 0, where);
                // A radius of 1.5 gives a box of 3 by 3. A missing radius gives 0 and is caught by
                // the size check below.
                at.width = at.height = 2 * at.radius;
                if (a.contains("width") || a.contains("height")) throw Fail(where + ": a circle takes only radius");
            } else {
                at.width = num(a, "width", 0, where);
                at.height = num(a, "height", 0, where);
                at.radius = num(a, "radius", 0, where);
                if (at.kind == AttachmentKind::Rect && a.contains("radius"))
                    throw Fail(where + ": a rect has no radius (use roundRect)");
                // Corners cannot take more than half the shorter side: a shape of 4 by 2 with
                // radius 3 gets radius 1.
                at.radius = std::clamp(at.radius, 0.0f, 0.5f * std::min(at.width, at.height));
            }
            // Also catches a width or height that was left out, since both fall back to 0.
            if (at.width <= 0 || at.height <= 0) throw Fail(where + ": a shape needs a size above 0");
            if (a.contains("pivot")) at.pivot = pair(a["pivot"], where + ".pivot");
        }
        at.x = num(a, "x", 0, where);
        at.y = num(a, "y", 0, where);
        at.rotation = num(a, "rotation", 0, where);
        at.scaleX = num(a, "scaleX", 1, where);
        at.scaleY = num(a, "scaleY", 1, where);
        if (a.contains("color")) at.color = colour(a["color"], where + ".color");
        return at;
    }

    void readSkins(const json& skins) {
        if (!skins.is_object()) throw Fail("skins: expected {name: skin}");
        // The JSON library keeps object members sorted by key, so skins are stored in name order
        // and not in file order. The same goes for animations.
        for (auto& [skinName, s] : skins.items()) {
            const std::string where = "skin '" + skinName + "'";
            onlyKeys(s, {"tint", "slots", "attachments", "note"}, where);
            SkinData skin;
            skin.name = skinName;
            // One entry per slot, so a slot index can be used directly. This needs the slot list
            // to be complete by now.
            skin.attachments.resize(d().slots.size());
            // -2 means the skin says nothing about the slot, -1 that it explicitly shows nothing,
            // and 0 or more is a name index.
            skin.setupAttachment.assign(d().slots.size(), -2);
            skin.slotTint.assign(d().slots.size(), Color{});
            if (s.contains("tint")) skin.tint = colour(s["tint"], where + ".tint");
            if (s.contains("attachments")) readAttachmentTable(s["attachments"], where + ".attachments", &skin);
            if (s.contains("slots")) {
                if (!s["slots"].is_object()) throw Fail(where + ".slots: expected {slot: {attachment, tint}}");
                for (auto& [slotName, o] : s["slots"].items()) {
                    const std::string w = where + ".slots." + slotName;
                    const int slot = slotByName(slotName, w);
                    onlyKeys(o, {"attachment", "tint"}, w);
                    if (o.contains("attachment"))
                        skin.setupAttachment[slot] = o["attachment"].is_null() ? -1 : nameIndex(slot, text(o, "attachment", w), w);
                    if (o.contains("tint")) skin.slotTint[slot] = colour(o["tint"], w + ".tint");
                }
            }
            d().skins.push_back(std::move(skin));
        }
    }

    // Reads one timeline of any value type: the caller names the keys allowed and passes the
    // function that reads the value, while time, order and curve are handled here for all of them.
    template <class V, class Read>
    std::vector<KeyFrame<V>> readKeys(const json& list, const std::string& where, std::initializer_list<const char*> keys,
                                 Read read) {
        if (!list.is_array() || list.empty()) throw Fail(where + ": expected a list of keys");
        std::vector<KeyFrame<V>> out;
        for (size_t i = 0; i < list.size(); ++i) {
            const json& k = list[i];
            const std::string w = where + "[" + std::to_string(i) + "]";
            onlyKeys(k, keys, w);
            if (!k.contains("time")) throw Fail(w + ": needs a time");
            KeyFrame<V> key;
            key.time = num(k, "time", 0, w);
            if (key.time < 0) throw Fail(w + ": time below 0");
            // Equal times are refused too, so two neighbouring keys have a gap above 0 between
            // them to interpolate over.
            if (!out.empty() && key.time <= out.back().time) throw Fail(w + ": keys must rise in time");
            key.value = read(k, w);
            key.curve = curve(k, w);
            out.push_back(key);
            // Gathers the latest time over all timelines of the animation, from which its duration
            // is derived.
            maxTime_ = std::max(maxTime_, key.time);
        }
        return out;
    }

    void readAnimations(const json& anims) {
        if (!anims.is_object()) throw Fail("animations: expected {name: animation}");
        for (auto& [animName, a] : anims.items()) {
            const std::string where = "animation '" + animName + "'";
            onlyKeys(a, {"duration", "bones", "slots", "events", "note"}, where);
            AnimationData anim;
            anim.name = animName;
            // Starts again for each animation, or a long one would stretch those read after it.
            maxTime_ = 0;
            if (a.contains("bones")) {
                if (!a["bones"].is_object()) throw Fail(where + ".bones: expected {bone: timelines}");
                for (auto& [boneName, t] : a["bones"].items()) {
                    const std::string w = where + ".bones." + boneName;
                    BoneTimeline tl;
                    tl.bone = d().boneIndex(boneName);
                    if (tl.bone < 0) throw Fail(w + ": unknown bone");
                    onlyKeys(t, {"translate", "rotate", "scale"}, w);
                    // Makes a reader with its own defaults for a missing coordinate: 0 for
                    // translation and 1 for scale, so a scale key with just y = 2 reads as (1, 2).
                    auto xy = [](float dx, float dy) {
                        return [dx, dy](const json& k, const std::string& kw) {
                            return Vec2{num(k, "x", dx, kw), num(k, "y", dy, kw)};
                        };
                    };
                    if (t.contains("translate"))
                        tl.translate = readKeys<Vec2>(t["translate"], w + ".translate", {"time", "x", "y", "curve"}, xy(0, 0));
                    if (t.contains("scale"))
                        tl.scale = readKeys<Vec2>(t["scale"], w + ".scale", {"time", "x", "y", "curve"}, xy(1, 1));
                    if (t.contains("rotate"))
                        tl.rotate = readKeys<float>(t["rotate"], w + ".rotate", {"time", "angle", "curve"},
                                                    [](const json& k, const std::string& kw) { return num(k, "angle", 0, kw); });
                    anim.bones.push_back(std::move(tl));
                }
            }
            if (a.contains("slots")) {
                if (!a["slots"].is_object()) throw Fail(where + ".slots: expected {slot: timelines}");
                for (auto& [slotName, t] : a["slots"].items()) {
                    const std::string w = where + ".slots." + slotName;
                    SlotTimeline tl;
                    tl.slot = slotByName(slotName, w);
                    onlyKeys(t, {"attachment", "color"}, w);
                    if (t.contains("attachment")) {
                        const int slot = tl.slot;
                        tl.attachment = readKeys<int>(t["attachment"], w + ".attachment", {"time", "name"},
                                                      [&](const json& k, const std::string& kw) {
                                                          // Null is a valid value that shows nothing, so
                                                          // leaving the name out is reported and not taken for
                                                          // null.
                                                          if (!k.contains("name")) throw Fail(kw + ": needs a name (or null)");
                                                          return k["name"].is_null() ? -1 : nameIndex(slot, text(k, "name", kw), kw);
                                                      });
                        // The values are indexes, and a blend of two indexes would name some
                        // unrelated attachment. These keys do not accept a curve, so curve() has
                        // given them linear until here.
                        for (auto& k : tl.attachment) k.curve = CurveType::Stepped;
                    }
                    if (t.contains("color"))
                        tl.color = readKeys<Color>(t["color"], w + ".color", {"time", "color", "curve"},
                                                   [](const json& k, const std::string& kw) {
                                                       if (!k.contains("color")) throw Fail(kw + ": needs a color");
                                                       return colour(k["color"], kw);
                                                   });
                    anim.slots.push_back(std::move(tl));
                }
            }
            if (a.contains("events")) {
                const json& evs = a["events"];
                if (!evs.is_array()) throw Fail(where + ".events: expected a list");
                for (size_t i = 0; i < evs.size(); ++i) {
                    const json& e = evs[i];
                    const std::string w = where + ".events[" + std::to_string(i) + "]";
                    onlyKeys(e, {"time", "name", "int", "float", "string"}, w);
                    EventKey ev;
                    if (!e.contains("time")) throw Fail(w + ": needs a time");
                    ev.time = num(e, "time", 0, w);
                    if (ev.time < 0) throw Fail(w + ": time below 0");
                    ev.name = text(e, "name", w);
                    if (e.contains("int")) {
                        // Uses the component field reader, so an integer here is held to the same
                        // rules as one in a component.
                        NoContext ctx;
                        try {
                            FieldTraits<int>::load(ev.intValue, e["int"], ctx);
                        } catch (const FieldError& err) {
                            throw Fail(w + ": 'int': " + err.what());
                        }
                    }
                    ev.floatValue = num(e, "float", 0, w);
                    if (e.contains("string")) ev.stringValue = text(e, "string", w);
                    maxTime_ = std::max(maxTime_, ev.time);
                    anim.events.push_back(std::move(ev));
                }
                // Events may be listed in any order, unlike keys, but playback stops looking at
                // the first one past its range and so needs them sorted. The stable sort keeps
                // events of equal time in file order.
                std::stable_sort(anim.events.begin(), anim.events.end(),
                                 [](const EventKey& x, const EventKey& y) { return x.time < y.time; });
            }
            // Without a duration in the file, the last key or event ends the animation; with no
            // keys either it stays 0, and such an animation completes on its first update.
            anim.duration = maxTime_;
            if (a.contains("duration")) {
                anim.duration = num(a, "duration", 0, where);
                // The small margin allows for float rounding. With a last key at 1.2, a duration
                // of 2 leaves 0.8 s after it, while a duration of 1 is refused.
                if (anim.duration + 1e-6f < maxTime_)
                    throw Fail(where + ": duration is shorter than its last key (" + std::to_string(maxTime_) + ")");
            }
            d().animations.push_back(std::move(anim));
        }
    }

    // Every name a slot may show must have an attachment in the default skin or a skin.
    void finish() {
        for (size_t s = 0; s < d().slots.size(); ++s) {
            SlotData& slot = d().slots[s];
            const size_t n = slot.attachmentNames.size();
            // Slots, skins and animation keys may have registered names after a table was last
            // written. Padding all tables to the full count lets each name index be used in each
            // of them without a range check.
            slot.attachments.resize(n, -1);
            for (auto& skin : d().skins) skin.attachments[s].resize(n, -1);
            for (size_t i = 0; i < n; ++i) {
                bool found = slot.attachments[i] >= 0;
                // One definition anywhere is enough. A name defined just in one skin passes, while
                // a name that an animation key mentions and nobody defines stops the load.
                for (auto& skin : d().skins) found = found || skin.attachments[s][i] >= 0;
                if (!found)
                    throw Fail("slot '" + slot.name + "': attachment '" + slot.attachmentNames[i] +
                               "' is used but defined in no skin");
            }
        }
    }

    const SpriteMetricsTable& sprites_;
    std::shared_ptr<SkeletonData> out_;
    float maxTime_ = 0;
};

}  // namespace

// Builds the table of sprite sizes and pivots that attachments fall back on. The source text is
// used for error messages alone.
SpriteMetricsTable spriteMetrics(const json& j, const std::string& source) {
    SpriteMetricsTable out;
    try {
        for (const json& s : j.at("sprites")) {
            SpriteMetrics m;
            if (s.contains("size")) {
                m.size = {s["size"][0].get<float>(), s["size"][1].get<float>()};
            } else {
                const float ppu = s.value("ppu", 1.0f);
                // Pixels divided by pixels per unit: a width of 64 at 32 per unit gives 2. Without
                // a "ppu" the pixel numbers are taken as they are.
                m.size = {s.at("width").get<float>() / ppu, s.at("height").get<float>() / ppu};
            }
            if (s.contains("pivot")) m.pivot = {s["pivot"][0].get<float>(), s["pivot"][1].get<float>()};
            // A name listed twice keeps the later entry.
            out[s.at("name").get<std::string>()] = m;
        }
    } catch (const json::exception& e) {
        throw std::runtime_error(source + ": " + e.what());
    }
    return out;
}

// Both kinds of failure, wrong JSON types and the parser's own checks, leave here as a runtime
// error with the skeleton's name in front. A failed parse yields no partial data.
std::shared_ptr<const SkeletonData> parseSkeleton(const json& j, const std::string& name,
                                                  const SpriteMetricsTable& sprites) {
    try {
        return Parser(name, sprites).run(j);
    } catch (const json::exception& e) {
        throw std::runtime_error("skeleton '" + name + "': " + e.what());
    } catch (const Fail& e) {
        throw std::runtime_error("skeleton '" + name + "': " + e.what());
    }
}

void registerSkeletonLoader(Assets& assets) {
    struct Catalogue {
        std::filesystem::path dir;
        std::shared_ptr<const SpriteMetricsTable> table;
    };
    // Shared with the loader, so the catalogue is turned into a table once and reused for later
    // skeletons.
    auto cache = std::make_shared<Catalogue>();
    // The loader keeps this address, so the assets object must stay where it is for as long as the
    // loader can be called.
    Assets* a = &assets;
    assets.registerLoader(AssetKind<SkeletonData>::name, [a, cache](const std::string& name) -> std::shared_ptr<const void> {
        const auto file = a->contentDir / "skeletons" / (name + ".json");
        // With an error code the test does not throw; a path that cannot be examined is reported
        // as a missing skeleton.
        std::error_code ec;
        if (!std::filesystem::exists(file, ec))
            throw std::runtime_error("no skeleton named '" + name + "' (" + file.string() + ")");
        const json j = readJsonFile(file);
        // Built on the first load and again when the content directory has changed since.
        if (!cache->table || cache->dir != a->contentDir) {
            // The sprite loader's own parse of the catalogue.
            const auto catalogue = a->contentDir / "sprites" / "sprites.json";
            cache->table = std::make_shared<const SpriteMetricsTable>(
                spriteMetrics(*spriteCatalogue(*a, a->contentDir), catalogue.string()));
            // Set after the table has been built, so if building it fails, the next load tries
            // again.
            cache->dir = a->contentDir;
        }
        try {
            return parseSkeleton(j, name, *cache->table);
        } catch (const std::runtime_error& e) {
            // The skeleton's own file, whichever scene asked for it.
            throw std::runtime_error(file.string() + ": " + e.what());
        }
    });
}

}  // namespace eng
