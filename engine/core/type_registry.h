#pragma once
// Each component type declares its authored fields and its callable methods
// once, here; the loader, the cloner, delayed calls, bindings and the level
// checker all read the same declaration.
//
//   // player_control.h, inside the class:
//   TRAPLINE_COMPONENT(PlayerControl)
//   // player_control.cpp:
//   TRAPLINE_REGISTER(PlayerControl) {
//       t.field("Speed", &PlayerControl::Speed);   /// m/s
//       t.field("Size", &Thing::Size, eng::positive());  // refused at load unless above 0
//       t.method("Lose", &PlayerControl::Lose);
//   }
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"
#include "engine/core/field_traits.h"
#include "engine/core/kind_reflect.h"
#include "engine/core/named_enum.h"

namespace eng {

using Json = nlohmann::json;

/// The argument a bound call passes (buttons may pass a number or a text).
using MethodArg = std::variant<std::monostate, int, float, bool, std::string>;

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(Component&, const Json&, LoadContext&)> load;
    /// Retargets references into a copied tree; empty for plain values.
    std::function<void(Component&, const RefRemap&)> remap;
    /// A kind chosen per object in data (a plain enumeration): its values, and
    /// the field's value on a component. Null and empty for other fields.
    const KindInfo* kind = nullptr;
    std::function<int64_t(const Component&)> readKind;
    /// A template field (one or a list): the templates it names on a component.
    std::function<void(const Component&, std::vector<const Prefab*>&)> readTemplates;
};

struct MethodInfo {
    std::string name;
    std::function<void(Component&, const MethodArg&)> call;
};

struct TypeInfo {
    std::string name;
    /// The source file that registered the type (its folder tells the subsystem).
    const char* source = nullptr;
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // null for abstract types
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    /// Which per-frame moments the type overrides; the world calls only those.
    bool hasUpdate = true, hasLateUpdate = true, hasFixedUpdate = true;
    /// Which contact and trigger moments it overrides (bit 0 begin, 1 persist,
    /// 2 end); the physics layer skips events nobody handles.
    uint8_t contactMoments = 7, triggerMoments = 7;

    /// Searches this type, then its bases.
    const FieldInfo* findField(std::string_view n) const;
    const MethodInfo* findMethod(std::string_view n) const;
    bool isA(const TypeInfo& other) const;
    /// Every field of the type and its bases, base fields first.
    std::vector<const FieldInfo*> allFields() const;
    /// The fields that hold references (cached: types are complete before main).
    const std::vector<const FieldInfo*>& refFields() const;

private:
    mutable std::vector<const FieldInfo*> refFields_;
    mutable bool refFieldsReady_ = false;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();
    void add(TypeInfo* type);
    const TypeInfo* find(std::string_view name) const;
    std::vector<const TypeInfo*> all() const;

private:
    std::map<std::string, TypeInfo*, std::less<>> types_;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class B>
    TypeBuilder& base() {
        info_.base = &B::staticType();
        return *this;
    }
    template <class M>
    TypeBuilder& field(const char* name, M T::*member) {
        FieldInfo f;
        f.name = name;
        f.typeName = FieldTraits<M>::typeName();
        f.load = [member](Component& c, const Json& j, LoadContext& ctx) {
            FieldTraits<M>::load(static_cast<T&>(c).*member, j, ctx);
        };
        if constexpr (FieldTraits<M>::hasRefs) {
            f.remap = [member](Component& c, const RefRemap& r) { FieldTraits<M>::remap(static_cast<T&>(c).*member, r); };
        }
        if constexpr (std::is_enum_v<M> && !std::is_base_of_v<NamedEnumTraits<M>, FieldTraits<M>>) {
            f.kind = &kindInfo<M>();
            f.readKind = [member](const Component& c) { return static_cast<int64_t>(static_cast<const T&>(c).*member); };
        }
        if constexpr (std::is_same_v<M, std::shared_ptr<Prefab>>) {
            f.readTemplates = [member](const Component& c, std::vector<const Prefab*>& out) {
                if (const Prefab* p = (static_cast<const T&>(c).*member).get()) out.push_back(p);
            };
        } else if constexpr (std::is_same_v<M, std::vector<std::shared_ptr<Prefab>>>) {
            f.readTemplates = [member](const Component& c, std::vector<const Prefab*>& out) {
                for (const auto& p : static_cast<const T&>(c).*member)
                    if (p) out.push_back(p.get());
            };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }
    /// A field whose numbers must also meet `limits` (positive(), between()).
    template <class M>
    TypeBuilder& field(const char* name, M T::*member, FieldLimits limits) {
        field(name, member);
        auto load = std::move(info_.fields.back().load);
        info_.fields.back().load = [load, member, limits](Component& c, const Json& j, LoadContext& ctx) {
            load(c, j, ctx);
            detail::checkLimits(static_cast<T&>(c).*member, limits);
        };
        return *this;
    }
    TypeBuilder& method(const char* name, void (T::*fn)()) {
        info_.methods.push_back({name, [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class A>
    TypeBuilder& method(const char* name, void (T::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        info_.methods.push_back({name, [fn, n = std::string(name)](Component& c, const MethodArg& a) {
                                     (static_cast<T&>(c).*fn)(convertArg<Arg>(a, n));
                                 }});
        return *this;
    }

private:
    template <class Arg>
    static Arg convertArg(const MethodArg& a, const std::string& name) {
        if (auto* v = std::get_if<Arg>(&a)) return *v;
        if constexpr (std::is_arithmetic_v<Arg>) {
            if (auto* i = std::get_if<int>(&a)) return static_cast<Arg>(*i);
            if (auto* f = std::get_if<float>(&a)) return static_cast<Arg>(*f);
            if (auto* b = std::get_if<bool>(&a)) return static_cast<Arg>(*b);
        }
        if (std::holds_alternative<std::monostate>(a)) return Arg{};
        throw std::invalid_argument("method " + name + " was given an argument of the wrong type");
    }
    TypeInfo& info_;
};

namespace detail {
template <class T>
TypeInfo& typeInfoStorage() {
    static TypeInfo info;
    return info;
}
template <class T>
struct AutoRegister {
    AutoRegister(const char* name, const char* source, void (*describe)(TypeBuilder<T>&)) {
        TypeInfo& info = typeInfoStorage<T>();
        info.name = name;
        info.source = source;
        // A type (or a base between it and Component) that declares the moment
        // gives its member pointer a class other than Component.
        info.hasUpdate = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
        info.hasLateUpdate = !std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;
        info.hasFixedUpdate = !std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>;
        using OnContact = void (Component::*)(const Contact&);
        using OnTrigger = void (Component::*)(Collider&);
        info.contactMoments = (std::is_same_v<decltype(&T::onContactBegin), OnContact> ? 0 : 1) |
                              (std::is_same_v<decltype(&T::onContactPersist), OnContact> ? 0 : 2) |
                              (std::is_same_v<decltype(&T::onContactEnd), OnContact> ? 0 : 4);
        info.triggerMoments = (std::is_same_v<decltype(&T::onTriggerBegin), OnTrigger> ? 0 : 1) |
                              (std::is_same_v<decltype(&T::onTriggerPersist), OnTrigger> ? 0 : 2) |
                              (std::is_same_v<decltype(&T::onTriggerEnd), OnTrigger> ? 0 : 4);
        if constexpr (!std::is_abstract_v<T>) {
            info.create = [] { return std::unique_ptr<Component>(new T()); };
            if constexpr (std::is_copy_constructible_v<T>) {
                info.clone = [](const Component& c) { return std::unique_ptr<Component>(new T(static_cast<const T&>(c))); };
            }
        }
        TypeBuilder<T> b(info);
        describe(b);
        TypeRegistry::instance().add(&info);
    }
};
}  // namespace detail

}  // namespace eng

/// Inside a component class: its registered type.
#define TRAPLINE_COMPONENT(Type)                                               \
public:                                                                        \
    static const ::eng::TypeInfo& staticType();                                \
    const ::eng::TypeInfo& typeInfo() const override { return staticType(); } \
                                                                               \
private:

/// In the component's .cpp: the declaration of its fields and methods, with `t`
/// the builder.
#define TRAPLINE_REGISTER(Type)                                                                   \
    const ::eng::TypeInfo& Type::staticType() { return ::eng::detail::typeInfoStorage<Type>(); } \
    static void trapline_describe_##Type(::eng::TypeBuilder<Type>& t);                           \
    static ::eng::detail::AutoRegister<Type> trapline_register_##Type(#Type, __FILE__, &trapline_describe_##Type); \
    static void trapline_describe_##Type(::eng::TypeBuilder<Type>& t)
