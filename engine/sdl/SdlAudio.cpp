#include "engine/sdl/SdlAudio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/headless/HeadlessPlatform.hpp"

namespace engine {

SdlAudio::SdlAudio(bool enabled) {
    if (enabled && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        // Every clip of the game is 22050 Hz: mixing at that rate spares resampling
        // each one (the music takes tens of milliseconds) when it first loads.
        if (Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
            open_ = true;
            Mix_AllocateChannels(kChannels);
            Uint16 format = 0;
            Mix_QuerySpec(&freq_, &format, &channels_);
            bytes_per_sample_ = SDL_AUDIO_BITSIZE(format) / 8;
        } else {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!open_) Log::once("audio: no audio device, playing silently");
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [k, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(const std::string& clip) {
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV((Resources::root() / clip).c_str());
    if (!c) Log::once("FILEIO: [" + clip + "] failed to open");
    chunks_.emplace(clip, c);  // a failure is remembered: no retry on every play
    return c;
}

int SdlAudio::channel_of(int voice) const {
    if (voice <= 0) return -1;
    int ch = (voice - 1) % kChannels;
    auto gen = static_cast<std::uint32_t>((voice - 1) / kChannels);
    if (generation_[static_cast<std::size_t>(ch)] != gen) return -1;
    return ch;
}

int SdlAudio::play(const std::string& clip, float volume, bool loop) {
    if (clip.empty()) return 0;
    if (!open_) return silent_next_++;
    Mix_Chunk* c = chunk(clip);
    if (!c) return 0;
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return 0;  // every channel busy
    Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    auto& gen = generation_[static_cast<std::size_t>(ch)];
    gen = (gen + 1) % (0x7fffffffu / kChannels);
    return static_cast<int>(gen) * kChannels + ch + 1;
}

void SdlAudio::stop(int voice) {
    if (!open_) return;
    int ch = channel_of(voice);
    if (ch >= 0) Mix_HaltChannel(ch);
}

void SdlAudio::set_volume(int voice, float volume) {
    if (!open_) return;
    int ch = channel_of(voice);
    if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

float SdlAudio::clip_length(const std::string& clip) {
    if (!open_) return wav_length(clip);
    Mix_Chunk* c = chunk(clip);
    int frame_bytes = bytes_per_sample_ * channels_;
    if (!c || freq_ <= 0 || frame_bytes <= 0) return 0;
    return static_cast<float>(c->alen) / static_cast<float>(frame_bytes) / static_cast<float>(freq_);
}

}  // namespace engine
