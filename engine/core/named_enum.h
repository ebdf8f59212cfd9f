#pragma once
// Enumerations that data may give by name ("sliced", "radial360") or by number.
// A type opts in with a names table and one FieldTraits line:
//   template <> struct eng::EnumNames<SpriteDrawMode> { static constexpr std::array names{"simple", ...}; };
//   template <> struct eng::FieldTraits<SpriteDrawMode> : eng::NamedEnumTraits<SpriteDrawMode> {};
#include <array>
#include <string>
#include <string_view>

#include "engine/core/field_traits.h"

namespace eng {

template <class E>
struct EnumNames;

/// The data name of `v`, or "?" when out of range.
template <class E>
const char* enumName(E v) {
    const auto& names = EnumNames<E>::names;
    const auto i = static_cast<size_t>(v);
    return i < names.size() ? names[i] : "?";
}

/// Finds `name` among the names of E; false when it is none of them.
template <class E>
bool enumFromName(std::string_view name, E& out) {
    const auto& names = EnumNames<E>::names;
    for (size_t i = 0; i < names.size(); ++i) {
        if (name == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    }
    return false;
}

namespace detail {
/// The index of the name or number `j` gives among `names`; a type error otherwise.
size_t readNamedEnum(const nlohmann::json& j, const char* const* names, size_t count);
}  // namespace detail

template <class E>
struct NamedEnumTraits {
    static constexpr bool hasRefs = false;
    static const char* typeName() { return "kind name"; }
    static void load(E& v, const nlohmann::json& j, LoadContext&) {
        const auto& names = EnumNames<E>::names;
        v = static_cast<E>(detail::readNamedEnum(j, names.data(), names.size()));
    }
};

}  // namespace eng
