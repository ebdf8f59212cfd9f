#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/json_read.h"

namespace eng {

namespace {

// Only a sound's header and its end are read: the length needs no more, and
// music files run to megabytes.
constexpr uint64_t kHeadBytes = 64 * 1024;
constexpr uint64_t kTailBytes = 65307 + 27;  // the largest Ogg page and the next header

std::vector<unsigned char> readRange(std::ifstream& in, uint64_t from, uint64_t count) {
    std::vector<unsigned char> b(static_cast<size_t>(count));
    in.clear();
    in.seekg(static_cast<std::streamoff>(from));
    in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(count));
    b.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
    return b;
}

uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint64_t le64(const unsigned char* p) { return le32(p) | (uint64_t(le32(p + 4)) << 32); }

// `b` holds the file from its start, `fileSize` bytes in all. False when the
// data chunk lies beyond `b` (the caller reads the whole file then).
bool readWav(const std::vector<unsigned char>& b, uint64_t fileSize, AudioClip& c) {
    auto bad = [&](const std::string& why) { throw std::runtime_error(c.file.string() + ": " + why); };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        bad("not a RIFF WAVE file");
    uint32_t byteRate = 0;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const unsigned char* h = b.data() + at;
        const uint64_t size = le32(h + 4);
        const size_t body = at + 8;
        if (std::memcmp(h, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > b.size()) bad("format chunk too short");
            c.channels = le16(b.data() + body + 2);
            c.sampleRate = static_cast<int>(le32(b.data() + body + 4));
            byteRate = le32(b.data() + body + 8);
            haveFormat = true;
        } else if (std::memcmp(h, "data", 4) == 0) {
            if (!haveFormat) bad("data before the format chunk");
            if (byteRate == 0 || c.channels == 0 || c.sampleRate <= 0) bad("format without a rate");
            // A truncated file plays what it holds.
            const uint64_t avail = std::min<uint64_t>(size, fileSize - body);
            c.length = static_cast<double>(avail) / byteRate;
            return true;
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (b.size() < fileSize) return false;
    bad("no data chunk");
    return false;
}

// `b` is the file's start, `end` its last bytes (the last page is among them).
void readOgg(const std::vector<unsigned char>& b, const std::vector<unsigned char>& end, AudioClip& c) {
    auto bad = [&](const std::string& why) { throw std::runtime_error(c.file.string() + ": " + why); };
    if (b.size() < 28 || std::memcmp(b.data(), "OggS", 4) != 0) bad("not an Ogg file");
    const uint32_t serial = le32(b.data() + 14);
    const size_t segments = b[26];
    const size_t packet = 27 + segments;
    if (packet + 19 > b.size()) bad("first page too short");
    const unsigned char* p = b.data() + packet;
    double rate = 0;
    uint64_t skip = 0;
    if (p[0] == 1 && std::memcmp(p + 1, "vorbis", 6) == 0) {
        c.channels = p[11];
        c.sampleRate = static_cast<int>(le32(p + 12));
        rate = c.sampleRate;
    } else if (std::memcmp(p, "OpusHead", 8) == 0) {
        c.channels = p[9];
        skip = le16(p + 10);
        c.sampleRate = static_cast<int>(le32(p + 12));
        rate = 48000;  // Opus positions count 48 kHz samples whatever the input rate
    } else {
        bad("neither Vorbis nor Opus");
    }
    if (rate <= 0 || c.channels == 0) bad("stream without a rate");
    // The last page of the stream holds the position of its last sample.
    for (size_t at = end.size() < 27 ? 0 : end.size() - 27 + 1; at-- > 0;) {
        if (std::memcmp(end.data() + at, "OggS", 4) != 0 || le32(end.data() + at + 14) != serial) continue;
        const uint64_t granule = le64(end.data() + at + 6);
        if (granule == ~uint64_t(0)) continue;  // a page where no packet ends
        c.length = granule > skip ? static_cast<double>(granule - skip) / rate : 0.0;
        return;
    }
    bad("no final page");
}

}  // namespace

AudioClip readAudioClip(const std::filesystem::path& file, std::string name) {
    AudioClip c;
    c.name = std::move(name);
    c.file = file;
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error("cannot open the sound " + file.string());
    const uint64_t size = static_cast<uint64_t>(std::max<std::streamoff>(0, in.tellg()));
    const auto head = readRange(in, 0, std::min(size, kHeadBytes));
    if (head.size() >= 4 && std::memcmp(head.data(), "OggS", 4) == 0) {
        readOgg(head, size > kHeadBytes ? readRange(in, size - std::min(size, kTailBytes), std::min(size, kTailBytes)) : head, c);
    } else if (!readWav(head, size, c)) {
        readWav(readRange(in, 0, size), size, c);  // long chunks before the samples
    }
    return c;
}

void registerClipLoader(Assets& assets) {
    struct Index {
        std::filesystem::path dir;
        std::map<std::string, std::string> files;
    };
    auto index = std::make_shared<Index>();
    Assets* a = &assets;
    assets.registerLoader(AssetKind<AudioClip>::name, [a, index](const std::string& name) -> std::shared_ptr<const void> {
        const auto dir = a->contentDir / "sounds";
        if (index->dir != dir) {
            index->dir = dir;
            index->files.clear();
            std::error_code ec;
            if (std::filesystem::exists(dir / "sounds.json", ec)) {
                // Read as every content file is: a repeated key or bad text names the file.
                const auto j = readJsonFile(dir / "sounds.json");
                try {
                    for (const auto& s : j.at("sounds")) index->files[s.at("name").get<std::string>()] = s.at("file").get<std::string>();
                } catch (const nlohmann::json::exception& e) {
                    throw std::runtime_error((dir / "sounds.json").string() + ": " + e.what());
                }
            }
        }
        std::filesystem::path file;
        if (auto it = index->files.find(name); it != index->files.end()) {
            file = dir / it->second;
        } else {
            for (const char* ext : {".wav", ".ogg"})
                if (std::filesystem::exists(dir / (name + ext))) {
                    file = dir / (name + ext);
                    break;
                }
        }
        if (file.empty()) throw std::runtime_error("no clip named '" + name + "' in " + dir.string());
        return std::make_shared<const AudioClip>(readAudioClip(file, name));
    });
}

}  // namespace eng
