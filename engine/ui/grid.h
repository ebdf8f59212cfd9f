#pragma once
// Lays its children out in cells, in hierarchy order, skipping inactive ones,
// when it starts and when asked (reposition). Works on UI and world objects:
// cells are in the grid object's local units.
#include <array>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/core/named_enum.h"

namespace eng {

class Grid : public Component {
    TRAPLINE_COMPONENT(Grid)
public:
    enum class Arrangement { Horizontal, Vertical };

    /// Horizontal fills a row left to right, then the next row down; vertical fills columns.
    Arrangement arrangement = Arrangement::Horizontal;
    float cellWidth = 100, cellHeight = 100;
    /// Cells per row (horizontal) or per column (vertical); 0: one line.
    int maxPerLine = 0;
    /// Which point of the laid-out block sits at the grid's origin, as fractions
    /// from its bottom-left: (0, 1), the default, puts the first cell there.
    Vec2 pivot{0, 1};
    /// Inactive children take no cell.
    bool hideInactive = true;

    /// Lays the children out now.
    void reposition();
    void start() override { reposition(); }
};

template <>
struct EnumNames<Grid::Arrangement> {
    static constexpr std::array names{"horizontal", "vertical"};
};
template <>
struct FieldTraits<Grid::Arrangement> : NamedEnumTraits<Grid::Arrangement> {};

}  // namespace eng
