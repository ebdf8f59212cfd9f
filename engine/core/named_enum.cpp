/*
 * Turns a JSON name or number into an index into a table of names. Anything else ends in a type
 * error listing the accepted names.
 */
#include "engine/core/named_enum.h"

#include <nlohmann/json.hpp>

namespace eng::detail {

size_t readNamedEnum(const nlohmann::json& j, const char* const* names, size_t count) {
    if (j.is_number_integer()) {
        const auto i = j.get<long long>();
        // Negatives are excluded before the cast, which would make them huge.
        if (i >= 0 && static_cast<size_t>(i) < count) return static_cast<size_t>(i);
    } else if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        for (size_t i = 0; i < count; ++i)
            if (s == names[i]) return i;
    }
    std::string want = "one of";
    for (size_t i = 0; i < count; ++i) want += std::string(" \"") + names[i] + "\"";
    typeMismatch(want.c_str(), j);
}

}  // namespace eng::detail
