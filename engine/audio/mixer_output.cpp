/*
 * Drives SDL2_mixer through function pointers fetched at run time, so the program has no link-time
 * need of the library. open() is the way in: it loads the library, brings up SDL audio and the
 * device, and returns null if any of these fails, which leaves the caller silent. After that,
 * callers take a channel, play files on it and give it back, while decoded chunks stay cached by
 * path until the destructor frees them. The function table is shared by the whole process and
 * outlives each MixerOutput.
 */
#include "engine/audio/mixer_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace eng {

namespace {

// SDL2_mixer and the decoders it links (a good dozen libraries) are loaded
// only when a device opens: a headless run never maps them.
struct MixerApi {
    decltype(&Mix_Init) init;
    decltype(&Mix_Quit) quit;
    decltype(&Mix_OpenAudio) openAudio;
    decltype(&Mix_CloseAudio) closeAudio;
    decltype(&Mix_AllocateChannels) allocateChannels;
    decltype(&Mix_LoadWAV_RW) loadWavRw;
    decltype(&Mix_FreeChunk) freeChunk;
    decltype(&Mix_PlayChannelTimed) playChannelTimed;
    decltype(&Mix_HaltChannel) haltChannel;
    decltype(&Mix_ExpireChannel) expireChannel;
    decltype(&Mix_Volume) volume;
    decltype(&Mix_Playing) playing;
    decltype(&Mix_Pause) pause;
    decltype(&Mix_Resume) resume;
};

template <class F>
bool bind(void* lib, const char* name, F& fn) {
    fn = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
    return fn != nullptr;
}

// Null (after a log line) when the library is not there.
const MixerApi* mixerApi() {
    // Runs once per process and keeps its result, so a failed load is not tried again and logs
    // only one line.
    static const MixerApi* api = [] () -> const MixerApi* {
        void* lib = nullptr;
        for (const char* name : {"libSDL2_mixer-2.0.so.0", TRAPLINE_MIXER_LIBRARY, "libSDL2_mixer-2.0.0.dylib", "SDL2_mixer.dll"})
            if (*name && (lib = SDL_LoadObject(name))) break;
        if (!lib) {
            log::warning(std::string("No SDL2_mixer library (") + SDL_GetError() + "): sounds play silently");
            return nullptr;
        }
        static MixerApi a;
        // The chain stops at the first missing name, so the SDL error logged below is about that
        // function. A partly filled table is never handed out.
        const bool all = bind(lib, "Mix_Init", a.init) && bind(lib, "Mix_Quit", a.quit) &&
                         bind(lib, "Mix_OpenAudio", a.openAudio) && bind(lib, "Mix_CloseAudio", a.closeAudio) &&
                         bind(lib, "Mix_AllocateChannels", a.allocateChannels) && bind(lib, "Mix_LoadWAV_RW", a.loadWavRw) &&
                         bind(lib, "Mix_FreeChunk", a.freeChunk) && bind(lib, "Mix_PlayChannelTimed", a.playChannelTimed) &&
                         bind(lib, "Mix_HaltChannel", a.haltChannel) && bind(lib, "Mix_ExpireChannel", a.expireChannel) &&
                         bind(lib, "Mix_Volume", a.volume) && bind(lib, "Mix_Playing", a.playing) &&
                         bind(lib, "Mix_Pause", a.pause) && bind(lib, "Mix_Resume", a.resume);
        if (!all) {
            log::warning(std::string("SDL2_mixer lacks a function (") + SDL_GetError() + "): sounds play silently");
            return nullptr;  // the library stays loaded: it may have started threads
        }
        return &a;
    }();
    return api;
}

// Dereferences without a check: valid only after mixerApi() has returned non-null. open() makes
// sure of that before a MixerOutput exists, so the methods need no test of their own.
const MixerApi& mix() { return *mixerApi(); }

}  // namespace

std::unique_ptr<MixerOutput> MixerOutput::open() {
    if (!mixerApi()) return nullptr;
    // Remembers whether SDL audio was already running, so that a failure here or the destructor
    // shuts down only what this object started.
    const bool sdlReady = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    if (!sdlReady && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warning(std::string("No audio device (") + SDL_GetError() + "): sounds play silently");
        return nullptr;
    }
    mix().init(MIX_INIT_OGG);  // WAV needs no decoder library; a missing Ogg one shows when a clip fails
    // Stereo at 44100 Hz with a buffer of 1024 sample frames, about 23 ms of sound.
    if (mix().openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log::warning(std::string("Cannot open the audio device (") + SDL_GetError() + "): sounds play silently");
        mix().quit();
        if (!sdlReady) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerOutput> m(new MixerOutput);
    m->ownsSdl_ = !sdlReady;
    return m;
}

MixerOutput::~MixerOutput() {
    // The order matters: channels stop before the chunks they read are freed, and the device
    // closes before SDL audio goes down. Failed loads sit in the cache as null and are skipped.
    mix().haltChannel(-1);
    for (auto& [path, c] : chunks_)
        if (c) mix().freeChunk(c);
    mix().closeAudio();
    mix().quit();
    if (ownsSdl_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Reuses the channel given back last before numbering a new one, so channel numbers stay low.
int MixerOutput::allocateChannel() {
    if (!free_.empty()) {
        const int c = free_.back();
        free_.pop_back();
        return c;
    }
    const int c = channels_++;
    // An argument of -1 only asks for the current count. Growth goes in steps: with 8 channels,
    // index 8 raises the count to 16, and 9 to 15 then need no call.
    if (c >= mix().allocateChannels(-1)) mix().allocateChannels(c + 8);
    return c;
}

void MixerOutput::freeChannel(int channel) {
    // A negative number means no channel was ever taken. Halting before the number goes back on
    // the list keeps the next owner from inheriting this sound.
    if (channel < 0) return;
    mix().haltChannel(channel);
    free_.push_back(channel);
}

Mix_Chunk* MixerOutput::chunk(const std::filesystem::path& file) {
    const std::string key = file.string();
    auto it = chunks_.find(key);
    if (it != chunks_.end()) return it->second;
    // The final 1 makes the mixer close the file handle itself, on failure too.
    Mix_Chunk* c = mix().loadWavRw(SDL_RWFromFile(key.c_str(), "rb"), 1);
    if (!c) log::error("Cannot decode the sound " + key + ": " + SDL_GetError());
    chunks_[key] = c;  // a failure is remembered too: one line, not one a play
    return c;
}

static int level(bool muted, float volume) {
    // Maps 0..1 to the mixer's 0..128, so 0.5 gives 64; values outside the range are clamped.
    return muted ? 0 : static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool MixerOutput::play(int channel, const std::filesystem::path& file, bool loop, bool muted, float volume) {
    Mix_Chunk* c = chunk(file);
    if (!c) return false;
    // Set before the start, so the sound does not begin at the level left by the channel's
    // previous user.
    mix().volume(channel, level(muted, volume));
    // Loop count -1 repeats without end and 0 plays once; the last -1 sets no time limit.
    if (mix().playChannelTimed(channel, c, loop ? -1 : 0, -1) < 0) {
        log::error("Cannot play " + file.string() + ": " + SDL_GetError());
        return false;
    }
    return true;
}

void MixerOutput::halt(int channel) { mix().haltChannel(channel); }

void MixerOutput::expire(int channel, double seconds) {
    // At least 1 ms: the mixer takes 0 as "no expiry", so 0.0003 s rounded down to 0 would leave
    // the loop running.
    mix().expireChannel(channel, std::max(1, static_cast<int>(std::lround(seconds * 1000))));
}

void MixerOutput::setLevel(int channel, bool muted, float volume) { mix().volume(channel, level(muted, volume)); }

// A paused channel still counts as playing.
bool MixerOutput::busy(int channel) const { return mix().playing(channel) != 0; }

void MixerOutput::pause(bool paused) {
    if (paused) mix().pause(-1);
    else mix().resume(-1);
}

}  // namespace eng
