#pragma once
// How each kind of authored field is read from data and retargeted when a
// tree is copied. Add a specialisation to teach the loader a new field type.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/method_call.h"
#include "engine/core/ref.h"

namespace eng {

class GameObject;
class Component;
class Prefab;
struct TypeInfo;

/// A field's value is unusable; the loader adds file, object path and field.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Every authored number (positions, sizes, speeds, times, pixels) stays within
/// this magnitude: far past any level or screen, well inside what the physics
/// and the drawing can take.
constexpr double kMaxAuthoredNumber = 1e6;
/// The most items a list field holds.
constexpr size_t kMaxListItems = 10000;

/// What a field's numbers must meet besides their type (every component of a
/// vector): given as the third argument of TypeBuilder::field.
struct FieldLimits {
    double min = -kMaxAuthoredNumber;
    double max = kMaxAuthoredNumber;
    bool aboveMin = false;  ///< min itself is refused
};
/// Above 0 (a size, a radius, a camera size), up to `max`.
constexpr FieldLimits positive(double max = kMaxAuthoredNumber) { return {0, max, true}; }
/// From `min` to `max`, both allowed (kind numbers: the kinds there are).
constexpr FieldLimits between(double min, double max) { return {min, max, false}; }

/// What the loader offers a field while it reads a file.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// The object at `path` in the file being read ("Root/Child", "A[1]"); throws FieldError.
    virtual GameObject* resolveObject(const std::string& path) = 0;
    /// A template by name; throws FieldError.
    virtual std::shared_ptr<Prefab> resolveTemplate(const std::string& name) = 0;
    /// An asset of a kind ("sprite", "clip", ...) by name; throws FieldError.
    virtual std::shared_ptr<const void> resolveAsset(const std::string& kind, const std::string& name) = 0;
    /// The object whose component field is being read, if any.
    virtual GameObject* currentObject() { return nullptr; }
};

/// Old object -> its copy, for references inside a copied tree.
struct RefRemap {
    std::unordered_map<const void*, void*> map;
    template <class T>
    T* find(T* old) const {
        auto it = map.find(old);
        return it == map.end() ? nullptr : static_cast<T*>(it->second);
    }
};

/// Asset types say their kind name by specialising this.
template <class T>
struct AssetKind;

template <class T, class = void>
struct FieldTraits;

// Out of line so that component files need not compile the JSON library.
namespace detail {
[[noreturn]] void typeMismatch(const char* want, const nlohmann::json& got);
float readFloat(const nlohmann::json& j);
bool isNull(const nlohmann::json& j);
/// The text of `j`; a type error naming `what` otherwise.
std::string readText(const nlohmann::json& j, const char* what);
int readKindNumber(const nlohmann::json& j);
size_t listSize(const nlohmann::json& j);
const nlohmann::json& listItem(const nlohmann::json& j, size_t i);
/// Throws FieldError when `v` is outside `limits`.
void checkLimit(double v, const FieldLimits& limits);
template <class M>
void checkLimits(const M& v, const FieldLimits& limits) {
    if constexpr (std::is_enum_v<M>) {
        checkLimit(static_cast<double>(static_cast<long long>(v)), limits);
    } else if constexpr (std::is_arithmetic_v<M>) {
        checkLimit(static_cast<double>(v), limits);
    } else if constexpr (std::is_same_v<M, Vec2>) {
        checkLimit(v.x, limits);
        checkLimit(v.y, limits);
    } else {
        static_assert(std::is_same_v<M, Vec3>, "limits are for numbers, kinds and vectors");
        checkLimit(v.x, limits);
        checkLimit(v.y, limits);
        checkLimit(v.z, limits);
    }
}
}  // namespace detail

#define TRAPLINE_SCALAR_FIELD(T, NAME)                                  \
    template <>                                                         \
    struct FieldTraits<T> {                                             \
        static constexpr bool hasRefs = false;                          \
        static const char* typeName() { return NAME; }                  \
        static void load(T& v, const nlohmann::json& j, LoadContext&);  \
    };

TRAPLINE_SCALAR_FIELD(bool, "bool")
TRAPLINE_SCALAR_FIELD(int, "int")
TRAPLINE_SCALAR_FIELD(float, "float")
TRAPLINE_SCALAR_FIELD(double, "float")
TRAPLINE_SCALAR_FIELD(std::string, "text")
TRAPLINE_SCALAR_FIELD(Vec2, "vec2")
TRAPLINE_SCALAR_FIELD(Vec3, "vec3")
/// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
TRAPLINE_SCALAR_FIELD(Color, "colour")
/// A preset name ("linear", "easeIn", "easeOut", "easeInOut") or [[t, v(, in, out)], ...].
TRAPLINE_SCALAR_FIELD(Curve, "curve")
#undef TRAPLINE_SCALAR_FIELD

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr bool hasRefs = false;
    static const char* typeName() { return "kind number"; }
    static void load(E& v, const nlohmann::json& j, LoadContext&) { v = static_cast<E>(detail::readKindNumber(j)); }
};

/// References to objects or components of the same file, by path.
template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr bool hasRefs = true;
    static const char* typeName() {
        if constexpr (std::is_same_v<T, GameObject>) return "object path";
        else return "component path";
    }
    static void load(Ref<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (detail::isNull(j)) { v.reset(); return; }
        const std::string path = detail::readText(j, "an object path");
        GameObject* o = ctx.resolveObject(path);
        if constexpr (std::is_same_v<T, GameObject>) {
            v = Ref<GameObject>(o);
        } else {
            T* c = findComponent(o);
            if (!c) throw FieldError("object '" + path + "' has no component of the field's type");
            v = Ref<T>(c);
        }
    }
    static void remap(Ref<T>& v, const RefRemap& r) {
        if (T* p = v.get()) {
            if (T* n = r.find(p)) v = Ref<T>(n);
        }
    }
    static T* findComponent(GameObject* o);
};

/// Templates by name.
template <>
struct FieldTraits<std::shared_ptr<Prefab>> {
    static constexpr bool hasRefs = false;
    static const char* typeName() { return "template name"; }
    static void load(std::shared_ptr<Prefab>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (detail::isNull(j)) { v.reset(); return; }
        v = ctx.resolveTemplate(detail::readText(j, "a template name"));
    }
};

/// Assets by name (sprites, clips, fonts, skeletons).
template <class T>
struct FieldTraits<std::shared_ptr<const T>, std::void_t<decltype(AssetKind<T>::name)>> {
    static constexpr bool hasRefs = false;
    static const char* typeName() { return AssetKind<T>::name; }
    static void load(std::shared_ptr<const T>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (detail::isNull(j)) { v.reset(); return; }
        v = std::static_pointer_cast<const T>(ctx.resolveAsset(AssetKind<T>::name, detail::readText(j, "an asset name")));
    }
};

template <>
struct FieldTraits<MethodCall> {
    static constexpr bool hasRefs = true;
    static const char* typeName() { return "method call"; }
    /// {"target": "path", "method": "Name", "arg": value}; target defaults to the field's own object.
    static void load(MethodCall& v, const nlohmann::json& j, LoadContext& ctx);
    static void remap(MethodCall& v, const RefRemap& r) { FieldTraits<Ref<GameObject>>::remap(v.target, r); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static constexpr bool hasRefs = FieldTraits<T>::hasRefs;
    static const char* typeName() { return "list"; }
    static void load(std::vector<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        const size_t n = detail::listSize(j);
        v.clear();
        v.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            T item{};
            try {
                FieldTraits<T>::load(item, detail::listItem(j, i), ctx);
            } catch (const FieldError& e) {
                throw FieldError("item " + std::to_string(i) + ": " + e.what());
            }
            v.push_back(std::move(item));
        }
    }
    static void remap(std::vector<T>& v, const RefRemap& r) {
        if constexpr (FieldTraits<T>::hasRefs)
            for (auto& x : v) FieldTraits<T>::remap(x, r);
    }
};

}  // namespace eng

#include "engine/core/game_object.h"

namespace eng {
template <class T>
T* FieldTraits<Ref<T>>::findComponent(GameObject* o) {
    return o ? o->getComponent<T>() : nullptr;
}
}  // namespace eng
