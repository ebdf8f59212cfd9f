#pragma once
// What a piece of text looks like, shared by labels and text meshes.
#include <array>

#include "engine/core/named_enum.h"

namespace eng {

enum class TextAlign { Left, Center, Right };

template <>
struct EnumNames<TextAlign> {
    static constexpr std::array names{"left", "center", "right"};
};
template <>
struct FieldTraits<TextAlign> : NamedEnumTraits<TextAlign> {};

}  // namespace eng
