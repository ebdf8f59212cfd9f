#pragma once
// Sound files made on the spot, with lengths known exactly.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test {

inline void put16(std::string& b, uint16_t v) { b += char(v & 0xff); b += char(v >> 8); }
inline void put32(std::string& b, uint32_t v) { put16(b, v & 0xffff); put16(b, v >> 16); }

/// PCM WAV of `frames` sample frames of a quiet square wave. `claimFrames` (if
/// set) is what the header says, for truncated files; `listBytes` (if set) is
/// the size of a LIST chunk before the samples.
inline void writeWav(const std::filesystem::path& file, int rate, int channels, int bits, uint32_t frames,
                     uint32_t claimFrames = 0, uint32_t listBytes = 0) {
    const uint32_t block = channels * bits / 8;
    const uint32_t data = frames * block;
    std::string b = "RIFF";
    put32(b, 36 + data);
    b += "WAVEfmt ";
    put32(b, 16);
    put16(b, 1);
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * block);
    put16(b, block);
    put16(b, bits);
    if (listBytes) {
        b += "LIST";
        put32(b, listBytes);
        b += std::string(listBytes, 'i');
    }
    b += "data";
    put32(b, claimFrames ? claimFrames * block : data);
    for (uint32_t i = 0; i < frames * channels; ++i) {
        const int16_t s = (i / 40) % 2 ? 2000 : -2000;
        if (bits == 16) put16(b, static_cast<uint16_t>(s));
        else b += char(s > 0 ? 160 : 96);
    }
    std::ofstream(file, std::ios::binary) << b;
}

}  // namespace test
