#pragma once
// SDL2_mixer on the audio device: one channel per audio source, chunks cached
// per file. Only the audio system uses it.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace eng {

class MixerOutput {
public:
    /// Null (and a log line) when the device does not open.
    static std::unique_ptr<MixerOutput> open();
    ~MixerOutput();

    int allocateChannel();
    void freeChannel(int channel);
    /// Starts `file` on `channel`; false when the file cannot be decoded.
    bool play(int channel, const std::filesystem::path& file, bool loop, bool muted, float volume);
    void halt(int channel);
    /// Ends the channel `seconds` from now (a loop switched off).
    void expire(int channel, double seconds);
    void setLevel(int channel, bool muted, float volume);
    bool busy(int channel) const;
    void pause(bool paused);

private:
    MixerOutput() = default;
    Mix_Chunk* chunk(const std::filesystem::path& file);
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<int> free_;
    int channels_ = 0;
    bool ownsSdl_ = false;
};

}  // namespace eng
