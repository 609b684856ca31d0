#pragma once
// Audio sources: one clip each, play from the start, stop, is-playing, mute, volume.
// The engine tracks play state by the clip's length, so a silent platform behaves
// exactly like one with sound.
#include <string>
#include <vector>

#include "engine/Component.hpp"

namespace engine {

class AudioSource : public Component {
public:
    std::string clip;  // "sounds/button_click.wav"; empty = no clip
    float volume = 1;
    bool mute = false;
    bool loop = false;
    bool play_on_awake = false;

    bool has_clip() const { return !clip.empty(); }
    void play();  // from the start, restarting when playing
    void stop();
    bool is_playing() const;
    void set_volume(float v);
    void set_mute(bool m);

    void awake() override;
    void update() override;
    void on_destroy() override;
    void dump(nlohmann::json& out) const override;
    std::string_view type_name() const override { return "AudioSource"; }

private:
    void apply_volume();
    int voice_ = 0;
    bool playing_ = false;
    double ends_at_ = 0;  // unscaled seconds
};

// Every play, for tests and the log: clip name and frame.
struct PlayedSound {
    std::string clip;
    std::string node;
    long frame;
};
const std::vector<PlayedSound>& sounds_played();
void clear_sounds_played();

}  // namespace engine
