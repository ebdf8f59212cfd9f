#pragma once
// A pre-scaled picture kept as its pixels and, row by row, runs of clear,
// opaque and partly clear pixels: drawn onto an XRGB picture, opaque runs are
// plain copies, clear ones are skipped and only the rest is blended.
#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Surface;
struct SDL_Rect;

namespace eng {

class SpanPicture {
public:
    /// Takes `surface`: 32-bit ARGB8888, or RGB888 for a picture without alpha.
    explicit SpanPicture(SDL_Surface* surface);
    ~SpanPicture();
    SpanPicture(const SpanPicture&) = delete;
    SpanPicture& operator=(const SpanPicture&) = delete;

    SDL_Surface* surface() const { return surface_; }
    /// Memory held: the pixels and the runs.
    size_t bytes() const;
    /// Its top-left corner at (x, y) on `target` (RGB888), only what falls in `area`.
    void draw(SDL_Surface* target, int x, int y, const SDL_Rect& area) const;

private:
    enum Kind : uint32_t { Clear, Opaque, Blend };
    static constexpr int kShortRun = 8;  // clear or opaque stretches shorter than this are blended
    SDL_Surface* surface_;
    std::vector<uint32_t> runs_;      // length << 2 | kind
    std::vector<uint32_t> rowStart_;  // each row's first run, then one past the last
};

}  // namespace eng
