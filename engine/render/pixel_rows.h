#pragma once
// Rows of 32-bit XRGB pixels (SDL_PIXELFORMAT_RGB888) changed in place with
// the same arithmetic as SDL's software renderer, so a picture drawn either
// way is the same to the bit, only several times faster.
#include <cstddef>
#include <cstdint>

namespace eng::pixel_rows {

/// SDL's blended fill of one colour: each channel becomes d*(255-a)/255 + c*a/255
/// (integer divisions), and the unused top byte 0.
void blendFill(uint32_t* row, size_t n, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

/// `value` in every pixel of the row.
void fill(uint32_t* row, size_t n, uint32_t value);

/// SDL's blit of ARGB8888 pixels with their own alpha onto the row: alpha 0
/// leaves a pixel, 255 copies it, and between, each byte becomes
/// (s*a >> 8) + (d*(255-a) >> 8) (the top byte with 255 for a).
void blendPixels(uint32_t* row, const uint32_t* src, size_t n);

/// SDL's blits here blend as blendPixels does (checked once, against SDL itself).
bool blendsLikeSdl();

}  // namespace eng::pixel_rows
