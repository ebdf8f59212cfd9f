/*
 * Splits a picture once, on construction, into runs of pixels that can be skipped, copied or
 * blended whole, and replays those runs at each draw. The runs of all rows lie in one array, and
 * rowStart_ says where each row begins. The surface is owned, and its alpha must not change
 * afterwards, because the runs would no longer describe it. Pixels are addressed directly as
 * 32-bit values in both surfaces.
 */
#include "engine/render/span_picture.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/render/pixel_rows.h"

namespace eng {

SpanPicture::SpanPicture(SDL_Surface* surface) : surface_(surface) {
    const bool alpha = surface->format->Amask != 0;
    rowStart_.reserve(static_cast<size_t>(surface->h) + 1);
    for (int y = 0; y < surface->h; ++y) {
        rowStart_.push_back(static_cast<uint32_t>(runs_.size()));
        const auto* px = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                           static_cast<size_t>(y) * surface->pitch);
        // Without an alpha channel the top byte means nothing, so it is not looked at.
        auto kind = [&](int x) -> uint32_t {
            if (!alpha) return Opaque;
            const uint32_t a = px[x] >> 24;
            return a == 0 ? Clear : a == 255 ? Opaque : Blend;
        };
        // A short clear or opaque stretch between blended ones is blended with
        // them: the blend keeps such pixels as they are, and one longer run
        // costs less than several short ones.
        const size_t first = runs_.size();
        // For 10 clear, 4 partly clear, 3 opaque and 5 partly clear pixels, the three opaque ones
        // fall below kShortRun and the row becomes 10 Clear and 12 Blend, stored as 40 and 50.
        for (int x = 0; x < surface->w;) {
            uint32_t k = kind(x);
            int end = x + 1;
            while (end < surface->w && kind(end) == k) ++end;
            if (alpha && end - x < kShortRun) k = Blend;  // only a picture with alpha can be blended
            // `first` stops a run from growing into the row before. Adding a length shifted by two
            // leaves the kind bits alone.
            if (runs_.size() > first && (runs_.back() & 3) == k && k == Blend) runs_.back() += static_cast<uint32_t>(end - x) << 2;
            else runs_.push_back(static_cast<uint32_t>(end - x) << 2 | k);
            x = end;
        }
    }
    // The closing entry lets draw read rowStart_[sy + 1] for the last row as well.
    rowStart_.push_back(static_cast<uint32_t>(runs_.size()));
}

SpanPicture::~SpanPicture() { SDL_FreeSurface(surface_); }

size_t SpanPicture::bytes() const {
    return static_cast<size_t>(surface_->pitch) * surface_->h + (runs_.size() + rowStart_.size()) * sizeof(uint32_t);
}

void SpanPicture::draw(SDL_Surface* target, int x, int y, const SDL_Rect& area) const {
    // Clipping is against `area` alone, so `area` must lie within the target. If no rows are left,
    // the loop below does not run.
    const int y0 = std::max(y, area.y), y1 = std::min(y + surface_->h, area.y + area.h);
    const int x0 = std::max(x, area.x), x1 = std::min(x + surface_->w, area.x + area.w);
    if (x0 >= x1) return;
    for (int row = y0; row < y1; ++row) {
        const int sy = row - y;
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                            static_cast<size_t>(sy) * surface_->pitch);
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(row) * target->pitch);
        int at = x;
        // Runs left of the area are walked too, since each run's position follows from the lengths
        // before it.
        for (uint32_t i = rowStart_[sy]; i < rowStart_[sy + 1] && at < x1; ++i) {
            const int end = at + static_cast<int>(runs_[i] >> 2);
            const int a = std::max(at, x0), b = std::min(end, x1);
            if (a < b) {
                const uint32_t k = runs_[i] & 3;
                // `a - x` turns a target column into a source column: with x at -5 and the area
                // starting at 0, copying begins at source pixel 5. Clear runs match neither case.
                if (k == Opaque) std::memcpy(dst + a, src + (a - x), static_cast<size_t>(b - a) * 4);
                else if (k == Blend) pixel_rows::blendPixels(dst + a, src + (a - x), static_cast<size_t>(b - a));
            }
            at = end;
        }
    }
}

}  // namespace eng
