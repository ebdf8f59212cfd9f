/*
 * Turns text into measured lines and into pixel surfaces, choosing for each character a face that
 * has its glyph. The constructor fixes the list of faces and their fallback order; fonts are
 * opened on demand and cached by face index and pixel size. layout() does the real work: it
 * decodes the text, groups it into unbreakable pieces, wraps them and merges them into runs. Both
 * measure() and render() go through it, so a measured size matches the surface drawn. When the
 * font library or a font cannot be loaded, a null font travels through these steps and the text it
 * would draw is left out.
 */
#include "engine/render/font_set.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <nlohmann/json.hpp>

#include "engine/core/json_read.h"
#include "engine/core/log.h"

namespace eng {

namespace {

// SDL_ttf and the shaping library it links are loaded when the first text is
// laid out: a run that draws no text (headless, a level's first frame) never
// maps them.
struct TtfApi {
    // decltype only reads the declared type, so naming the functions here takes their signatures
    // from the header without making the program link to the library.
    decltype(&TTF_Init) init;
    decltype(&TTF_WasInit) wasInit;
    decltype(&TTF_Quit) quit;
    decltype(&TTF_OpenFontIndex) openFontIndex;
    decltype(&TTF_CloseFont) closeFont;
    decltype(&TTF_SetFontHinting) setFontHinting;
    decltype(&TTF_GlyphIsProvided32) glyphIsProvided32;
    decltype(&TTF_SizeUTF8) sizeUtf8;
    decltype(&TTF_FontAscent) fontAscent;
    decltype(&TTF_FontDescent) fontDescent;
    decltype(&TTF_FontLineSkip) fontLineSkip;
    decltype(&TTF_RenderUTF8_Blended) renderUtf8Blended;
};

template <class F>
bool bind(void* lib, const char* name, F& fn) {
    fn = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
    return fn != nullptr;
}

// Null (after a log line) when the library is not there.
const TtfApi* ttfApi() {
    // A static initialiser runs once, so a failed load is remembered as null and is neither
    // retried nor logged again.
    static const TtfApi* api = []() -> const TtfApi* {
        void* lib = nullptr;
        // The first name that loads wins, and an empty name is passed over. The library stays
        // loaded, since the pointers bound below point into it.
        for (const char* name : {"libSDL2_ttf-2.0.so.0", TRAPLINE_TTF_LIBRARY, "libSDL2_ttf-2.0.0.dylib", "SDL2_ttf.dll"})
            if (*name && (lib = SDL_LoadObject(name))) break;
        if (!lib) {
            log::error(std::string("cannot load the font renderer (") + SDL_GetError() + "): no text is drawn");
            return nullptr;
        }
        static TtfApi a;
        // The chain stops at the first function that is absent, so the error logged below is about
        // that one.
        const bool all = bind(lib, "TTF_Init", a.init) && bind(lib, "TTF_WasInit", a.wasInit) &&
                         bind(lib, "TTF_Quit", a.quit) && bind(lib, "TTF_OpenFontIndex", a.openFontIndex) &&
                         bind(lib, "TTF_CloseFont", a.closeFont) && bind(lib, "TTF_SetFontHinting", a.setFontHinting) &&
                         bind(lib, "TTF_GlyphIsProvided32", a.glyphIsProvided32) && bind(lib, "TTF_SizeUTF8", a.sizeUtf8) &&
                         bind(lib, "TTF_FontAscent", a.fontAscent) && bind(lib, "TTF_FontDescent", a.fontDescent) &&
                         bind(lib, "TTF_FontLineSkip", a.fontLineSkip) &&
                         bind(lib, "TTF_RenderUTF8_Blended", a.renderUtf8Blended);
        if (!all) {
            log::error(std::string("the font renderer lacks a function (") + SDL_GetError() + "): no text is drawn");
            return nullptr;
        }
        return &a;
    }();
    return api;
}

// Dereferences without a check: call it only once ttfApi() has returned a table, which a non-null
// font or the Ready state implies.
const TtfApi& ttf() { return *ttfApi(); }

bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }
// Chinese, Japanese and Korean text breaks between any two characters.
bool breaksAnywhere(char32_t c) { return c >= 0x2E80 && c < 0xFFEF; }

}  // namespace

// Malformed input does not fail: each bad byte becomes U+FFFD and decoding resumes at the next
// byte.
std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // n is how many continuation bytes the lead byte calls for, or -1 when it cannot start a
        // sequence. 0xE4 shifted right by 4 is 14, so two more bytes follow.
        int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (n < 0 || (n > 0 && i + static_cast<size_t>(n) >= s.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte; the loop adds six bits per continuation byte.
        // E4 B8 AD goes 0x4, 0x138, 0x4E2D.
        char32_t c = n == 0 ? b : n == 1 ? (b & 0x1F) : n == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb >> 6) != 2) {
                ok = false;
                break;
            }
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips only the lead byte, because the byte that broke the sequence may start a
            // character itself: C3 41 gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(n) + 1;
    }
    return out;
}

// The reverse of decodeUtf8, with the length chosen by the size of the code point: 0x4E2D is below
// 0x10000 and becomes E4 B8 AD. The value is not range checked.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// A list that is absent or cannot be read leaves faces_ empty, and layout() then returns an empty
// result. The order built here must not change later, because cached fonts and runs refer to faces
// by index.
FontSet::FontSet(const std::filesystem::path& fontsJson) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fontsJson, ec)) {
        log::warning("no font list at " + fontsJson.string() + "; text is not drawn");
        return;
    }
    nlohmann::json doc;
    try {
        doc = readJsonFile(fontsJson);  // its message names the file
    } catch (const std::exception& e) {
        log::error(e.what());
        return;
    }
    std::vector<Face> all;
    for (const auto& f : doc.value("fonts", nlohmann::json::array())) {
        Face face{f.value("name", ""), f.value("path", ""), f.value("face_index", 0)};
        if (!std::filesystem::exists(face.path)) {
            log::warning("font '" + face.name + "' is missing at " + face.path + " (install " +
                         f.value("debian_package", std::string("its package")) + ")");
            continue;
        }
        all.push_back(std::move(face));
    }
    // The fallback order first, then any face it does not name.
    for (const auto& n : doc.value("fallback_order", nlohmann::json::array())) {
        for (auto& f : all)
            if (n.is_string() && f.name == n.get<std::string>() && !f.path.empty()) {
                faces_.push_back(f);
                // An empty path marks the face as placed, so a name repeated in the fallback order
                // adds nothing and the last loop skips it. Faces A, B, C with the order C, A end
                // up as C, A, B.
                f.path.clear();
            }
    }
    for (auto& f : all)
        if (!f.path.empty()) faces_.push_back(f);
    for (auto& f : faces_) names_.push_back(f.name);
}

FontSet::~FontSet() {
    // Fonts must be closed before the library shuts down. Null entries are opens that failed and
    // have nothing to close.
    for (auto& [key, f] : open_)
        if (f) ttf().closeFont(f);
    if (ttf_ == Ttf::Ready) ttf().quit();  // reference counted by SDL_ttf
}

// Returns the cached font for this face and size, opening it on first use. Null means no text can
// be drawn with it, and callers must check. The cache owns the font, so callers must not close it.
TTF_Font* FontSet::font(int face, int px) {
    auto key = std::make_pair(face, px);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    if (ttf_ == Ttf::Unloaded) {
        ttf_ = Ttf::Failed;  // said once; no text is drawn
        if (ttfApi()) {
            if (!ttf().wasInit() && ttf().init() != 0)
                log::error(std::string("cannot start the font renderer: ") + SDL_GetError());
            else
                ttf_ = Ttf::Ready;
        }
    }
    if (ttf_ != Ttf::Ready) return nullptr;
    const Face& f = faces_[static_cast<size_t>(face)];
    TTF_Font* font = ttf().openFontIndex(f.path.c_str(), px, f.index);
    if (!font) log::error("cannot open font " + f.path + ": " + SDL_GetError());
    else ttf().setFontHinting(font, TTF_HINTING_LIGHT);
    // A failed open is stored as null too, so it is tried and logged once for each face and size
    // instead of on every character.
    open_[key] = font;
    return font;
}

// Maps the i-th attempt to a face index. With four faces and the primary at index 2, attempts 0,
// 1, 2, 3 give 2, 0, 1, 3. An empty or unknown primary leaves the fallback order as it is.
int FontSet::order(std::string_view primary, int i) const {
    // The primary face first, then the others in fallback order.
    if (primary.empty()) return i;
    int p = -1;
    for (size_t k = 0; k < faces_.size(); ++k)
        if (faces_[k].name == primary) p = static_cast<int>(k);
    if (p < 0) return i;
    if (i == 0) return p;
    return i <= p ? i - 1 : i;
}

int FontSet::faceFor(char32_t cp, std::string_view primary) {
    const int n = static_cast<int>(faces_.size());
    for (int i = 0; i < n; ++i) {
        const int f = order(primary, i);
        // Which glyphs a face has does not depend on the size, so one small size answers for all
        // of them and keeps the cache short.
        TTF_Font* font = this->font(f, 16);
        if (font && ttf().glyphIsProvided32(font, static_cast<Uint32>(cp))) return f;
    }
    return -1;
}

// Widths and heights are in pixels. An empty request, a size of zero or less, or an empty face
// list gives a layout of zero size, and past this check the primary index is valid.
FontSet::Layout FontSet::layout(const TextRequest& r) {
    Layout out;
    if (faces_.empty() || r.text.empty() || r.pixelSize <= 0) return out;
    // render() applies the same cap when it fetches fonts; the two must agree, or glyphs would be
    // drawn at a size other than the one measured.
    const int px = std::min(r.pixelSize, 1024);
    const int primary = order(r.font, 0);
    const std::u32string text = decodeUtf8(r.text);

    auto measure = [&](int face, const std::string& s) {
        int w = 0, h = 0;
        if (TTF_Font* f = font(face, px); f && !s.empty()) ttf().sizeUtf8(f, s.c_str(), &w, &h);
        return w;
    };
    // Pieces that do not break: a word, a single space, or one Chinese character.
    struct Piece {
        std::vector<Run> runs;
        int width = 0;
        bool space = false;
    };
    std::vector<bool> facesUsed(faces_.size(), false);
    std::vector<std::vector<Piece>> paragraphs(1);
    int lastFace = primary;
    Piece piece;
    // Measures the piece being built and moves it to the current paragraph. With nothing collected
    // it does nothing, so it can be called at every possible boundary.
    auto endPiece = [&] {
        if (piece.runs.empty()) return;
        for (auto& run : piece.runs) {
            run.width = measure(run.face, run.utf8);
            piece.width += run.width;
        }
        paragraphs.back().push_back(std::move(piece));
        piece = Piece{};
    };
    for (char32_t c : text) {
        if (c == U'\n') {
            endPiece();
            // Each newline opens a paragraph even when nothing follows, so "a\n\nb" keeps its
            // blank line.
            paragraphs.emplace_back();
            continue;
        }
        if (c == U'\r') continue;
        // A space stays with the face before it, so it does not split a run that could otherwise
        // be merged and kerned as one.
        int face = isSpace(c) ? lastFace : faceFor(c, r.font);
        if (face < 0) face = primary;  // the primary face's missing-glyph box
        lastFace = face;
        facesUsed[static_cast<size_t>(face)] = true;
        const bool space = isSpace(c);
        // A space is a piece of its own, and the character after it starts another. A word, a
        // space and two Chinese characters make four pieces.
        if (space || breaksAnywhere(c) || piece.space) endPiece();
        piece.space = space;
        // A word may mix faces: a change of face starts a new run but not a new piece, so the word
        // still does not break there.
        if (piece.runs.empty() || piece.runs.back().face != face) piece.runs.push_back({face, {}, 0});
        appendUtf8(piece.runs.back().utf8, c);
        if (breaksAnywhere(c)) endPiece();
    }
    endPiece();

    int ascent = 0, descent = 0, skip = 0;
    for (size_t f = 0; f < faces_.size(); ++f) {
        // The primary face counts even when no character used it, so blank text still has a line
        // height.
        if (!facesUsed[f] && static_cast<int>(f) != primary) continue;
        if (TTF_Font* font = this->font(static_cast<int>(f), px)) {
            ascent = std::max(ascent, ttf().fontAscent(font));
            // SDL_ttf reports the descent as a negative number below the baseline, hence the sign
            // change.
            descent = std::max(descent, -ttf().fontDescent(font));
            if (static_cast<int>(f) == primary) skip = ttf().fontLineSkip(font);
        }
    }
    out.ascent = ascent;
    // A fallback face can be taller than the primary one; taking the larger value keeps
    // neighbouring lines from overlapping.
    out.lineHeight = std::max(skip, ascent + descent);

    for (auto& para : paragraphs) {
        std::vector<Line> lines(1);
        for (auto& p : para) {
            Line& line = lines.back();
            // With a wrap width of 100, a line of 90 and a word of 20 break here. A piece wider
            // than the limit still goes on an empty line and sticks out, as it cannot be split. A
            // space never causes a break; it may hang over the edge until the next word trims it.
            if (r.wrapWidth > 0 && !line.runs.empty() && line.width + p.width > r.wrapWidth && !p.space) {
                // Trailing spaces do not count at a break.
                while (!line.runs.empty() && line.runs.back().utf8 == " ") {
                    line.width -= line.runs.back().width;
                    line.runs.pop_back();
                }
                lines.emplace_back();
            }
            // Taken afresh because emplace_back may have moved the lines, which would leave the
            // earlier reference dangling.
            Line& target = lines.back();
            if (p.space && target.runs.empty() && lines.size() > 1) continue;  // no leading space after a break
            for (auto& run : p.runs) {
                target.runs.push_back(run);
                target.width += run.width;
            }
        }
        // Merge neighbouring runs of one face so kerning applies across pieces.
        for (auto& line : lines) {
            std::vector<Run> merged;
            for (auto& run : line.runs) {
                if (!merged.empty() && merged.back().face == run.face) merged.back().utf8 += run.utf8;
                else merged.push_back(run);
            }
            // Widths are measured again after merging, since kerning across the joins can change
            // them; the result may differ a little from the sum used for wrapping.
            line.width = 0;
            for (auto& run : merged) {
                run.width = measure(run.face, run.utf8);
                line.width += run.width;
            }
            line.runs = std::move(merged);
            out.width = std::max(out.width, line.width);
            out.lines.push_back(std::move(line));
        }
    }
    // The last line adds only ascent and descent, not a full line step: three lines with height
    // 24, ascent 16 and descent 5 make 69. Every paragraph yields at least one line, so the count
    // never drops below zero.
    out.height = out.lineHeight * static_cast<int>(out.lines.size() - 1) + ascent + descent;
    return out;
}

Vec2 FontSet::measure(const TextRequest& r) {
    Layout l = layout(r);
    return {static_cast<float>(l.width), static_cast<float>(l.height)};
}

// Returns a new surface the size of the layout, which the caller must free. It is null when the
// layout is empty, the surface cannot be created, or no run produced glyphs, as with text made
// only of spaces.
SDL_Surface* FontSet::render(const TextRequest& r) {
    Layout l = layout(r);
    if (l.width <= 0 || l.height <= 0) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, l.width, l.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // Clamping comes first so that a component outside 0 to 1 cannot wrap around in eight bits;
    // 0.5 becomes 128.
    const auto rgb = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    // Transparent pixels carry the text colour, so filtering at glyph edges stays clean.
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, rgb(r.color.r), rgb(r.color.g), rgb(r.color.b), 0));
    const SDL_Color fg{rgb(r.color.r), rgb(r.color.g), rgb(r.color.b), 255};
    bool drewAny = false;
    int y = 0;
    for (const auto& line : l.lines) {
        // Lines are placed within the widest line, not the wrap width: a line of 150 in a layout
        // of 200 starts at 50 when right aligned and at 25 when centred.
        int x = r.align == TextAlign::Left ? 0 : r.align == TextAlign::Right ? l.width - line.width : (l.width - line.width) / 2;
        for (const auto& run : line.runs) {
            TTF_Font* f = font(run.face, std::min(r.pixelSize, 1024));
            // Blank runs and runs without a font draw nothing but still advance x, which keeps
            // later runs where the layout put them.
            if (!f || run.utf8.find_first_not_of(" \t") == std::string::npos) {
                x += run.width;
                continue;
            }
            SDL_Surface* glyphs = ttf().renderUtf8Blended(f, run.utf8.c_str(), fg);
            if (glyphs) {
                // Puts all faces on one baseline: with a line ascent of 20, a face whose ascent is
                // 16 is drawn 4 pixels lower.
                SDL_Rect at{x, y + l.ascent - ttf().fontAscent(f), glyphs->w, glyphs->h};
                // Runs sit side by side: copy their pixels rather than blend them over the clear colour.
                SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
                SDL_BlitSurface(glyphs, nullptr, out, &at);
                SDL_FreeSurface(glyphs);
                drewAny = true;
            }
            x += run.width;
        }
        y += l.lineHeight;
    }
    // Nothing visible was drawn, so the surface is released here and the caller gets the same null
    // as for empty text.
    if (!drewAny) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

}  // namespace eng
