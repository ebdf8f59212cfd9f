// Clip lengths come from the file headers; names find files through sounds.json.
#include <gtest/gtest.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "tests/engine/audio/audio_test_util.h"

namespace {

namespace fs = std::filesystem;

// Writes small sound files into a scratch directory and checks the lengths and names the clip
// reader and the asset loader make of them; the last test does the same with the shipped content.
// TempDir makes its directory on construction and deletes the whole tree on destruction. Tests
// declare it before the Assets that point into it, so the files outlast their reader.
struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array, not a
        // pointer to a literal.
        char tmpl[] = "/tmp/trapline-audio-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(path); }
};

// An Ogg Vorbis stream of 1.5 s at 22050 Hz, as far as its headers tell;
// `middle` bytes of other pages between its first pages and its last.
void writeOgg(const fs::path& file, size_t middle = 0) {
    // Appends one page with a single segment. The segment's length is one byte, so a packet must
    // stay under 255 bytes. The 64-bit granule position goes in low half first.
    auto page = [](std::string& b, uint8_t type, uint64_t granule, uint32_t serial, uint32_t seq, const std::string& packet) {
        b += "OggS";
        b += char(0);
        b += char(type);
        test::put32(b, static_cast<uint32_t>(granule));
        test::put32(b, static_cast<uint32_t>(granule >> 32));
        test::put32(b, serial);
        test::put32(b, seq);
        test::put32(b, 0);  // checksum: not read
        b += char(1);
        b += char(packet.size());
        b += packet;
    };
    std::string id = "\x01vorbis";
    test::put32(id, 0);
    id += char(1);
    test::put32(id, 22050);
    id += std::string(16, '\0');
    std::string b;
    page(b, 2, 0, 77, 0, id);
    // A granule of all ones marks a page without a position; taken as a sample count it would give
    // an absurd length.
    page(b, 0, ~uint64_t(0), 77, 1, std::string(8, 'x'));  // no packet ends here
    // This filler holds no page marker, and at 200000 bytes it puts the last page far from the
    // start of the file.
    b += std::string(middle, 'm');
    // The length comes from this page: 33075 samples / 22050 Hz = 1.5 s.
    page(b, 4, 33075, 77, 2, std::string(8, 'y'));
    // Its serial is 78, not 77. A reader that took the last page without checking the serial would
    // get 999999 / 22050, about 45 s.
    page(b, 2, 999999, 78, 0, std::string(8, 'z'));  // another stream after it
    std::ofstream(file, std::ios::binary) << b;
}

}  // namespace

TEST(AudioClip, LengthFromTheHeader) {
    TempDir dir;
    struct Case {
        const char* what;
        int rate, channels, bits;
        uint32_t frames, claimed;
        double length;
        uint32_t listBytes = 0;
    };
    // A claimed count of 0 makes writeWav() put the true size in the header. In the truncated case
    // the header promises 8000 frames, 1 s, but 800 are present, so the length is 800 / 8000 = 0.1
    // s.
    const Case cases[] = {
        {"16-bit mono", 8000, 1, 16, 4000, 0, 0.5},
        {"16-bit stereo", 22050, 2, 16, 22050, 0, 1.0},
        {"8-bit mono", 11025, 1, 8, 2205, 0, 0.2},
        {"truncated: plays what it holds", 8000, 1, 16, 800, 8000, 0.1},
        {"longer than its header: truncated all the same", 8000, 1, 16, 80000, 160000, 10.0},
        {"a long chunk before the samples", 8000, 1, 16, 4000, 0, 0.5, 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path f = dir.path / "c.wav";
        test::writeWav(f, c.rate, c.channels, c.bits, c.frames, c.claimed, c.listBytes);
        const eng::AudioClip clip = eng::readAudioClip(f, "c");
        EXPECT_NEAR(clip.length, c.length, 1e-9);
        EXPECT_EQ(clip.sampleRate, c.rate);
        EXPECT_EQ(clip.channels, c.channels);
    }
    for (size_t middle : {size_t{0}, size_t{200000}}) {
        SCOPED_TRACE(middle);
        writeOgg(dir.path / "o.ogg", middle);
        const eng::AudioClip ogg = eng::readAudioClip(dir.path / "o.ogg", "o");
        EXPECT_NEAR(ogg.length, 1.5, 1e-9);
        EXPECT_EQ(ogg.sampleRate, 22050);
    }

    // One file lacks a sound header and the other does not exist; both must throw rather than give
    // a clip of length zero.
    std::ofstream(dir.path / "bad.wav") << "not a sound at all";
    EXPECT_THROW(eng::readAudioClip(dir.path / "bad.wav", "bad"), std::runtime_error);
    EXPECT_THROW(eng::readAudioClip(dir.path / "missing.wav", "missing"), std::runtime_error);
}

TEST(AudioClip, NamesResolveThroughTheSoundListThenByFileName) {
    TempDir dir;
    fs::create_directories(dir.path / "sounds");
    test::writeWav(dir.path / "sounds" / "jingle_v2.wav", 8000, 1, 16, 8000);
    test::writeWav(dir.path / "sounds" / "blip.wav", 8000, 1, 16, 400);
    std::ofstream(dir.path / "sounds" / "sounds.json")
        << R"({"sounds": [{"name": "lose", "file": "jingle_v2.wav", "length": 1.0}]})";
    eng::Assets assets;
    assets.contentDir = dir.path;
    eng::registerClipLoader(assets);
    // No file is called lose, so only the list can lead to jingle_v2.wav. The clip carries the
    // name asked for, not the file's.
    EXPECT_NEAR(assets.get<eng::AudioClip>("lose")->length, 1.0, 1e-9);
    EXPECT_EQ(assets.get<eng::AudioClip>("lose")->name, "lose");
    // Not in the list, so it is found as blip.wav: 400 frames / 8000 Hz = 0.05 s.
    EXPECT_NEAR(assets.get<eng::AudioClip>("blip")->length, 0.05, 1e-9);
    EXPECT_THROW(assets.get<eng::AudioClip>("nothing"), std::runtime_error);
}

// The sound list is read as every content file is: a key given twice names the file.
TEST(AudioClip, ASoundListWithARepeatedKeyIsRefusedNamingIt) {
    TempDir dir;
    fs::create_directories(dir.path / "sounds");
    test::writeWav(dir.path / "sounds" / "blip.wav", 8000, 1, 16, 400);
    std::ofstream(dir.path / "sounds" / "sounds.json")
        << R"({"sounds": [{"name": "lose", "file": "blip.wav", "file": "other.wav"}]})";
    eng::Assets assets;
    assets.contentDir = dir.path;
    eng::registerClipLoader(assets);
    // Catches by hand because the text matters: an error about the absent other.wav would also be
    // a runtime_error, but must not pass for this one.
    try {
        assets.get<eng::AudioClip>("lose");
        FAIL() << "a repeated key must not load";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("sounds.json"), std::string::npos) << what;
        EXPECT_NE(what.find("given twice"), std::string::npos) << what;
    }
}

TEST(AudioClip, EveryShippedSoundHasTheLengthItsListGives) {
    eng::Assets assets;
    assets.contentDir = eng::defaultContentDir();
    eng::registerClipLoader(assets);
    std::ifstream in(assets.contentDir / "sounds" / "sounds.json");
    ASSERT_TRUE(in);
    const auto list = nlohmann::json::parse(in);
    for (const auto& s : list.at("sounds")) {
        SCOPED_TRACE(s.at("name").get<std::string>());
        // Shipped files may differ from their listed length by 0.01 s, where the files made above
        // must match to 1e-9.
        EXPECT_NEAR(assets.get<eng::AudioClip>(s.at("name"))->length, s.at("length").get<double>(), 0.01);
    }
}
