#pragma once
// Draws sprites, shapes and text into one SDL_Renderer, with the textures it
// needs cached. On a software renderer each sprite is kept pre-scaled at the
// pixel size it is drawn at, so a frame is mostly plain copies; opaque
// pieces are copied without blending, and on a picture of known pixels the
// painter copies the opaque runs of a picture itself and blends only the rest.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/font_set.h"
#include "engine/core/named_enum.h"
#include "engine/render/span_picture.h"
#include "engine/render/sprite.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

/// Rectangle in pixels, y down: x0 <= x1, y0 <= y1.
struct PixelRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
};

enum class SpriteDrawMode { Simple, Sliced, Tiled };

template <>
struct EnumNames<SpriteDrawMode> {
    static constexpr std::array names{"simple", "sliced", "tiled"};
};
template <>
struct FieldTraits<SpriteDrawMode> : NamedEnumTraits<SpriteDrawMode> {};

struct SpriteDraw {
    PixelRect dst;
    Color color{};
    bool flipX = false, flipY = false;
    SpriteDrawMode mode = SpriteDrawMode::Simple;
    /// Screen pixels per texture pixel: the scale of 9-slice borders and of tiles.
    float pixelScale = 1;
    /// Only this part of `dst` is drawn (fill amounts); null: all of it.
    const PixelRect* crop = nullptr;
};

struct TextImage {
    SDL_Texture* texture = nullptr;
    /// The text's whole box (line height by widest line), pixels.
    int width = 0, height = 0;
    /// Where the inked part (the texture) sits in that box, and its size.
    int inkX = 0, inkY = 0, inkWidth = 0, inkHeight = 0;
    /// The ink as runs, when the painter draws onto known pixels itself.
    const SpanPicture* picture = nullptr;
};

struct PainterStats {
    int drawn = 0, culled = 0, baked = 0;
    size_t textures = 0, cachedBytes = 0;
};

class Painter {
public:
    /// Draws into `renderer` (not owned); `fonts` may be shared between painters.
    /// `target`: the surface a software renderer draws on, when known.
    Painter(SDL_Renderer* renderer, std::shared_ptr<FontSet> fonts, SDL_Surface* target = nullptr);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    bool software() const { return software_; }
    /// Output size in pixels, as of the last begin().
    int width() const { return width_; }
    int height() const { return height_; }
    FontSet& fonts() { return *fonts_; }

    /// Starts a picture: clears to `clear`, ages the caches.
    void begin(Color clear);
    /// Runs the queued drawing.
    void flush();

    /// Clips what follows to `r` (within the clip already in force) until popClip.
    void pushClip(PixelRect r);
    void popClip();
    /// `r` meets the picture (and the clip).
    bool visible(const PixelRect& r) const;

    void drawSprite(const Sprite& sprite, const SpriteDraw& d);
    /// The whole picture mapped onto a quad: corners in pixels, bottom-left,
    /// bottom-right, top-right, top-left of the picture.
    void drawSpriteQuad(const Sprite& sprite, const Vec2 corners[4], Color color);
    void fillRect(PixelRect r, Color color);
    void fillQuad(const Vec2 corners[4], Color color);
    /// A radial fill: `amount` (0..1) of a full turn from `origin` (0 bottom, 1 right,
    /// 2 top, 3 left), clockwise or not.
    void drawRadial(const Sprite& sprite, const SpriteDraw& d, float amount, int origin, bool clockwise);

    /// The text rasterised and cached (for a few seconds after its last use).
    TextImage text(const TextRequest& r);
    /// `t` with its top-left at (x, y) pixels.
    void drawText(const TextImage& t, float x, float y, float alpha);

    const PainterStats& stats() const { return stats_; }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int64_t lastUsed = 0;
        size_t bytes = 0;
        /// Drawn by the painter itself; the texture is then made only if asked for.
        std::unique_ptr<SpanPicture> picture;
    };
    struct BakeKey {
        uint64_t id;
        int w, h, scale;
        uint32_t flags;
        uint32_t tint;  // RGBA8 multiplied into the pixels; all ones for none
        bool operator==(const BakeKey&) const = default;
    };
    struct BakeHash {
        size_t operator()(const BakeKey& k) const;
    };
    struct Churn {
        int64_t lastFrame = -10;
        int lastW = 0, lastH = 0;
        uint32_t lastTint = 0;
        int streak = 0;
    };

    SDL_Texture* base(const Sprite& s);
    /// The picture pre-scaled to `w` by `h` (with the draw's colour multiplied in when `tinted`),
    /// kept as runs for the painter's own drawing when `direct`, else as a texture;
    /// null when it should be drawn scaled instead.
    Entry* baked(const Sprite& s, int w, int h, const SpriteDraw& d, bool tinted, bool direct);
    /// The entry's texture, made from its picture when it has none yet.
    SDL_Texture* texture(Entry* e);
    /// What direct drawing may touch: the picture within the clip in force.
    bool directArea(SDL_Rect& area) const;
    /// `picture` onto target_'s pixels at (x, y), within the clip, over what SDL has queued.
    void drawDirect(const SpanPicture& picture, int x, int y);
    SDL_Texture* mask(int w, int h, float radius);
    void copyScaled(SDL_Texture* tex, const Sprite& s, const SpriteDraw& d);
    void applyMods(SDL_Texture* tex, Color c, bool opaque);
    void evict();
    Entry* store(std::unordered_map<BakeKey, Entry, BakeHash>& map, const BakeKey& k, Entry e);

    SDL_Renderer* renderer_;
    std::shared_ptr<FontSet> fonts_;
    SDL_Surface* target_;
    bool software_ = false;
    // Pictures are drawn straight onto target_'s pixels (XRGB, blended as SDL would).
    bool direct_ = false;
    int width_ = 0, height_ = 0;
    int64_t frame_ = 0;
    int bakesThisFrame_ = 0;
    std::unordered_map<uint64_t, Entry> base_;
    std::unordered_map<BakeKey, Entry, BakeHash> baked_;
    std::unordered_map<uint64_t, Churn> churn_;
    struct TextEntry {
        Entry entry;
        TextImage image;
    };
    // A text's picture by everything that shapes it; looked up through a view
    // of the request, so finding a cached text builds no string.
    struct TextKeyView {
        std::string_view text, font;
        int pixelSize, wrapWidth, align;
        uint32_t rgb;
        bool operator==(const TextKeyView&) const = default;
    };
    struct TextKey {
        std::string text, font;
        int pixelSize, wrapWidth, align;
        uint32_t rgb;
        TextKeyView view() const { return {text, font, pixelSize, wrapWidth, align, rgb}; }
    };
    struct TextHash {
        using is_transparent = void;
        size_t operator()(const TextKeyView& k) const;
        size_t operator()(const TextKey& k) const { return (*this)(k.view()); }
    };
    struct TextEq {
        using is_transparent = void;
        static TextKeyView v(const TextKeyView& k) { return k; }
        static TextKeyView v(const TextKey& k) { return k.view(); }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const { return v(a) == v(b); }
    };
    std::unordered_map<TextKey, TextEntry, TextHash, TextEq> text_;
    std::vector<PixelRect> clips_;
    size_t bakedBytes_ = 0;
    PainterStats stats_;
};

}  // namespace eng
