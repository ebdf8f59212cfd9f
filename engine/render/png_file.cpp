/*
 * Moves pictures between PNG files and SDL surfaces through libpng's simplified png_image
 * interface, and reads a picture's size by hand from the first 24 bytes. The functions share no
 * state; each returns false or null on failure and puts the reason in `problem`. Both readers
 * refuse a side of zero or above kMaxPictureSide before they hand out a size or reserve pixels.
 * The surface from readPng belongs to the caller, while writePng frees only its own converted
 * copy.
 */
#include "engine/render/png_file.h"

#include <SDL.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace eng {

namespace {

// PNG stores integers with the most significant byte first: the bytes 00 00 02 80 give 640.
// Widening before the shift keeps a high first byte out of an int's sign bit.
uint32_t be32(const unsigned char* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }

// The byte order of an ARGB8888 pixel in memory.
constexpr png_uint_32 kArgbInMemory = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

// Releases libpng's read state on every way out of readPng, including the returns between begin
// and finish, when the file is still open.
struct ImageGuard {
    png_image* image;
    ~ImageGuard() { png_image_free(image); }
};

}  // namespace

bool readPngSize(const std::filesystem::path& file, int& width, int& height, std::string& problem) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(file.string().c_str(), "rb"), &std::fclose);
    if (!f) {
        problem = "cannot open " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    // Signature, then the IHDR chunk: length, type, width, height.
    unsigned char head[24];
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A file shorter than 24 bytes fails like one with a wrong signature. The chunk type sits at
    // offset 12, after 8 bytes of signature and 4 of length.
    if (std::fread(head, 1, sizeof head, f.get()) != sizeof head || std::memcmp(head, kSignature, 8) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0) {
        problem = file.string() + " is not a PNG file";
        return false;
    }
    const uint32_t w = be32(head + 16), h = be32(head + 20);
    if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
        problem = file.string() + ": a PNG of " + std::to_string(w) + "x" + std::to_string(h) + " pixels";
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

SDL_Surface* readPng(const std::filesystem::path& file, std::string& problem) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ImageGuard guard{&image};
    if (!png_image_begin_read_from_file(&image, file.string().c_str())) {
        problem = "cannot read " + file.string() + ": " + image.message;
        return nullptr;
    }
    // Checked before the surface is made: the limit caps it at 16384 x 16384 x 4 bytes, which is 1
    // GiB.
    if (image.width == 0 || image.height == 0 || image.width > kMaxPictureSide || image.height > kMaxPictureSide) {
        problem = file.string() + ": a PNG of " + std::to_string(image.width) + "x" + std::to_string(image.height) + " pixels";
        return nullptr;
    }
    // Must be set between begin and finish: the finishing call converts whatever the file holds to
    // this layout, which is the one SDL expects in the surface below.
    image.format = kArgbInMemory;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width), static_cast<int>(image.height), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        problem = std::string("no memory for ") + file.string() + ": " + SDL_GetError();
        return nullptr;
    }
    if (!png_image_finish_read(&image, nullptr, s->pixels, s->pitch, nullptr)) {
        problem = "cannot decode " + file.string() + ": " + image.message;
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool writePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& problem) {
    const bool alpha = surface->format->Amask != 0;
    // RGBA32 and RGB24 name a byte order in memory, so they match libpng's RGBA and RGB on little
    // and big endian machines alike.
    SDL_Surface* bytes = SDL_ConvertSurfaceFormat(surface, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0);
    if (!bytes) {
        problem = std::string("cannot convert the picture: ") + SDL_GetError();
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bytes->w);
    image.height = static_cast<png_uint_32>(bytes->h);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    const bool ok = png_image_write_to_file(&image, file.string().c_str(), 0, bytes->pixels, bytes->pitch, nullptr) != 0;
    if (!ok) problem = "cannot write " + file.string() + ": " + image.message;
    png_image_free(&image);
    SDL_FreeSurface(bytes);
    return ok;
}

}  // namespace eng
