/*
 * Draws sprites, text, rectangles and quads through an SDL renderer, and writes straight into the
 * target surface where its pixel format allows. A frame starts with begin, which advances the
 * frame number that dates cache entries; flush sends out what SDL still has queued. Image sprites
 * use a picture pre-scaled to their size when there is one, otherwise the sprite's scaled base
 * texture. Direct writes flush SDL's queue first, so the drawing order holds. Base textures stay
 * until destruction, pre-scaled pictures go by age and byte budget, text by age alone.
 */
#include "engine/render/painter.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/pixel_rows.h"

namespace eng {

namespace {

// Software drawing keeps at most this many bytes of pre-scaled pictures
// (a 1280x720 screen is 3.5 MB; at 32 MB a panel fading in took a level's
// peak memory near 100 MB).
constexpr size_t kBakedBudgetBytes = 24u << 20;
// New pre-scaled pictures per frame; past it a frame draws with scaling.
constexpr int kBakesPerFrame = 64;
// Frames a cached picture stays after its last use.
constexpr int64_t kKeepFrames = 120;

// Clamps before rounding, so colours brighter than 1 don't wrap round. 0.5 gives 128, and anything
// from 0.999 up gives 255, which is why that value serves as the threshold for opaque below.
Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Rounds the edges, not the size, so two rectangles that share an edge still meet without a gap.
// From 10.4 to 20.6 becomes 10 to 21, 11 pixels wide, and a neighbour starting at 20.6 starts at
// 21.
SDL_Rect toInt(const PixelRect& r) {
    const int x0 = static_cast<int>(std::lround(r.x0)), y0 = static_cast<int>(std::lround(r.y0));
    const int x1 = static_cast<int>(std::lround(r.x1)), y1 = static_cast<int>(std::lround(r.y1));
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that don't overlap give an inverted result, with x1 below x0 or y1 below y0. Callers
// must test for that or clamp it, as pushClip does.
PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Works in place on 32-bit pixels only. Rows are found by the pitch, which may be longer than the
// width; with an odd height the middle row stays where it is.
void flipSurface(SDL_Surface* s, bool fx, bool fy) {
    auto* px = static_cast<uint32_t*>(s->pixels);
    const int pitch = s->pitch / 4;
    if (fx)
        for (int y = 0; y < s->h; ++y) std::reverse(px + static_cast<size_t>(y) * pitch, px + static_cast<size_t>(y) * pitch + s->w);
    if (fy)
        for (int y = 0; y < s->h / 2; ++y)
            std::swap_ranges(px + static_cast<size_t>(y) * pitch, px + static_cast<size_t>(y) * pitch + s->w,
                             px + static_cast<size_t>(s->h - 1 - y) * pitch);
}

// Stretches a part of `src` onto a part of `dst` with linear filtering.
void stretch(SDL_Surface* src, SDL_Rect from, SDL_Surface* dst, SDL_Rect to) {
    if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) return;
    // Equal sizes need no filtering, so unscaled pieces such as slice corners at scale 1 are
    // copied exactly.
    if (from.w == to.w && from.h == to.h) {
        SDL_BlitSurface(src, &from, dst, &to);
        return;
    }
    // The linear stretch refuses some inputs, for example surfaces of different formats; the
    // scaled blit then does the job.
    if (SDL_SoftStretchLinear(src, &from, dst, &to) != 0) SDL_BlitScaled(src, &from, dst, &to);
}

// The three spans of a 9-slice axis: border, middle, border, in source and
// destination pixels; borders shrink together when the picture is too small.
struct Spans {
    int src[4], dst[4];
};
// Gives the four cut positions on each side. With a source of 32, borders of 8 and a scale of 1, a
// destination of 100 is cut at 0, 8, 92, 100. At scale 2 and a destination of 20 the borders would
// need 32 pixels, so they shrink to 10 each and the middle is empty: 0, 10, 10, 20. The second
// border takes the remainder, so the two fill the size exactly.
Spans spans(int srcSize, int a, int b, int dstSize, float scale) {
    int da = static_cast<int>(std::lround(a * scale)), db = static_cast<int>(std::lround(b * scale));
    if (da + db > dstSize && da + db > 0) {
        const float k = static_cast<float>(dstSize) / static_cast<float>(da + db);
        da = static_cast<int>(std::floor(da * k));
        db = dstSize - da;
    }
    return {{0, a, srcSize - b, srcSize}, {0, da, dstSize - db, dstSize}};
}

// Skeleton parts are pre-scaled at sizes in steps of two pixels: one that
// breathes (scales a little, back and forth) keeps one or two pictures.
int sizeStep(float pixels) {
    // 101.3 becomes 102, and so does 102.9, so a small change of size finds the same cached
    // picture. Below 8 pixels a step of two would show, so those sizes round to the nearest pixel.
    return pixels < 8 ? static_cast<int>(std::lround(pixels)) : 2 * static_cast<int>(std::lround(pixels * 0.5f));
}

}  // namespace

size_t Painter::BakeHash::operator()(const BakeKey& k) const {
    size_t h = std::hash<uint64_t>()(k.id);
    h ^= (static_cast<size_t>(k.w) * 73856093u) ^ (static_cast<size_t>(k.h) * 19349663u);
    h ^= (static_cast<size_t>(k.scale) * 83492791u) ^ (static_cast<size_t>(k.flags) << 27) ^ (static_cast<size_t>(k.tint) * 2654435761u);
    return h;
}

// Takes the view form of the key, so a lookup can hash the request's text without copying it into
// a string. The font's hash is mixed with the text's before the numbers go in.
size_t Painter::TextHash::operator()(const TextKeyView& k) const {
    size_t h = std::hash<std::string_view>()(k.text);
    h ^= std::hash<std::string_view>()(k.font) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= (static_cast<size_t>(k.pixelSize) * 73856093u) ^ (static_cast<size_t>(k.wrapWidth) * 19349663u) ^
         (static_cast<size_t>(k.align) << 29) ^ (static_cast<size_t>(k.rgb) * 2654435761u);
    return h;
}

Painter::Painter(SDL_Renderer* renderer, std::shared_ptr<FontSet> fonts, SDL_Surface* target)
    : renderer_(renderer), fonts_(std::move(fonts)), target_(target) {
    // If the renderer can't be queried, software_ keeps its initial value.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    // Pictures are written directly only when the target is a plain RGB888 surface that needs no
    // locking and the row blending gives SDL's own results. Otherwise direct and SDL draws of one
    // picture could differ visibly.
    direct_ = software_ && target_ && target_->format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(target_) &&
              pixel_rows::blendsLikeSdl();
}

// The renderer has to be alive still, since SDL textures belong to it. Base and text entries are
// stored only with a texture; a baked one may hold just a picture, hence the test.
Painter::~Painter() {
    for (auto& [k, e] : base_) SDL_DestroyTexture(e.texture);
    for (auto& [k, e] : baked_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& [k, e] : text_) SDL_DestroyTexture(e.entry.texture);
}

// Must run before the frame's draws. The frame number goes up first, so entries used from here on
// count as drawn in this frame, and the limit on new pictures starts afresh.
void Painter::begin(Color clear) {
    ++frame_;
    bakesThisFrame_ = 0;
    stats_.drawn = stats_.culled = stats_.baked = 0;
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    // A clip left over from the last frame is dropped here, in the stack and in SDL alike.
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Ageing is checked every 30 frames, so an unused picture goes 121 to 150 frames after its
    // last use, or sooner when the budget is exceeded.
    if (frame_ % 30 == 0 || bakedBytes_ > kBakedBudgetBytes) evict();
    if (target_ && target_->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(target_)) {
        // SDL clears with streaming stores that push the picture out of the
        // cache, and every blend after it then reads from memory; plain stores keep it.
        SDL_RenderFlush(renderer_);
        // The flush above has to come first: commands still queued would otherwise run later and
        // paint over the cleared picture.
        const uint32_t value = SDL_MapRGB(target_->format, byte(clear.r), byte(clear.g), byte(clear.b));
        for (int y = 0; y < target_->h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_->pixels) + static_cast<size_t>(y) * target_->pitch);
            pixel_rows::fill(row, static_cast<size_t>(target_->w), value);
        }
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, byte(clear.r), byte(clear.g), byte(clear.b), 255);
        SDL_RenderClear(renderer_);
    }
    stats_.textures = base_.size() + baked_.size() + text_.size();
    stats_.cachedBytes = bakedBytes_;
}

void Painter::flush() {
    SDL_RenderFlush(renderer_);
    stats_.cachedBytes = bakedBytes_;
}

// Drops what is too old, then shrinks the pre-scaled pictures if they are still over budget. Base
// textures are not touched. bakedBytes_ must fall by exactly what each entry added, or the budget
// drifts.
void Painter::evict() {
    const int64_t old = frame_ - kKeepFrames;
    for (auto it = baked_.begin(); it != baked_.end();) {
        if (it->second.lastUsed < old) {
            bakedBytes_ -= it->second.bytes;
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = baked_.erase(it);
        } else {
            ++it;
        }
    }
    if (bakedBytes_ > kBakedBudgetBytes) {
        // Oldest first until within budget.
        std::vector<std::pair<int64_t, BakeKey>> order;
        // The keys are copied into a list because the map has no order by age, and erasing from it
        // would upset a walk over it.
        for (auto& [k, e] : baked_) order.push_back({e.lastUsed, k});
        std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& [t, k] : order) {
            // Stops at three quarters of the budget, 18 of 24 MB, so that the next new picture
            // doesn't set off another sort. Entries of the current frame come last in the order,
            // so the first one met ends the loop even if the total is still too high.
            if (bakedBytes_ <= kBakedBudgetBytes * 3 / 4 || t == frame_) break;  // what this frame drew stays
            auto it = baked_.find(k);
            bakedBytes_ -= it->second.bytes;
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            baked_.erase(it);
        }
    }
    // Text goes by age only; its bytes are not part of bakedBytes_, so nothing is subtracted.
    for (auto it = text_.begin(); it != text_.end();) {
        if (it->second.entry.lastUsed < old) {
            SDL_DestroyTexture(it->second.entry.texture);
            it = text_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(churn_, [&](auto& kv) { return kv.second.lastFrame < old; });
}

// Clips nest: each is cut to the one below it, so the top of the stack alone is the area in force.
// Each push needs its own popClip.
void Painter::pushClip(PixelRect r) {
    if (!clips_.empty()) r = intersect(r, clips_.back());
    // Clips that don't overlap become empty instead of inverted: 0 to 10 inside 20 to 30 gives x0
    // 20 and x1 10, and x1 is raised to 20.
    r.x1 = std::max(r.x1, r.x0);
    r.y1 = std::max(r.y1, r.y0);
    clips_.push_back(r);
    SDL_Rect ir = toInt(r);
    SDL_RenderSetClipRect(renderer_, &ir);
}

// Puts back the clip below, or no clip at all when that was the last. A call on an empty stack
// does nothing.
void Painter::popClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
    } else {
        SDL_Rect ir = toInt(clips_.back());
        SDL_RenderSetClipRect(renderer_, &ir);
    }
}

// Tests against the top clip, or the whole output without one. The comparisons are strict, so a
// rectangle that only touches the edge counts as outside.
bool Painter::visible(const PixelRect& r) const {
    PixelRect area{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    if (!clips_.empty()) area = intersect(area, clips_.back());
    return r.x1 > area.x0 && r.x0 < area.x1 && r.y1 > area.y0 && r.y0 < area.y1;
}

// SDL keeps these settings on the texture, and cached textures are shared between draws, so each
// draw has to set them again or it inherits the last one's colour. Blending is switched off only
// if both the picture and the requested alpha are opaque.
void Painter::applyMods(SDL_Texture* tex, Color c, bool opaque) {
    SDL_SetTextureColorMod(tex, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(tex, byte(c.a));
    SDL_SetTextureBlendMode(tex, opaque && c.a >= 0.999f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

// The sprite at its own size, made on first use and found by id afterwards. A null return means no
// pixels or a failed texture; neither is stored, so the next call tries again.
SDL_Texture* Painter::base(const Sprite& s) {
    if (auto it = base_.find(s.id); it != base_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    if (!s.pixels()) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s.pixels());
    if (!t) {
        log::error("cannot make a texture of sprite '" + s.name + "': " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    // The size is recorded as 0 because base textures stay outside the budget.
    base_[s.id] = {t, frame_, 0, nullptr};
    return t;
}

// The one way into the baked cache: it dates the entry and counts its bytes, so callers must have
// set those. The returned pointer is good until the entry is evicted, which can't happen in this
// frame. Elements of an unordered_map don't move when others are added or erased.
Painter::Entry* Painter::store(std::unordered_map<BakeKey, Entry, BakeHash>& map, const BakeKey& k, Entry e) {
    e.lastUsed = frame_;
    bakedBytes_ += e.bytes;
    Entry& stored = map[k] = std::move(e);
    ++bakesThisFrame_;
    ++stats_.baked;
    if (bakedBytes_ > kBakedBudgetBytes) evict();  // now, not at the next frame: the budget holds within one
    return &stored;  // evict() keeps what this frame drew
}

// Makes an SDL texture for an entry that so far holds only a picture, for draws that need one,
// such as turned quads. The entry then owns both, so the texture's bytes are added to the entry
// and to the total alike.
SDL_Texture* Painter::texture(Entry* e) {
    if (!e) return nullptr;
    if (!e->texture && e->picture) {
        SDL_Surface* s = e->picture->surface();
        e->texture = SDL_CreateTextureFromSurface(renderer_, s);
        if (e->texture) {
            const size_t bytes = static_cast<size_t>(s->w) * s->h * 4;
            e->bytes += bytes;
            bakedBytes_ += bytes;
        }
    }
    return e->texture;
}

void Painter::drawDirect(const SpanPicture& picture, int x, int y) {
    SDL_Rect area;
    if (!directArea(area)) return;
    SDL_RenderFlush(renderer_);  // what SDL has queued goes under it
    picture.draw(target_, x, y, area);
}

// The part of the target that may be written: its bounds cut to the top clip. SDL's clip rectangle
// has no effect on direct writes, so code that does them must stay within this area; false means
// nothing is left.
bool Painter::directArea(SDL_Rect& area) const {
    area = {0, 0, target_->w, target_->h};
    if (clips_.empty()) return true;
    const SDL_Rect clip = toInt(clips_.back());
    return SDL_IntersectRect(&area, &clip, &area);
}

// Finds or makes the sprite at exactly w by h pixels, with slicing, tiling and flips already in
// it. Null tells the caller to draw with scaling. With tinted false the colour is not in the
// pixels and must be applied while drawing. A cached entry is returned as it is, so `direct` only
// decides what a new one holds.
Painter::Entry* Painter::baked(const Sprite& s, int w, int h, const SpriteDraw& d, bool tinted, bool direct) {
    const uint32_t flags = (d.flipX ? 1u : 0u) | (d.flipY ? 2u : 0u) | (static_cast<uint32_t>(d.mode) << 2);
    // The pixel scale matters only to slices and tiles, so simple pictures share one key whatever
    // theirs is. It is kept in thousandths: 1.25 becomes 1250.
    const int scale = d.mode == SpriteDrawMode::Simple ? 0 : static_cast<int>(std::lround(d.pixelScale * 1000));
    // Tinted pictures keep their tint in the pixels: SDL's software blits with a
    // colour or alpha modulation run several times slower than plain ones.
    const uint32_t tint = tinted ? (uint32_t{byte(d.color.r)} << 24 | uint32_t{byte(d.color.g)} << 16 |
                                    uint32_t{byte(d.color.b)} << 8 | byte(d.color.a))
                                 : 0xFFFFFFFFu;
    const BakeKey key{s.id, w, h, scale, flags, tint};
    if (auto it = baked_.find(key); it != baked_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    // A picture resized every frame (a scale tween) is drawn scaled, not baked again and again.
    Churn& churn = churn_[s.id];
    // Reached on cache misses only, and updated by the first miss of a sprite in a frame, so
    // drawing it at several sizes in one frame doesn't look like a tween.
    if (churn.lastFrame != frame_) {
        const bool changed = churn.lastW != w || churn.lastH != h || churn.lastTint != tint;
        // Counts misses in consecutive frames with a new size or tint. Widths 100, 102, 104 and
        // 106 in frames 10 to 13 give streaks 0, 1, 2 and 3, and the fourth is no longer baked. A
        // frame without a miss, or with the same size and tint, starts again at 0.
        churn.streak = churn.lastFrame == frame_ - 1 && changed ? churn.streak + 1 : 0;
        churn.lastFrame = frame_;
        churn.lastW = w;
        churn.lastH = h;
        churn.lastTint = tint;
    }
    if (churn.streak >= 3 || bakesThisFrame_ >= kBakesPerFrame || !s.pixels()) return nullptr;
    // A picture larger than the whole screen is drawn scaled, cut to the screen.
    if (static_cast<size_t>(w) * h > std::max<size_t>(static_cast<size_t>(width_) * height_, 512u * 512u)) return nullptr;

    SDL_Surface* src = s.pixels();
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_NONE);
    SDL_BlendMode srcMode;
    SDL_GetSurfaceBlendMode(src, &srcMode);
    // The source must be copied with its alpha, not blended onto the empty surface. The surface
    // belongs to the sprite, so its blend mode is noted first and put back after the last copy.
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    if (d.mode == SpriteDrawMode::Sliced && s.sliced()) {
        const Spans xs = spans(src->w, s.slice[0], s.slice[2], w, d.pixelScale);
        const Spans ys = spans(src->h, s.slice[1], s.slice[3], h, d.pixelScale);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                stretch(src, {xs.src[i], ys.src[j], xs.src[i + 1] - xs.src[i], ys.src[j + 1] - ys.src[j]}, out,
                        {xs.dst[i], ys.dst[j], xs.dst[i + 1] - xs.dst[i], ys.dst[j + 1] - ys.dst[j]});
    } else if (d.mode == SpriteDrawMode::Tiled) {
        // At least one pixel, or the loops below would never advance.
        const int tw = std::max(1, static_cast<int>(std::lround(src->w * d.pixelScale)));
        const int th = std::max(1, static_cast<int>(std::lround(src->h * d.pixelScale)));
        SDL_Surface* tile = SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, SDL_PIXELFORMAT_ARGB8888);
        if (tile) {
            SDL_SetSurfaceBlendMode(tile, SDL_BLENDMODE_NONE);
            stretch(src, {0, 0, src->w, src->h}, tile, {0, 0, tw, th});
            // Tiles start at the bottom-left corner, where a run of ground begins.
            for (int y = h - th; y > -th; y -= th)
                for (int x = 0; x < w; x += tw) {
                    // Made anew for each tile because SDL_BlitSurface writes the clipped rectangle
                    // back into it. With h 100 and th 40 the rows start at 60, 20 and -20, and the
                    // blit cuts the top one to 20 pixels.
                    SDL_Rect to{x, y, tw, th};
                    SDL_BlitSurface(tile, nullptr, out, &to);
                }
            SDL_FreeSurface(tile);
        }
    } else {
        stretch(src, {0, 0, src->w, src->h}, out, {0, 0, w, h});
    }
    SDL_SetSurfaceBlendMode(src, srcMode);
    // Flips come after slicing and tiling, so they mirror the finished picture with its borders
    // and tile order.
    flipSurface(out, d.flipX, d.flipY);
    // All ones means white at full alpha, which would change nothing; it is also the key of an
    // untinted picture, so the two share an entry. Otherwise each channel is multiplied: 200 with
    // a tint of 128 gives 200 * 128 / 255 = 100.
    if (tint != 0xFFFFFFFFu) {
        const uint32_t tr = tint >> 24, tg = (tint >> 16) & 0xFF, tb = (tint >> 8) & 0xFF, ta = tint & 0xFF;
        auto* px = static_cast<uint32_t*>(out->pixels);
        const int pitch = out->pitch / 4;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t& p = px[static_cast<size_t>(y) * pitch + x];
                const uint32_t a = (p >> 24) * ta / 255, r = ((p >> 16) & 0xFF) * tr / 255;
                const uint32_t g = ((p >> 8) & 0xFF) * tg / 255, b = (p & 0xFF) * tb / 255;
                p = a << 24 | r << 16 | g << 8 | b;
            }
    }
    // The alpha channel may go only if the tint didn't make the picture translucent. Should the
    // conversion fail, the ARGB picture is used as it is.
    if (s.opaque() && (tint & 0xFF) == 0xFF) {
        // Opaque pictures lose their alpha channel, so they copy row by row onto the picture.
        if (SDL_Surface* rgb = SDL_ConvertSurfaceFormat(out, SDL_PIXELFORMAT_RGB888, 0)) {
            SDL_FreeSurface(out);
            out = rgb;
        }
    }
    Entry e;
    // A picture for direct drawing keeps the surface, so it is not freed here; a texture is a
    // copy, and the surface goes at once.
    if (direct) {
        e.picture = std::make_unique<SpanPicture>(out);
        e.bytes = e.picture->bytes();
    } else {
        e.texture = SDL_CreateTextureFromSurface(renderer_, out);
        SDL_FreeSurface(out);
        if (!e.texture) return nullptr;
        e.bytes = static_cast<size_t>(w) * h * 4;
    }
    return store(baked_, key, std::move(e));
}

// A white rounded rectangle whose alpha is its shape, so one texture serves every colour through
// applyMods or vertex colours. The radius is a fraction of the shorter side: 0.25 of 100 by 60 is
// 15 pixels, and 0.5 on a square gives a circle.
SDL_Texture* Painter::mask(int w, int h, float radius) {
    const int r = static_cast<int>(std::lround(std::clamp(radius, 0.0f, 0.5f) * std::min(w, h) * 2));  // twice: sub-key
    // Masks live among the baked pictures and share their age and budget rules. The flags value of
    // 0xFF keeps them apart from sprites, whose flips and mode make up that field.
    const BakeKey key{0, w, h, r, 0xFFu, 0u};
    if (auto it = baked_.find(key); it != baked_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    if (w <= 0 || h <= 0 || static_cast<size_t>(w) * h > 4096u * 4096u) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    const float rad = std::clamp(radius, 0.0f, 0.5f) * static_cast<float>(std::min(w, h));
    auto* px = static_cast<uint32_t*>(out->pixels);
    const int pitch = out->pitch / 4;
    const float hw = w * 0.5f, hh = h * 0.5f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Signed distance to the rounded rectangle, sampled at the pixel centre.
            const float qx = std::fabs(x + 0.5f - hw) - (hw - rad), qy = std::fabs(y + 0.5f - hh) - (hh - rad);
            const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            const float dist = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - rad;
            // Coverage falls from 1 to 0 over one pixel across the edge: half a pixel inside gives
            // 1, on the edge 0.5, half a pixel outside 0. That smooths the corners.
            const float a = std::clamp(0.5f - dist, 0.0f, 1.0f);
            px[static_cast<size_t>(y) * pitch + x] = (static_cast<uint32_t>(std::lround(a * 255)) << 24) | 0x00FFFFFFu;
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, out);
    SDL_FreeSurface(out);
    if (!t) return nullptr;
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    store(baked_, key, {t, frame_, static_cast<size_t>(w) * h * 4, nullptr});
    return t;
}

// Draws from the base texture, scaled by the renderer, when no pre-scaled picture is to be had.
// The caller has set the colour and blending. It cuts slices and lays tiles by the same rules as
// baked, so a switch between the two hardly shows.
void Painter::copyScaled(SDL_Texture* tex, const Sprite& s, const SpriteDraw& d) {
    const SDL_FRect dst{d.dst.x0, d.dst.y0, d.dst.width(), d.dst.height()};
    if (d.mode == SpriteDrawMode::Sliced && s.sliced()) {
        const int w = static_cast<int>(std::lround(dst.w)), h = static_cast<int>(std::lround(dst.h));
        const Spans xs = spans(s.width, s.slice[0], s.slice[2], w, d.pixelScale);
        const Spans ys = spans(s.height, s.slice[1], s.slice[3], h, d.pixelScale);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // The cut positions come from the rounded size, so neighbouring pieces share
                // whole-pixel edges; empty spans are skipped.
                const SDL_Rect from{xs.src[i], ys.src[j], xs.src[i + 1] - xs.src[i], ys.src[j + 1] - ys.src[j]};
                const SDL_FRect to{dst.x + xs.dst[i], dst.y + ys.dst[j], static_cast<float>(xs.dst[i + 1] - xs.dst[i]),
                                   static_cast<float>(ys.dst[j + 1] - ys.dst[j])};
                if (from.w > 0 && from.h > 0 && to.w > 0 && to.h > 0) SDL_RenderCopyF(renderer_, tex, &from, &to);
            }
        return;
    }
    if (d.mode == SpriteDrawMode::Tiled) {
        const float tw = std::max(1.0f, s.width * d.pixelScale), th = std::max(1.0f, s.height * d.pixelScale);
        // Tiles at the top and right edges reach past the destination; the clip cuts them off.
        pushClip(d.dst);
        for (float y = dst.y + dst.h - th; y > dst.y - th; y -= th)
            for (float x = dst.x; x < dst.x + dst.w; x += tw) {
                const SDL_FRect to{x, y, tw, th};
                SDL_RenderCopyF(renderer_, tex, nullptr, &to);
            }
        popClip();
        return;
    }
    const int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
    if (flip) SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    else SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
}

// Culls first, then picks the cheapest way for the sprite's kind: a fill for rectangles and
// single-colour images, a tinted mask for rounded shapes, a picture for the rest. A crop narrows
// the clip but leaves the destination alone, so it cuts the picture and doesn't squeeze it.
void Painter::drawSprite(const Sprite& s, const SpriteDraw& d) {
    PixelRect area = d.crop ? intersect(d.dst, *d.crop) : d.dst;
    if (area.width() <= 0 || area.height() <= 0) return;
    if (!visible(area)) {
        ++stats_.culled;
        return;
    }
    ++stats_.drawn;
    if (d.crop) pushClip(area);
    const SDL_Rect ir = toInt(d.dst);
    if (s.shape == SpriteShape::Rect) {
        fillRect(d.dst, {d.color.r * s.color.r, d.color.g * s.color.g, d.color.b * s.color.b, d.color.a * s.color.a});
    } else if (s.shape != SpriteShape::Image) {
        if (SDL_Texture* m = mask(ir.w, ir.h, s.radius)) {
            const Color c{d.color.r * s.color.r, d.color.g * s.color.g, d.color.b * s.color.b, d.color.a * s.color.a};
            applyMods(m, c, false);
            SDL_RenderCopy(renderer_, m, nullptr, &ir);
        }
    } else if (const Color* u = s.uniformColor()) {
        // One colour all over (a tinted white shade): a fill, however large, and nothing pre-scaled.
        fillRect(d.dst, {d.color.r * u->r, d.color.g * u->g, d.color.b * u->b, d.color.a * u->a});
    } else if (ir.w > 0 && ir.h > 0) {
        // Pre-scaling is for the software renderer only. The tint goes into the pixels here, which
        // is why the texture below is drawn with plain white.
        Entry* e = software_ ? baked(s, ir.w, ir.h, d, true, direct_) : nullptr;
        SDL_Texture* t = nullptr;
        if (e && e->picture) {
            drawDirect(*e->picture, ir.x, ir.y);
        } else if ((t = texture(e))) {
            applyMods(t, {1, 1, 1, 1}, s.opaque() && d.color.a >= 0.999f);
            // Reached with other renderers, and when baking was refused or failed. The base
            // texture has no tint, so the colour is applied as a modulation.
            SDL_RenderCopy(renderer_, t, nullptr, &ir);
        } else if ((t = base(s))) {
            applyMods(t, d.color, s.opaque());
            copyScaled(t, s, d);
        }
    }
    if (d.crop) popClip();
}

// Corners run bottom-left, bottom-right, top-right, top-left of the picture, as the texture
// coordinates below show. Upright quads go to drawSprite, single-colour images to fillQuad; the
// others become a rotated copy or textured triangles.
void Painter::drawSpriteQuad(const Sprite& s, const Vec2 c[4], Color color) {
    PixelRect box{c[0].x, c[0].y, c[0].x, c[0].y};
    for (int i = 1; i < 4; ++i) {
        box.x0 = std::min(box.x0, c[i].x), box.x1 = std::max(box.x1, c[i].x);
        box.y0 = std::min(box.y0, c[i].y), box.y1 = std::max(box.y1, c[i].y);
    }
    if (!visible(box)) {
        ++stats_.culled;
        return;
    }
    ++stats_.drawn;
    // A quad that is a screen rectangle (no turn, or a half turn, or a mirror) is
    // drawn as one, with the pre-scaled picture.
    constexpr float eps = 0.01f;
    if (std::fabs(c[0].y - c[1].y) < eps && std::fabs(c[2].y - c[3].y) < eps && std::fabs(c[0].x - c[3].x) < eps &&
        std::fabs(c[1].x - c[2].x) < eps) {
        SpriteDraw d;
        d.dst = box;
        if (software_) {
            // A part that breathes keeps one or two pre-scaled pictures, not a new one a frame.
            d.dst.x1 = d.dst.x0 + static_cast<float>(sizeStep(box.width()));
            d.dst.y1 = d.dst.y0 + static_cast<float>(sizeStep(box.height()));
        }
        d.color = color;
        // Screen y grows downwards, so an unflipped picture has its top-left corner, c[3], at a
        // smaller y than c[0]. A half turn sets both flips.
        d.flipX = c[1].x < c[0].x;
        d.flipY = c[3].y > c[0].y;
        // drawSprite counts the sprite itself, so the count made above is taken back.
        --stats_.drawn;
        drawSprite(s, d);
        return;
    }
    const bool quarterTurn = std::fabs(c[0].x - c[1].x) < eps && std::fabs(c[2].x - c[3].x) < eps &&
                             std::fabs(c[0].y - c[3].y) < eps && std::fabs(c[1].y - c[2].y) < eps;
    if (const Color* u = s.shape == SpriteShape::Image ? s.uniformColor() : nullptr) {
        fillQuad(c, {color.r * u->r, color.g * u->g, color.b * u->b, color.a * u->a});
        return;
    }
    // The quad's own axes: ux runs along the bottom edge, up along the left one. Their lengths are
    // the drawn size, and the sign of the cross product tells a mirrored quad from a turned one.
    const Vec2 ux = c[1] - c[0], up = c[3] - c[0];
    const float w = ux.length(), h = up.length();
    const float cross = ux.x * up.y - ux.y * up.x;
    SDL_Texture* prescaled = nullptr;
    if (software_ && s.shape == SpriteShape::Image && w >= 1 && h >= 1) {
        // In software a turned picture maps the one pre-scaled to its size onto
        // the quad: texel for pixel, so the plain sampling of a triangle looks
        // smooth, and nothing is made a frame (a rotated copy makes a surface each time).
        SpriteDraw plain;
        // Untinted, so a part that changes colour keeps its picture; the colour goes into the
        // vertices. If baking is refused this stays null and the ways below take over.
        prescaled = texture(baked(s, sizeStep(w), sizeStep(h), plain, false, false));
    }
    // Otherwise a turned rectangle (no skew) is a rotated copy.
    if (!prescaled && s.shape == SpriteShape::Image && !quarterTurn && w > 0 && h > 0 &&
        std::fabs(ux.x * up.x + ux.y * up.y) < 1e-3f * w * h) {
        if (SDL_Texture* t = base(s)) {
            applyMods(t, color, s.opaque());
            const Vec2 mid = (c[0] + c[2]) * 0.5f;
            const SDL_FRect dst{mid.x - w * 0.5f, mid.y - h * 0.5f, w, h};
            // Screen y points down: an unmirrored picture's up is anticlockwise of its x axis.
            const double angle = std::atan2(ux.y, ux.x) * kRadToDeg;
            SDL_RenderCopyExF(renderer_, t, nullptr, &dst, angle, nullptr, cross > 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        }
        return;
    }
    Color full{color.r * s.color.r, color.g * s.color.g, color.b * s.color.b, color.a * s.color.a};
    if (s.shape == SpriteShape::Image) full = color;
    if (s.shape == SpriteShape::Rect) {
        fillQuad(c, full);
        return;
    }
    SDL_Texture* t = nullptr;
    if (s.shape == SpriteShape::Image) {
        t = prescaled ? prescaled : base(s);
    } else {
        const float w = (c[1] - c[0]).length(), h = (c[3] - c[0]).length();
        t = mask(std::max(1, static_cast<int>(std::lround(w))), std::max(1, static_cast<int>(std::lround(h))), s.radius);
    }
    if (!t) return;
    // The colour modulation is reset because the vertices carry the colour. The opacity test here
    // knows only the picture, so a translucent colour turns blending back on in the next line.
    applyMods(t, {1, 1, 1, 1}, s.opaque() && s.shape == SpriteShape::Image);
    if (full.a < 0.999f) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    const SDL_Color vc{byte(full.r), byte(full.g), byte(full.b), byte(full.a)};
    const Vec2 mid = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
    const SDL_Vertex v[5] = {{{c[0].x, c[0].y}, vc, {0, 1}},
                             {{c[1].x, c[1].y}, vc, {1, 1}},
                             {{c[2].x, c[2].y}, vc, {1, 0}},
                             {{c[3].x, c[3].y}, vc, {0, 0}},
                             {{mid.x, mid.y}, vc, {0.5f, 0.5f}}};
    if (quarterTurn) {
        // Four triangles round the centre: SDL's software renderer takes two
        // triangles that cover a screen rectangle for a plain copy, and gets
        // quarter turns wrong that way.
        const int idx[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
        SDL_RenderGeometry(renderer_, t, v, 5, idx, 12);
    } else {
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, t, v, 4, idx, 6);
    }
}

// Fills whole pixels. Alpha from 0.999 up counts as opaque and overwrites without blending.
// Rectangles that round to no width or height are dropped.
void Painter::fillRect(PixelRect r, Color color) {
    if (color.a <= 0) return;
    const SDL_Rect ir = toInt(r);
    if (ir.w <= 0 || ir.h <= 0) return;
    const bool opaque = color.a >= 0.999f;
    // Overwriting needs only 32-bit pixels, as the value is mapped to the target's format.
    // Blending reads the channels back, so it is limited to RGB888.
    if (target_ && target_->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(target_) &&
        (opaque || target_->format->format == SDL_PIXELFORMAT_RGB888)) {
        // Row by row on the picture itself: SDL's own fill runs at half the speed
        // of a copy, and its blended fill (a veil over the whole screen) at a
        // fraction of this one, which keeps its arithmetic.
        SDL_Rect area, out;
        // A direct write past the surface would touch foreign memory, so the rectangle is cut to
        // the allowed area first.
        if (!directArea(area) || !SDL_IntersectRect(&ir, &area, &out)) return;
        SDL_RenderFlush(renderer_);
        const uint32_t value = SDL_MapRGB(target_->format, byte(color.r), byte(color.g), byte(color.b));
        for (int y = out.y; y < out.y + out.h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_->pixels) + static_cast<size_t>(y) * target_->pitch);
            if (opaque) pixel_rows::fill(row + out.x, static_cast<size_t>(out.w), value);
            else pixel_rows::blendFill(row + out.x, static_cast<size_t>(out.w), byte(color.r), byte(color.g), byte(color.b), byte(color.a));
        }
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, byte(color.r), byte(color.g), byte(color.b), byte(color.a));
    SDL_RenderFillRect(renderer_, &ir);
}

// Takes the corners in order round the quad and splits it along the diagonal from c[0] to c[2].
// Without a texture the coordinates don't matter and stay 0.
void Painter::fillQuad(const Vec2 c[4], Color color) {
    if (color.a <= 0) return;
    const SDL_Color vc{byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    const SDL_Vertex v[4] = {{{c[0].x, c[0].y}, vc, {0, 0}},
                             {{c[1].x, c[1].y}, vc, {0, 0}},
                             {{c[2].x, c[2].y}, vc, {0, 0}},
                             {{c[3].x, c[3].y}, vc, {0, 0}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
}

// Draws a wedge of the picture, as for a cooldown dial, as a fan of triangles from the centre out
// to the edge of the rectangle. Amounts of 0 or less draw nothing; 1 or more is an ordinary
// sprite.
void Painter::drawRadial(const Sprite& s, const SpriteDraw& d, float amount, int origin, bool clockwise) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (amount >= 1) {
        drawSprite(s, d);
        return;
    }
    if (!visible(d.dst)) {
        ++stats_.culled;
        return;
    }
    ++stats_.drawn;
    const SDL_Rect ir = toInt(d.dst);
    if (ir.w <= 0 || ir.h <= 0) return;
    SDL_Texture* t = nullptr;
    bool flipped = false;  // the texture already carries the flips
    Color c = d.color;
    if (s.shape == SpriteShape::Image) {
        // Baked without the tint, as the vertices carry the colour. A baked picture has its flips
        // in the pixels already, so they must not be applied to the texture coordinates a second
        // time.
        t = software_ ? texture(baked(s, ir.w, ir.h, d, false, false)) : nullptr;
        flipped = t != nullptr;
        if (!t) t = base(s);
    } else {
        c = {c.r * s.color.r, c.g * s.color.g, c.b * s.color.b, c.a * s.color.a};
        if (s.shape != SpriteShape::Rect) t = mask(ir.w, ir.h, s.radius);
    }
    // The filled wedge, walked along the square's edge: every 45 degrees (so the
    // corners are included) plus its two ends.
    const float startDeg = origin == 1 ? 0.0f : origin == 2 ? 90.0f : origin == 3 ? 180.0f : 270.0f;
    // Angles grow anticlockwise from the right, so a clockwise sweep is negative. Origin 2, amount
    // 0.25, clockwise: start 90, sweep -90, end 0.
    const float sweep = amount * 360.0f * (clockwise ? -1.0f : 1.0f);
    // At most the start, eight corners and octant ends of a turn, and the end.
    std::array<float, 12> angles;
    size_t count = 0;
    angles[count++] = startDeg;
    const float step = clockwise ? -45.0f : 45.0f;
    // The first multiple of 45 past the start in the direction of travel, so the start isn't
    // entered twice. In the example a is 90 and drops to 45; the loop adds 45 and stops at 0,
    // which the end supplies. The angles 90, 45, 0 make two triangles over the top right quarter.
    float a = std::floor(startDeg / 45.0f) * 45.0f;
    if (!clockwise) a += 45.0f;
    else if (a == startDeg) a -= 45.0f;
    for (; (clockwise ? a > startDeg + sweep : a < startDeg + sweep) && count + 1 < angles.size(); a += step) angles[count++] = a;
    angles[count++] = startDeg + sweep;

    const SDL_Color vc{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    auto vertex = [&](float u, float v) {
        float tu = u, tv = v;
        if (!flipped && d.flipX) tu = 1 - tu;
        if (!flipped && d.flipY) tv = 1 - tv;
        return SDL_Vertex{{ir.x + u * ir.w, ir.y + v * ir.h}, vc, {tu, tv}};
    };
    std::array<SDL_Vertex, 13> verts;
    verts[0] = vertex(0.5f, 0.5f);
    for (size_t i = 0; i < count; ++i) {
        const float rad = angles[i] * kDegToRad;
        const float dx = std::cos(rad), dy = std::sin(rad);
        // Stretches the direction until its longer part is 0.5, which puts the point on the edge
        // of the square. At 45 degrees both parts are 0.707, k is 0.707 and the offset 0.5 each
        // way: the top right corner.
        const float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        verts[i + 1] = vertex(0.5f + dx * k, 0.5f - dy * k);
    }
    std::array<int, 36> idx;
    size_t n = 0;
    for (size_t i = 1; i < count; ++i) {
        idx[n++] = 0;
        idx[n++] = static_cast<int>(i);
        idx[n++] = static_cast<int>(i + 1);
    }
    if (t) {
        applyMods(t, {1, 1, 1, 1}, false);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(renderer_, t, verts.data(), static_cast<int>(count + 1), idx.data(), static_cast<int>(n));
}

// Returns a cached image of the text, or renders it on a miss. The image borrows its texture and
// picture from the cache entry, and only this call renews the entry's age; drawText doesn't. So
// ask for it again each frame instead of holding on to it. Failed or blank text gives an empty
// image and is not cached.
TextImage Painter::text(const TextRequest& r) {
    if (r.text.empty() || fonts_->empty()) return {};
    // Alpha is left out of the key, so text that fades keeps one entry; drawText applies its own
    // alpha.
    const TextKeyView key{r.text, r.font, r.pixelSize, r.wrapWidth, static_cast<int>(r.align),
                          uint32_t{byte(r.color.r)} << 16 | uint32_t{byte(r.color.g)} << 8 | byte(r.color.b)};
    if (auto it = text_.find(key); it != text_.end()) {
        it->second.entry.lastUsed = frame_;
        return it->second.image;
    }
    SDL_Surface* s = fonts_->render(r);
    if (!s) return {};
    // Only the inked part becomes a texture: blending the empty margins of a
    // line box would cost as much as the glyphs.
    const auto* px = static_cast<const uint32_t*>(s->pixels);
    const int pitch = s->pitch / 4;
    // Starts inverted, so the first inked pixel sets all four limits, and x1 still at -1 means
    // there was no ink.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (px[static_cast<size_t>(y) * pitch + x] >> 24) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    TextImage img;
    std::unique_ptr<SpanPicture> picture;
    img.width = s->w;
    img.height = s->h;
    if (x1 >= x0) {
        img.inkX = x0, img.inkY = y0, img.inkWidth = x1 - x0 + 1, img.inkHeight = y1 - y0 + 1;
        // This surface shares the pixels of s, starting at the first inked one and keeping its
        // pitch, so s may be freed only after it. The picture outlives both and therefore gets a
        // duplicate.
        SDL_Surface* ink = SDL_CreateRGBSurfaceWithFormatFrom(
            static_cast<uint32_t*>(s->pixels) + static_cast<size_t>(y0) * pitch + x0, img.inkWidth, img.inkHeight, 32,
            s->pitch, SDL_PIXELFORMAT_ARGB8888);
        if (ink) {
            img.texture = SDL_CreateTextureFromSurface(renderer_, ink);
            if (direct_ && img.texture)
                if (SDL_Surface* own = SDL_DuplicateSurface(ink)) picture = std::make_unique<SpanPicture>(own);
            SDL_FreeSurface(ink);
        }
    }
    SDL_FreeSurface(s);
    if (!img.texture) return {};
    SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_BLEND);
    img.picture = picture.get();
    // Counted twice when a picture is kept beside the texture.
    const size_t bytes = static_cast<size_t>(img.inkWidth) * img.inkHeight * 4 * (picture ? 2 : 1);
    // The lookup key only points into the request, whose text may be gone after the call, so the
    // stored key owns copies.
    text_[TextKey{std::string(key.text), std::string(key.font), key.pixelSize, key.wrapWidth, key.align, key.rgb}] = {
        {img.texture, frame_, bytes, std::move(picture)}, img};
    return img;
}

// x and y are the corner of the whole text box; the ink offset moves the smaller texture to its
// place within it. Positions round to whole pixels, so glyphs are copied without resampling.
void Painter::drawText(const TextImage& t, float x, float y, float alpha) {
    if (!t.texture || alpha <= 0) return;
    const SDL_Rect dst{static_cast<int>(std::lround(x)) + t.inkX, static_cast<int>(std::lround(y)) + t.inkY, t.inkWidth,
                       t.inkHeight};
    if (!visible({static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.x + dst.w),
                  static_cast<float>(dst.y + dst.h)})) {
        ++stats_.culled;
        return;
    }
    ++stats_.drawn;
    // The direct copy knows no extra alpha, so only fully opaque text takes it. Fading text goes
    // through the texture, whose alpha has to be set each time because it stays from the last
    // draw.
    if (t.picture && byte(alpha) == 255) {
        drawDirect(*t.picture, dst.x, dst.y);
        return;
    }
    SDL_SetTextureAlphaMod(t.texture, byte(alpha));
    SDL_RenderCopy(renderer_, t.texture, nullptr, &dst);
}

}  // namespace eng
