#pragma once
// A sound file the game plays (WAV or Ogg). The clip is its name, file and
// length; the samples are decoded only by the mixer, when a window plays it,
// so headless runs know every clip's length without an audio device.
#include <filesystem>
#include <string>

#include "engine/core/field_traits.h"

namespace eng {

class Assets;

struct AudioClip {
    std::string name;
    std::filesystem::path file;
    /// Seconds of one play.
    double length = 0;
    int sampleRate = 0;
    int channels = 0;
};

/// Reads a WAV (RIFF PCM or float) or Ogg (Vorbis, Opus) file's header and
/// length; throws std::runtime_error naming the file.
AudioClip readAudioClip(const std::filesystem::path& file, std::string name);

/// Registers the "clip" asset kind: NAME is the entry of content/sounds/sounds.json
/// with that name, else content/sounds/NAME.wav or NAME.ogg.
void registerClipLoader(Assets& assets);

template <>
struct AssetKind<AudioClip> {
    static constexpr const char* name = "clip";
};

}  // namespace eng
