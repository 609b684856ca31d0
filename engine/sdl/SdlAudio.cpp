#include "engine/sdl/SdlAudio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "engine/AudioFile.hpp"
#include "engine/FileRead.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"

namespace engine {
namespace {

bool is_ogg(const std::string& clip) {
    if (clip.size() < 4) return false;
    std::string ext = clip.substr(clip.size() - 4);
    for (auto& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext == ".ogg";
}

}  // namespace

SdlAudio::SdlAudio(bool enabled, bool after_gesture) {
    if (enabled && after_gesture) {
        waiting_ = true;
        return;
    }
    if (enabled) open();
    if (!open_) Log::once("audio: no audio device, playing silently");
}

void SdlAudio::user_gesture() {
    if (!waiting_) return;
    waiting_ = false;
    open();
    if (!open_) {
        Log::once("audio: no audio device, playing silently");
        music_voice_ = 0;
        return;
    }
    if (held_music_.empty()) return;
    // The game already holds the voice it was given for this music.
    const int voice = music_voice_;
    if (play_music(held_music_, held_volume_)) music_voice_ = voice;
    held_music_.clear();
}

void SdlAudio::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        // Every clip of the game is 22050 Hz: mixing at that rate spares resampling
        // each one (the music takes tens of milliseconds) when it first loads.
        if (Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
            open_ = true;
            Mix_AllocateChannels(kChannels);
        } else {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [k, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    for (auto& [k, m] : musics_)
        if (m) Mix_FreeMusic(m);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(const std::string& clip) {
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    if (std::optional<std::string> bytes = read_file(Resources::root() / clip))
        c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    if (!c) Log::once("FILEIO: [" + clip + "] failed to open");
    chunks_.emplace(clip, c);  // a failure is remembered: no retry on every play
    return c;
}

Mix_Music* SdlAudio::music(const std::string& clip) {
    auto it = musics_.find(clip);
    if (it != musics_.end()) return it->second;
    Mix_Music* m = nullptr;
    std::string& bytes = music_bytes_[clip];
    if (std::optional<std::string> read = read_file(Resources::root() / clip)) bytes = std::move(*read);
    if (!bytes.empty()) m = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!m) Log::once("FILEIO: [" + clip + "] failed to open");
    musics_.emplace(clip, m);
    return m;
}

int SdlAudio::play_music(const std::string& clip, float volume) {
    Mix_Music* m = music(clip);
    if (!m) return 0;
    Mix_VolumeMusic(static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (Mix_PlayMusic(m, -1) != 0) return 0;
    if (paused_) Mix_PauseMusic();
    music_voice_ = kMusicVoices + music_plays_++ % (0x7fffffff - kMusicVoices);
    return music_voice_;
}

int SdlAudio::channel_of(int voice) const {
    if (voice <= 0 || voice >= kMusicVoices) return -1;
    int ch = (voice - 1) % kChannels;
    auto gen = static_cast<std::uint32_t>((voice - 1) / kChannels);
    if (generation_[static_cast<std::size_t>(ch)] != gen) return -1;
    return ch;
}

int SdlAudio::play(const std::string& clip, float volume, bool loop) {
    if (clip.empty()) return 0;
    if (waiting_ && loop && is_ogg(clip)) {
        held_music_ = clip;
        held_volume_ = volume;
        music_voice_ = kMusicVoices + music_plays_++ % (0x7fffffff - kMusicVoices);
        return music_voice_;
    }
    if (!open_) return silent_next_++;
    if (loop && is_ogg(clip)) return play_music(clip, volume);
    Mix_Chunk* c = chunk(clip);
    if (!c) return 0;
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return 0;  // every channel busy
    if (paused_) Mix_Pause(ch);
    Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    auto& gen = generation_[static_cast<std::size_t>(ch)];
    gen = (gen + 1) % (0x7fffffffu / kChannels);
    return static_cast<int>(gen) * kChannels + ch + 1;
}

void SdlAudio::stop(int voice) {
    if (waiting_ && voice != 0 && voice == music_voice_) {
        held_music_.clear();
        music_voice_ = 0;
    }
    if (!open_) return;
    if (voice >= kMusicVoices) {
        if (voice == music_voice_) {
            Mix_HaltMusic();
            music_voice_ = 0;
        }
        return;
    }
    int ch = channel_of(voice);
    if (ch >= 0) Mix_HaltChannel(ch);
}

void SdlAudio::set_volume(int voice, float volume) {
    if (waiting_ && voice != 0 && voice == music_voice_) held_volume_ = volume;
    if (!open_) return;
    if (voice >= kMusicVoices) {
        if (voice == music_voice_) Mix_VolumeMusic(static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        return;
    }
    int ch = channel_of(voice);
    if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void SdlAudio::pause_all(bool paused) {
    paused_ = paused;
    if (!open_) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

float SdlAudio::clip_length(const std::string& clip) {
    // From the file, with or without a device: music is never decoded whole.
    return wav_length(clip);
}

}  // namespace engine
