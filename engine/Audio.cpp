/*
 * Plays a clip on the platform's audio device but keeps its own record of when it ends. play
 * computes the end time, and is_playing and update compare it with unscaled time without asking
 * the device. voice_ is the device's handle for the sound, 0 meaning none.
 */
#include "engine/Audio.hpp"

#include <nlohmann/json.hpp>

#include "engine/Engine.hpp"

namespace engine {
namespace {
std::vector<PlayedSound>& played() {
    static std::vector<PlayedSound> p;
    return p;
}
}  // namespace

const std::vector<PlayedSound>& sounds_played() { return played(); }
void clear_sounds_played() { played().clear(); }

void AudioSource::awake() {
    if (play_on_awake) play();
}

void AudioSource::play() {
    if (clip.empty()) return;
    Engine* e = try_engine();
    if (!e) return;
    auto& dev = e->platform().audio();
    if (voice_) dev.stop(voice_);
    // A muted source still starts a voice, at volume 0, so unmuting midway is heard.
    voice_ = dev.play(clip, mute ? 0.0f : volume, loop);
    float len = dev.clip_length(clip);
    playing_ = true;
    // A 2 second clip started at 10 ends at 12; a loop or a clip without a length plays until
    // stop.
    ends_at_ = loop || len <= 0 ? 1e300 : Time::unscaled_time + len;
    played().push_back({clip, node() ? node()->name : "", Time::frame_count});
}

void AudioSource::stop() {
    if (voice_)
        if (Engine* e = try_engine()) e->platform().audio().stop(voice_);
    voice_ = 0;
    playing_ = false;
}

bool AudioSource::is_playing() const { return playing_ && Time::unscaled_time < ends_at_; }

void AudioSource::apply_volume() {
    if (voice_)
        if (Engine* e = try_engine()) e->platform().audio().set_volume(voice_, mute ? 0.0f : volume);
}

void AudioSource::set_volume(float v) {
    volume = v;
    apply_volume();
}

void AudioSource::set_mute(bool m) {
    mute = m;
    apply_volume();
}

void AudioSource::update() {
    if (playing_ && Time::unscaled_time >= ends_at_) {
        playing_ = false;
        // Forgets the finished voice, so later stop or volume calls leave the device alone.
        voice_ = 0;
    }
}

void AudioSource::on_destroy() { stop(); }

void AudioSource::dump(nlohmann::json& out) const {
    out["clip"] = clip;
    out["playing"] = is_playing();
    out["mute"] = mute;
    out["volume"] = volume;
}

}  // namespace engine
