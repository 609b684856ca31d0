#pragma once
// Sound through SDL_mixer: 32 channels, each clip loaded once. An Ogg clip played
// in a loop is music: it is streamed from its file (SDL_mixer's one music stream)
// rather than decoded whole, and a new one replaces the one playing. Without an
// audio device the game runs silently (said once in the log). Clip lengths come
// from the files' headers either way, so the game behaves the same.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/Platform.hpp"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlAudio : public AudioDevice {
public:
    static constexpr int kChannels = 32;

    // enabled false: silent from the start. after_gesture: the device opens at the
    // first user_gesture() (a browser lets a page sound only after one); until
    // then only the music is kept, to start then.
    explicit SdlAudio(bool enabled, bool after_gesture = false);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool silent() const { return !open_; }
    // A touch, a click or a key: opens the device if it waits for one.
    void user_gesture();

    // A voice handle names a channel and the play on it, so stopping a sound that
    // already ended does not stop whatever plays on that channel now.
    int play(const std::string& clip, float volume, bool loop) override;
    void stop(int voice) override;
    void set_volume(int voice, float volume) override;
    float clip_length(const std::string& clip) override;
    void pause_all(bool paused) override;

private:
    void open();
    Mix_Chunk* chunk(const std::string& clip);  // nullptr when unreadable
    Mix_Music* music(const std::string& clip);  // nullptr when unreadable
    int play_music(const std::string& clip, float volume);
    int channel_of(int voice) const;  // -1 when the voice is over

    // Music voices are numbered apart from the channels' ones.
    static constexpr int kMusicVoices = 1 << 30;

    bool open_ = false;
    bool paused_ = false;
    bool waiting_ = false;    // for the first gesture
    std::string held_music_;  // music asked for while waiting
    float held_volume_ = 1;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<std::string, Mix_Music*> musics_;
    std::unordered_map<std::string, std::string> music_bytes_;  // what each music streams from
    int music_voice_ = 0;  // the music playing now, 0: none
    int music_plays_ = 0;
    std::array<std::uint32_t, kChannels> generation_{};
    int silent_next_ = 1;
};

}  // namespace engine
