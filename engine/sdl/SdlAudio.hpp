#pragma once
// Sound through SDL_mixer: 32 channels, each clip loaded once. Without an audio
// device the game runs silently (said once in the log) and clip lengths still come
// from the files, so the game behaves the same.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/Platform.hpp"

struct Mix_Chunk;

namespace engine {

class SdlAudio : public AudioDevice {
public:
    static constexpr int kChannels = 32;

    explicit SdlAudio(bool enabled);  // false: silent from the start
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool silent() const { return !open_; }

    // A voice handle names a channel and the play on it, so stopping a sound that
    // already ended does not stop whatever plays on that channel now.
    int play(const std::string& clip, float volume, bool loop) override;
    void stop(int voice) override;
    void set_volume(int voice, float volume) override;
    float clip_length(const std::string& clip) override;

private:
    Mix_Chunk* chunk(const std::string& clip);  // nullptr when unreadable
    int channel_of(int voice) const;            // -1 when the voice is over

    bool open_ = false;
    int freq_ = 44100, channels_ = 2, bytes_per_sample_ = 2;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::array<std::uint32_t, kChannels> generation_{};
    int silent_next_ = 1;
};

}  // namespace engine
