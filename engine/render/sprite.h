#pragma once
// A picture to draw: a PNG from content/sprites/sprites.json, or a shape
// (rectangle, rounded rectangle, circle) described in data so that nothing
// needs a file. Sprites are immutable once loaded and shared by every renderer.
// A PNG's size comes from its header at load; its pixels are decoded when
// something first draws it, so a run that draws nothing never decodes one.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/field_traits.h"
#include "engine/core/math.h"
#include "engine/core/named_enum.h"

struct SDL_Surface;

namespace eng {

class World;

enum class SpriteShape { Image, Rect, RoundRect, Circle };

struct Sprite {
    std::string name;
    SpriteShape shape = SpriteShape::Image;
    /// Picture size in texture pixels (shapes: their natural size times ppu).
    int width = 0, height = 0;
    /// Texture pixels per local unit: the natural size is width / ppu by height / ppu.
    float ppu = 64;
    /// Fractions of the picture, x from the left edge, y from the bottom edge.
    Vec2 pivot{0.5f, 0.5f};
    /// 9-slice borders in texture pixels: left, top, right, bottom (all 0: none).
    std::array<int, 4> slice{0, 0, 0, 0};
    /// Shapes: their fill colour, multiplied by the renderer's colour.
    Color color{};
    /// RoundRect: corner radius as a fraction of the shorter side (at most 0.5).
    float radius = 0.25f;
    /// Identity for texture caches (never reused).
    uint64_t id = 0;

    /// Image pixels, ARGB8888 with straight alpha, decoded on first call; null for
    /// shapes and for a file that no longer decodes (said once in the log).
    SDL_Surface* pixels() const;
    /// Every pixel has full alpha (drawn without blending when the tint is opaque too).
    bool opaque() const;
    /// Every pixel has this one colour (straight alpha): the picture is drawn as a
    /// filled rectangle, whatever its size. Null for any other picture and for shapes.
    const Color* uniformColor() const;

    /// Natural size in local units.
    Vec2 size() const { return {width / ppu, height / ppu}; }
    bool sliced() const { return slice[0] > 0 || slice[1] > 0 || slice[2] > 0 || slice[3] > 0; }

private:
    friend struct SpritePixels;
    void decode() const;
    /// The PNG still to decode (empty once the pixels are in memory, and for shapes).
    std::filesystem::path file_;
    mutable std::once_flag decoded_;
    mutable std::shared_ptr<SDL_Surface> pixels_;
    mutable bool opaque_ = false;
    mutable bool uniform_ = false;
    mutable Color uniformColor_{};
};

template <>
struct AssetKind<Sprite> {
    static constexpr const char* name = "sprite";
};

template <>
struct EnumNames<SpriteShape> {
    static constexpr std::array names{"image", "rect", "roundRect", "circle"};
};

/// A shape sprite; `size` in local units (ppu 1 unless given).
std::shared_ptr<Sprite> makeShapeSprite(std::string name, SpriteShape shape, Color color, Vec2 size = {1, 1},
                                        float radius = 0.25f);
/// An image sprite from pixels already in memory (converted to ARGB8888; the surface is copied).
std::shared_ptr<Sprite> makeImageSprite(std::string name, SDL_Surface* surface, float ppu = 64, Vec2 pivot = {0.5f, 0.5f});

/// content/sprites/sprites.json of `contentDir`, parsed once a world and shared
/// by the sprite and skeleton loaders: {"sprites": [...]}, with none listed (and
/// a warning) when the file is missing; throws std::runtime_error naming the file
/// when it cannot be read as a catalogue.
std::shared_ptr<const nlohmann::json> spriteCatalogue(Assets& assets, const std::filesystem::path& contentDir);

/// Registers the "sprite" asset kind: names from content/sprites/sprites.json,
/// then the built-in shapes "rect", "roundRect" and "circle" (white, 1 by 1 unit).
/// Unknown names and unreadable files throw with the name and the path.
void registerSpriteAssets(World& world);

}  // namespace eng
