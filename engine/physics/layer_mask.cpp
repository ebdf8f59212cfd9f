/*
 * Builds layer bit masks from names, in code through of() or from JSON through load().
 */
#include "engine/physics/layer_mask.h"

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/layers.h"

namespace eng {

LayerMask LayerMask::of(std::initializer_list<std::string_view> names) {
    LayerMask m;
    for (std::string_view n : names) {
        auto i = layers::fromName(n);
        if (!i) throw std::invalid_argument("unknown layer '" + std::string(n) + "'");
        // Layers 0 and 3 give 1 | 8 = 9; a repeated name changes nothing.
        m.bits |= 1u << *i;
    }
    return m;
}

void FieldTraits<LayerMask>::load(LayerMask& v, const nlohmann::json& j, LoadContext&) {
    if (j.is_number_integer()) {
        // Only the low 32 bits are kept, so -1 selects every layer.
        v.bits = static_cast<uint32_t>(j.get<int64_t>());
        return;
    }
    if (!j.is_array()) detail::typeMismatch("a list of layer names", j);
    // The list replaces the earlier mask instead of adding to it; an empty list selects no layer.
    v.bits = 0;
    for (const auto& n : j) {
        if (!n.is_string()) detail::typeMismatch("a layer name", n);
        auto i = layers::fromName(n.get<std::string>());
        if (!i) throw FieldError("unknown layer '" + n.get<std::string>() + "' (" + layers::known() + ")");
        v.bits |= 1u << *i;
    }
}

}  // namespace eng
