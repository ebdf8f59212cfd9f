#pragma once
// How each kind of authored field is read from data and retargeted when a
// tree is copied. Add a specialisation to teach the loader a new field type.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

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

namespace detail {
[[noreturn]] void typeMismatch(const char* want, const nlohmann::json& got);
float readFloat(const nlohmann::json& j);
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static constexpr bool hasRefs = false;
    static const char* typeName() { return "bool"; }
    static void load(bool& v, const nlohmann::json& j, LoadContext&) {
        if (!j.is_boolean()) detail::typeMismatch("a boolean", j);
        v = j.get<bool>();
    }
};

template <>
struct FieldTraits<int> {
    static constexpr bool hasRefs = false;
    static const char* typeName() { return "int"; }
    static void load(int& v, const nlohmann::json& j, LoadContext&) {
        if (!j.is_number_integer()) detail::typeMismatch("a whole number", j);
        v = j.get<int>();
    }
};

template <>
struct FieldTraits<float> {
    static constexpr bool hasRefs = false;
    static const char* typeName() { return "float"; }
    static void load(float& v, const nlohmann::json& j, LoadContext&) { v = detail::readFloat(j); }
};

template <>
struct FieldTraits<double> {
    static constexpr bool hasRefs = false;
    static const char* typeName() { return "float"; }
    static void load(double& v, const nlohmann::json& j, LoadContext&) { v = detail::readFloat(j); }
};

template <>
struct FieldTraits<std::string> {
    static constexpr bool hasRefs = false;
    static const char* typeName() { return "text"; }
    static void load(std::string& v, const nlohmann::json& j, LoadContext&) {
        if (!j.is_string()) detail::typeMismatch("a text", j);
        v = j.get<std::string>();
    }
};

template <>
struct FieldTraits<Vec2> {
    static constexpr bool hasRefs = false;
    static const char* typeName() { return "vec2"; }
    static void load(Vec2& v, const nlohmann::json& j, LoadContext&) {
        if (!j.is_array() || j.size() != 2) detail::typeMismatch("[x, y]", j);
        v = {detail::readFloat(j[0]), detail::readFloat(j[1])};
    }
};

template <>
struct FieldTraits<Vec3> {
    static constexpr bool hasRefs = false;
    static const char* typeName() { return "vec3"; }
    static void load(Vec3& v, const nlohmann::json& j, LoadContext&) {
        if (!j.is_array() || (j.size() != 2 && j.size() != 3)) detail::typeMismatch("[x, y] or [x, y, z]", j);
        v = {detail::readFloat(j[0]), detail::readFloat(j[1]), j.size() == 3 ? detail::readFloat(j[2]) : 0.0f};
    }
};

template <>
struct FieldTraits<Color> {
    static constexpr bool hasRefs = false;
    static const char* typeName() { return "colour"; }
    /// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
    static void load(Color& v, const nlohmann::json& j, LoadContext&);
};

template <>
struct FieldTraits<Curve> {
    static constexpr bool hasRefs = false;
    static const char* typeName() { return "curve"; }
    /// A preset name ("linear", "easeIn", "easeOut", "easeInOut") or [[t, v(, in, out)], ...].
    static void load(Curve& v, const nlohmann::json& j, LoadContext&);
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr bool hasRefs = false;
    static const char* typeName() { return "kind number"; }
    static void load(E& v, const nlohmann::json& j, LoadContext&) {
        if (!j.is_number_integer()) detail::typeMismatch("a kind number", j);
        v = static_cast<E>(j.get<int>());
    }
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
        if (j.is_null()) { v.reset(); return; }
        if (!j.is_string()) detail::typeMismatch("an object path", j);
        GameObject* o = ctx.resolveObject(j.get<std::string>());
        if constexpr (std::is_same_v<T, GameObject>) {
            v = Ref<GameObject>(o);
        } else {
            T* c = findComponent(o);
            if (!c) throw FieldError("object '" + j.get<std::string>() + "' has no component of the field's type");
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
        if (j.is_null()) { v.reset(); return; }
        if (!j.is_string()) detail::typeMismatch("a template name", j);
        v = ctx.resolveTemplate(j.get<std::string>());
    }
};

/// Assets by name (sprites, clips, fonts, skeletons).
template <class T>
struct FieldTraits<std::shared_ptr<const T>, std::void_t<decltype(AssetKind<T>::name)>> {
    static constexpr bool hasRefs = false;
    static const char* typeName() { return AssetKind<T>::name; }
    static void load(std::shared_ptr<const T>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) { v.reset(); return; }
        if (!j.is_string()) detail::typeMismatch("an asset name", j);
        v = std::static_pointer_cast<const T>(ctx.resolveAsset(AssetKind<T>::name, j.get<std::string>()));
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
        if (!j.is_array()) detail::typeMismatch("a list", j);
        v.clear();
        v.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            T item{};
            try {
                FieldTraits<T>::load(item, j[i], ctx);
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
