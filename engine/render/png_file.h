#pragma once
// PNG files straight through libpng: a picture's size from its header alone,
// its pixels as an ARGB8888 surface, and a surface written out (screenshots).
#include <filesystem>
#include <string>

struct SDL_Surface;

namespace eng {

/// The widest and tallest picture read.
constexpr int kMaxPictureSide = 16384;

/// The width and height in a PNG file's header, without decoding it. False,
/// with `problem` set, when the file cannot be read or is not a PNG.
bool readPngSize(const std::filesystem::path& file, int& width, int& height, std::string& problem);

/// The picture as a new ARGB8888 surface (straight alpha), or null with `problem` set.
SDL_Surface* readPng(const std::filesystem::path& file, std::string& problem);

/// Writes `surface` (any format; its alpha is kept when it has one). False, with `problem` set, on failure.
bool writePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& problem);

}  // namespace eng
