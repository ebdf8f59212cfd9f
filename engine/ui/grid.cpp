/*
 * Places the child transforms on a regular grid by collecting those that take a cell, working out
 * rows and columns, and shifting the block so that the pivot falls on the origin.
 */
#include "engine/ui/grid.h"

#include <vector>

namespace eng {

void Grid::reposition() {
    Transform& t = transform();
    std::vector<Transform*> cells;
    for (int i = 0; i < t.childCount(); ++i) {
        Transform& c = t.child(i);
        if (!hideInactive || c.gameObject().activeSelf()) cells.push_back(&c);
    }
    // Also prevents a division by zero below, where line would be 0 when maxPerLine is 0.
    if (cells.empty()) return;
    const int n = static_cast<int>(cells.size());
    const int line = maxPerLine > 0 ? maxPerLine : n;
    // Rounds up: 7 cells at 3 per line need (7 + 2) / 3 = 3 lines.
    const int lines = (n + line - 1) / line;
    const bool horizontal = arrangement == Arrangement::Horizontal;
    const int cols = horizontal ? std::min(line, n) : lines;
    const int rows = horizontal ? lines : std::min(line, n);
    // Cell centres span (cols-1) cells across and (rows-1) down from the first.
    const float ox = -pivot.x * (cols - 1) * cellWidth;
    // Rows run downwards, so pivot.y 1 leaves the first row at 0 and pivot.y 0 raises it until the
    // last row sits there.
    const float oy = (1 - pivot.y) * (rows - 1) * cellHeight;
    for (int i = 0; i < n; ++i) {
        const int a = i % line, b = i / line;
        const int col = horizontal ? a : b, row = horizontal ? b : a;
        const float z = cells[static_cast<size_t>(i)]->localPosition().z;
        cells[static_cast<size_t>(i)]->setLocalPosition({ox + col * cellWidth, oy - row * cellHeight, z});
    }
}

TRAPLINE_REGISTER(Grid) {
    t.field("arrangement", &Grid::arrangement);
    t.field("cellWidth", &Grid::cellWidth);
    t.field("cellHeight", &Grid::cellHeight);
    t.field("maxPerLine", &Grid::maxPerLine);
    t.field("pivot", &Grid::pivot);
    t.field("hideInactive", &Grid::hideInactive);
    t.method("Reposition", &Grid::reposition);
}

}  // namespace eng
