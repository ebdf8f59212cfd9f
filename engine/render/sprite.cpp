/*
 * Makes sprites from manifest entries, from surfaces and from plain shapes. A sprite from a file
 * starts with only its size and path; the first request for its pixels, opacity or uniform colour
 * decodes the PNG, once, and fills in all three together. Each world's loader keeps an index of
 * names into the shared catalogue document and falls back to the built-in shapes. Errors while
 * loading are thrown, but errors while decoding are logged and leave the sprite without pixels.
 */
#include "engine/render/sprite.h"

#include <SDL.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <fstream>
#include <map>
#include <stdexcept>

#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/png_file.h"

namespace eng {

namespace {

// Atomic, so sprites made on different threads still get different ids.
std::atomic<uint64_t> g_nextId{1};

using SurfacePtr = std::shared_ptr<SDL_Surface>;

SurfacePtr own(SDL_Surface* s) { return SurfacePtr(s, [](SDL_Surface* p) { SDL_FreeSurface(p); }); }

// Gives fully transparent pixels the colour of an opaque neighbour, so that
// linear filtering at a sprite's edge does not pull in black.
void bleedEdges(SDL_Surface* s) {
    const int w = s->w, h = s->h;
    auto* px = static_cast<uint32_t*>(s->pixels);
    // The row step in pixels, which can be more than the width because SDL may pad rows.
    const int pitch = s->pitch / 4;
    std::vector<uint32_t> copy(px, px + static_cast<size_t>(pitch) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t p = copy[static_cast<size_t>(y) * pitch + x];
            if ((p >> 24) != 0) continue;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const uint32_t n = copy[static_cast<size_t>(ny) * pitch + nx];
                    if ((n >> 24) != 0) {
                        // Takes the colour of the first neighbour, from the top left, that is not
                        // fully clear, and keeps alpha at 0: 0xFF3366CC becomes 0x003366CC. The
                        // pixel stays invisible, and only the one-pixel rim around visible parts
                        // changes.
                        px[static_cast<size_t>(y) * pitch + x] = n & 0x00FFFFFFu;
                        dy = dx = 2;  // done with this pixel
                    }
                }
            }
        }
    }
}

bool allOpaque(SDL_Surface* s) {
    const auto* px = static_cast<const uint32_t*>(s->pixels);
    const int pitch = s->pitch / 4;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if ((px[static_cast<size_t>(y) * pitch + x] >> 24) != 0xFF) return false;
    return true;
}

// Reads the first pixel without a check, so the surface must not be empty.
bool allAlike(SDL_Surface* s, uint32_t& first) {
    const auto* px = static_cast<const uint32_t*>(s->pixels);
    const int pitch = s->pitch / 4;
    first = px[0];
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (px[static_cast<size_t>(y) * pitch + x] != first) return false;
    return true;
}

}  // namespace

// The one way the functions of this file reach a Sprite's private pixel state. set() takes a const
// Sprite because the lazy decode runs inside const getters.
struct SpritePixels {
    static void set(const Sprite& s, SDL_Surface* argb) {
        // Copying from this surface then carries its alpha over unchanged instead of blending.
        SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE);
        // Comes before the tests below, so that they describe the pixels as they are finally kept.
        bleedEdges(argb);
        s.opaque_ = allOpaque(argb);
        uint32_t first = 0;
        s.uniform_ = allAlike(argb, first);
        // Stored even when the pixels differ; uniformColor() hands it out only if uniform_ is set.
        // 0xFF8000FF gives red 128/255, green 0, blue 1 and alpha 1.
        s.uniformColor_ = {((first >> 16) & 0xFF) / 255.0f, ((first >> 8) & 0xFF) / 255.0f, (first & 0xFF) / 255.0f,
                           (first >> 24) / 255.0f};
        // Ownership passes to the sprite here; callers must not free the surface afterwards.
        s.pixels_ = own(argb);
    }
    static void setOpaque(Sprite& s, bool opaque) { s.opaque_ = opaque; }
    static void setFile(Sprite& s, std::filesystem::path file) { s.file_ = std::move(file); }
};

namespace {

// Works on a converted copy: `raw` stays the caller's to free, and the sprite owns the copy.
std::shared_ptr<Sprite> fromSurface(std::string name, SDL_Surface* raw, float ppu, Vec2 pivot) {
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!conv) throw std::runtime_error("sprite '" + name + "': cannot convert its pixels: " + SDL_GetError());
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->shape = SpriteShape::Image;
    s->width = conv->w;
    s->height = conv->h;
    // Zero or a negative value falls back to 64, so a division by ppu is never one by zero.
    s->ppu = ppu > 0 ? ppu : 64;
    s->pivot = pivot;
    SpritePixels::set(*s, conv);
    s->id = g_nextId++;
    return s;
}

// A PNG known by the size the catalogue gives (else by its header); the file
// is read at the first draw, and one whose size is not that one is not drawn.
std::shared_ptr<Sprite> fromFile(std::string name, const std::filesystem::path& file, float ppu, Vec2 pivot, int w = 0,
                                 int h = 0) {
    std::string problem;
    // If either side is missing, both come from the header, and a bad file fails right here. With
    // both given the file is not opened, so a missing one shows up only at the first draw.
    if ((w <= 0 || h <= 0) && !readPngSize(file, w, h, problem)) throw std::runtime_error(problem);
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->shape = SpriteShape::Image;
    s->width = w;
    s->height = h;
    s->ppu = ppu > 0 ? ppu : 64;
    s->pivot = pivot;
    SpritePixels::setFile(*s, file);
    s->id = g_nextId++;
    return s;
}

// Reading a colour field calls for a LoadContext, but a colour refers to nothing, so each lookup
// is an error.
class NoRefs final : public LoadContext {
public:
    GameObject* resolveObject(const std::string&) override { throw FieldError("no objects here"); }
    std::shared_ptr<Prefab> resolveTemplate(const std::string&) override { throw FieldError("no templates here"); }
    std::shared_ptr<const void> resolveAsset(const std::string&, const std::string&) override {
        throw FieldError("no assets here");
    }
};

// Only a missing key gives the fallback. A key with the wrong form throws, so a mistake in the
// manifest does not pass for the default.
Vec2 readVec2(const nlohmann::json& e, const char* key, Vec2 fallback) {
    if (!e.contains(key)) return fallback;
    const auto& v = e[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw std::runtime_error(std::string("\"") + key + "\" needs [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

std::shared_ptr<Sprite> fromManifest(const nlohmann::json& e, const std::filesystem::path& dir) {
    const std::string name = e.value("name", "");
    const float ppu = e.value("ppu", 64.0f);
    const Vec2 pivot = readVec2(e, "pivot", {0.5f, 0.5f});
    std::shared_ptr<Sprite> s;
    // A shape takes precedence: if an entry has both keys, its "file" is not looked at.
    if (e.contains("shape")) {
        SpriteShape shape{};
        // Image is refused although it is a value of the enum, because such a sprite needs pixels
        // and this branch has none to give it.
        if (!e["shape"].is_string() || !enumFromName(e["shape"].get<std::string>(), shape) || shape == SpriteShape::Image)
            throw std::runtime_error("\"shape\" must be \"rect\", \"roundRect\" or \"circle\"");
        Color c{};
        if (e.contains("color")) {
            NoRefs none;
            FieldTraits<Color>::load(c, e["color"], none);
        }
        s = makeShapeSprite(name, shape, c, readVec2(e, "size", {1, 1}), e.value("radius", 0.25f));
        // Replaces the scale makeShapeSprite chose, so the pixel size has to be worked out again:
        // a size of [2, 0.5] at 64 a unit becomes 128 by 32.
        s->ppu = ppu;
        s->width = static_cast<int>(std::lround(readVec2(e, "size", {1, 1}).x * ppu));
        s->height = static_cast<int>(std::lround(readVec2(e, "size", {1, 1}).y * ppu));
        s->pivot = pivot;
        return s;
    }
    const std::string file = e.value("file", "");
    if (file.empty()) throw std::runtime_error("needs \"file\" or \"shape\"");
    // The art tool writes each picture's size beside it: a level's start opens no picture it does not draw.
    int w = 0, h = 0;
    // One of the two keys makes the other compulsory: a missing one is read as JSON null and fails
    // the whole-number test.
    if (e.contains("width") || e.contains("height")) {
        const auto side = [&](const char* key) {
            const auto& v = e.contains(key) ? e[key] : nlohmann::json();
            // Read as 64 bits and checked against the range before narrowing, so a huge number is
            // rejected and not wrapped into a valid one.
            if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<int64_t>() > kMaxPictureSide)
                throw std::runtime_error(std::string("\"") + key + "\" must be a whole number of pixels from 1 to " +
                                         std::to_string(kMaxPictureSide));
            return static_cast<int>(v.get<int64_t>());
        };
        w = side("width");
        h = side("height");
    }
    s = fromFile(name, dir / file, ppu, pivot, w, h);
    if (e.contains("slice")) {
        const auto& b = e["slice"];
        if (!b.is_array() || b.size() != 4) throw std::runtime_error("\"slice\" needs [left, top, right, bottom]");
        for (size_t i = 0; i < 4; ++i) s->slice[i] = b[i].get<int>();
    }
    return s;
}

// The manifest of one content folder, read on first use.
struct Manifest {
    std::filesystem::path dir;
    bool read = false;
    std::shared_ptr<const nlohmann::json> doc;
    // The values point into `doc`, so they are good only while that same document is held.
    std::map<std::string, const nlohmann::json*, std::less<>> entries;

    void load(Assets& assets) {
        read = true;
        // `dir` is the sprites folder, while the catalogue is asked for by the content folder
        // above it.
        doc = spriteCatalogue(assets, dir.parent_path());
        // Entries without a text name are passed over, and of two with the same name the later one
        // counts.
        for (const auto& e : (*doc)["sprites"])
            if (e.is_object() && e.contains("name") && e["name"].is_string()) entries[e["name"].get<std::string>()] = &e;
    }
};

}  // namespace

std::shared_ptr<Sprite> makeShapeSprite(std::string name, SpriteShape shape, Color color, Vec2 size, float radius) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->shape = shape;
    s->ppu = 1;
    s->width = static_cast<int>(std::lround(size.x));
    s->height = static_cast<int>(std::lround(size.y));
    // Whole sizes keep one pixel a unit, so 2 by 3 stays 2x3. A size of 1.5 by 0.25 would be
    // rounded out of shape and becomes 150x25 at 100 a unit.
    if (size.x != std::round(size.x) || size.y != std::round(size.y) || s->width == 0 || s->height == 0) {
        // Keep the natural size exact for fractional sizes: 100 texture pixels a unit.
        s->ppu = 100;
        s->width = static_cast<int>(std::lround(size.x * 100));
        s->height = static_cast<int>(std::lround(size.y * 100));
    }
    s->color = color;
    // A circle ignores the radius it is given; other shapes have theirs held between 0 and 0.5.
    s->radius = shape == SpriteShape::Circle ? 0.5f : std::clamp(radius, 0.0f, 0.5f);
    // Only a rectangle fills its whole box. The other shapes leave their corners clear, however
    // solid the colour.
    SpritePixels::setOpaque(*s, color.a >= 1.0f && shape == SpriteShape::Rect);
    s->id = g_nextId++;
    return s;
}

// Threads that ask at the same time wait for a single decode. decode() returns normally even when
// it fails, so a bad file is not tried again and the result stays null.
SDL_Surface* Sprite::pixels() const {
    if (!file_.empty()) std::call_once(decoded_, [this] { decode(); });
    return pixels_.get();
}

// The flag means nothing for a file sprite until it is decoded, so the first call may read from
// disk.
bool Sprite::opaque() const {
    pixels();
    return opaque_;
}

// The pointer leads into the sprite and is good only as long as the sprite lives.
const Color* Sprite::uniformColor() const {
    pixels();
    return uniform_ ? &uniformColor_ : nullptr;
}

void Sprite::decode() const {
    std::string problem;
    SDL_Surface* argb = readPng(file_, problem);
    if (!argb) {
        log::error("sprite '" + name + "': " + problem);
        return;
    }
    // The size was fixed at load, from the manifest or the header, and may already be in use
    // elsewhere, so a picture that disagrees is dropped.
    if (argb->w != width || argb->h != height) {
        log::error("sprite '" + name + "': " + file_.string() + " changed size since it was loaded");
        SDL_FreeSurface(argb);
        return;
    }
    SpritePixels::set(*this, argb);
}

std::shared_ptr<Sprite> makeImageSprite(std::string name, SDL_Surface* surface, float ppu, Vec2 pivot) {
    return fromSurface(std::move(name), surface, ppu, pivot);
}

// The loader is registered by the first call on these assets. A missing file only warns and gives
// an empty list, whereas a malformed one throws.
std::shared_ptr<const nlohmann::json> spriteCatalogue(Assets& assets, const std::filesystem::path& contentDir) {
    if (!assets.hasLoader("sprite catalogue"))
        assets.registerLoader("sprite catalogue", [](const std::string& folder) -> std::shared_ptr<const void> {
            const auto path = std::filesystem::path(folder) / "sprites" / "sprites.json";
            std::error_code ec;
            if (!std::filesystem::exists(path, ec)) {
                log::warning("no sprite manifest at " + path.string() + "; only the built-in shapes are available");
                return std::make_shared<const nlohmann::json>(nlohmann::json{{"sprites", nlohmann::json::array()}});
            }
            auto doc = std::make_shared<nlohmann::json>(readJsonFile(path));
            // Checked here so that users of the document can go straight to "sprites" and loop
            // over it.
            if (!doc->is_object() || !doc->contains("sprites") || !(*doc)["sprites"].is_array())
                throw std::runtime_error(path.string() + ": needs \"sprites\": [...]");
            return doc;
        });
    return std::static_pointer_cast<const nlohmann::json>(assets.get("sprite catalogue", contentDir.string()));
}

void registerSpriteAssets(World& world) {
    auto manifest = std::make_shared<Manifest>();
    // The loader keeps this bare pointer and follows it on each load, so it must not be called
    // once the world is gone.
    World* w = &world;
    world.assets().registerLoader(AssetKind<Sprite>::name, [w, manifest](const std::string& name) -> std::shared_ptr<const void> {
        const auto dir = w->assets().contentDir / "sprites";
        // The index is reused until the content folder changes. The entries are cleared before the
        // new document replaces the one they point into.
        if (!manifest->read || manifest->dir != dir) {
            manifest->entries.clear();
            manifest->dir = dir;
            manifest->load(w->assets());
        }
        // The manifest is asked first, so an entry named "rect" replaces the built-in shape of
        // that name.
        if (auto it = manifest->entries.find(name); it != manifest->entries.end()) {
            try {
                return fromManifest(*it->second, dir);
            } catch (const std::exception& e) {
                // The messages from fromManifest mostly name a key or a file, so the sprite's name
                // is added here.
                throw std::runtime_error("sprite '" + name + "': " + e.what());
            }
        }
        if (name == "rect") return makeShapeSprite(name, SpriteShape::Rect, Color{});
        if (name == "roundRect") return makeShapeSprite(name, SpriteShape::RoundRect, Color{});
        if (name == "circle") return makeShapeSprite(name, SpriteShape::Circle, Color{});
        throw std::runtime_error("no sprite named '" + name + "' in " + (dir / "sprites.json").string());
    });
}

}  // namespace eng
