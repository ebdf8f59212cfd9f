#pragma once
// A set of layers for queries, authored as a list of layer names
// (["Default", "Ground"]) or as a bit mask number.
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "engine/core/field_traits.h"

namespace eng {

struct LayerMask {
    uint32_t bits = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t b) : bits(b) {}
    constexpr operator uint32_t() const { return bits; }
    constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && ((bits >> layer) & 1u); }

    static constexpr LayerMask all() { return LayerMask(0xFFFFFFFFu); }
    /// The mask of named layers; throws std::invalid_argument on an unknown name.
    static LayerMask of(std::initializer_list<std::string_view> names);
};

template <>
struct FieldTraits<LayerMask> {
    static constexpr bool hasRefs = false;
    static const char* typeName() { return "layer mask"; }
    /// A list of layer names, or a whole number used as the bit mask.
    static void load(LayerMask& v, const nlohmann::json& j, LoadContext&);
};

}  // namespace eng
