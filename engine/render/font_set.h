#pragma once
// The game's fonts (content/fonts/fonts.json: faces with system paths and a
// fallback order) and text rasterising with a per-glyph fallback, so a line
// mixing Latin and Chinese ("通过 12/20 关卡") takes each glyph from the first
// face that has it.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/text_style.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace eng {

struct TextRequest {
    std::string_view text;
    /// Em size in pixels.
    int pixelSize = 32;
    Color color{};
    TextAlign align = TextAlign::Center;
    /// Wrap at spaces (and between Chinese characters) past this many pixels; 0: only at '\n'.
    int wrapWidth = 0;
    /// Face to try first; empty: the fallback order as given.
    std::string_view font;
};

class FontSet {
public:
    /// Reads `fontsJson`; faces whose files are missing are logged and left out.
    explicit FontSet(const std::filesystem::path& fontsJson);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    /// The text as an ARGB8888 surface (caller frees), lines aligned; null when
    /// there is nothing to draw or no face could be opened.
    SDL_Surface* render(const TextRequest& request);
    /// Width and height in pixels of what render would produce.
    Vec2 measure(const TextRequest& request);
    /// Index (into faceNames) of the face that draws `codepoint`; -1 when none does.
    int faceFor(char32_t codepoint, std::string_view primary = {});
    const std::vector<std::string>& faceNames() const { return names_; }
    bool empty() const { return faces_.empty(); }

private:
    struct Face {
        std::string name;
        std::string path;
        int index = 0;
    };
    struct Run {
        int face;
        std::string utf8;
        int width = 0;
    };
    struct Line {
        std::vector<Run> runs;
        int width = 0;
    };
    struct Layout {
        std::vector<Line> lines;
        int width = 0, height = 0, ascent = 0, lineHeight = 0;
    };
    TTF_Font* font(int face, int px);
    int order(std::string_view primary, int i) const;
    Layout layout(const TextRequest& r);

    std::vector<Face> faces_;
    std::vector<std::string> names_;
    std::map<std::pair<int, int>, TTF_Font*> open_;
    // SDL_ttf is loaded and started by the first face opened.
    enum class Ttf { Unloaded, Ready, Failed } ttf_ = Ttf::Unloaded;
};

/// Decodes UTF-8 (invalid bytes become U+FFFD).
std::u32string decodeUtf8(std::string_view s);
void appendUtf8(std::string& out, char32_t c);

}  // namespace eng
