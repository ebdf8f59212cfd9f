#pragma once
// Keeps a widget at an edge or corner of its parent's rectangle (the parent's
// widget, or the whole canvas when the parent has none), `margin` units in
// from that edge, at start and whenever the screen changes size. Between
// those moments the object may be moved freely.
#include <array>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/core/named_enum.h"

namespace eng {

enum class Anchor { Center, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

template <>
struct EnumNames<Anchor> {
    static constexpr std::array names{"center", "left", "right", "top", "bottom", "topLeft", "topRight", "bottomLeft",
                                      "bottomRight"};
};
template <>
struct FieldTraits<Anchor> : NamedEnumTraits<Anchor> {};

class UIAnchor : public Component {
    TRAPLINE_COMPONENT(UIAnchor)
public:
    Anchor anchor = Anchor::Center;
    /// UI units between the parent's edge and the widget's edge, per anchored axis;
    /// on a centred axis, the offset from the centre (positive: right, up).
    Vec2 margin{0, 0};

    /// Places the object now.
    void apply();
    void start() override { apply(); }
};

}  // namespace eng
