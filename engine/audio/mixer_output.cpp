#include "engine/audio/mixer_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace eng {

std::unique_ptr<MixerOutput> MixerOutput::open() {
    const bool sdlReady = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    if (!sdlReady && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warning(std::string("No audio device (") + SDL_GetError() + "): sounds play silently");
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);  // WAV needs no decoder library; a missing Ogg one shows when a clip fails
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log::warning(std::string("Cannot open the audio device (") + Mix_GetError() + "): sounds play silently");
        Mix_Quit();
        if (!sdlReady) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerOutput> m(new MixerOutput);
    m->ownsSdl_ = !sdlReady;
    return m;
}

MixerOutput::~MixerOutput() {
    Mix_HaltChannel(-1);
    for (auto& [path, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    if (ownsSdl_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerOutput::allocateChannel() {
    if (!free_.empty()) {
        const int c = free_.back();
        free_.pop_back();
        return c;
    }
    const int c = channels_++;
    if (c >= Mix_AllocateChannels(-1)) Mix_AllocateChannels(c + 8);
    return c;
}

void MixerOutput::freeChannel(int channel) {
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    free_.push_back(channel);
}

Mix_Chunk* MixerOutput::chunk(const std::filesystem::path& file) {
    const std::string key = file.string();
    auto it = chunks_.find(key);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(key.c_str());
    if (!c) log::error("Cannot decode the sound " + key + ": " + Mix_GetError());
    chunks_[key] = c;  // a failure is remembered too: one line, not one a play
    return c;
}

static int level(bool muted, float volume) {
    return muted ? 0 : static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool MixerOutput::play(int channel, const std::filesystem::path& file, bool loop, bool muted, float volume) {
    Mix_Chunk* c = chunk(file);
    if (!c) return false;
    Mix_Volume(channel, level(muted, volume));
    if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) {
        log::error("Cannot play " + file.string() + ": " + Mix_GetError());
        return false;
    }
    return true;
}

void MixerOutput::halt(int channel) { Mix_HaltChannel(channel); }

void MixerOutput::expire(int channel, double seconds) {
    Mix_ExpireChannel(channel, std::max(1, static_cast<int>(std::lround(seconds * 1000))));
}

void MixerOutput::setLevel(int channel, bool muted, float volume) { Mix_Volume(channel, level(muted, volume)); }

bool MixerOutput::busy(int channel) const { return Mix_Playing(channel) != 0; }

void MixerOutput::pause(bool paused) {
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

}  // namespace eng
