#pragma once
// Drawing a sprite over a rectangle of an object's local space, shared by
// world sprite renderers and UI sprites.
#include <array>

#include "engine/core/named_enum.h"
#include "engine/render/painter.h"
#include "engine/render/view.h"

namespace eng {

class Transform;

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<FillMethod> {
    static constexpr std::array names{"none", "horizontal", "vertical", "radial360"};
};
template <>
struct FieldTraits<FillMethod> : NamedEnumTraits<FillMethod> {};

struct SpriteFill {
    FillMethod method = FillMethod::None;
    /// 0..1 of the picture shown.
    float amount = 1;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int origin = 0;
    bool clockwise = true;
};

struct SpritePlacement {
    /// Size of the rectangle in local units and the point of it at the object's origin (fractions from bottom-left).
    Vec2 size, pivot{0.5f, 0.5f};
    Color color{};
    bool flipX = false, flipY = false;
    SpriteDrawMode mode = SpriteDrawMode::Simple;
    const SpriteFill* fill = nullptr;
};

/// Draws `sprite` over the placement's rectangle of `t`. Unrotated (or half-turned)
/// pictures are drawn as rectangles; others as quads (without slicing or fill).
void drawSpriteOn(Painter& painter, const View& view, const Transform& t, const Sprite& sprite, const SpritePlacement& p);

/// Screen rectangle of the local rectangle `lo`..`hi` of `t` when unrotated; false when rotated.
bool screenRect(const View& view, const Transform& t, Vec2 lo, Vec2 hi, PixelRect& out, bool* mirrorX = nullptr,
                bool* mirrorY = nullptr);

}  // namespace eng
