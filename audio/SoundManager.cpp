/*
 * Plays the game's effects, music and spoken lines through audio sources held by reference, each
 * play gated by integer switches that are kept in the settings store. The manager reads those
 * switches in awake(), then in start() either claims the single instance or destroys its own node,
 * and only then mutes, unmutes or starts anything. A spoken line lowers the music that is playing,
 * and update() raises it again once the line has ended. The settings panel's component changes the
 * same static switches and stored values directly, without going through the manager.
 */
#include "audio/SoundManager.hpp"

#include <nlohmann/json.hpp>

#include <string>

#include "engine/ClassState.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/SettingsStore.hpp"
#include "engine/UI.hpp"
#include "names/Names.hpp"

namespace tidy {
namespace {

// Registration is a side effect of initialising this constant; the bool itself is not read here.
// The strings are separate from the member names, so renaming a member does not rename its key.
const bool registered_manager =
    engine::register_component<SoundManager>("SoundManager", [](engine::Fields<SoundManager>& f) {
        f.add("buttonClick", &SoundManager::buttonClick)
            .add("menuMusic", &SoundManager::menuMusic)
            .add("gameplayMusic", &SoundManager::gameplayMusic)
            .add("toolClick", &SoundManager::toolClick)
            .add("taskCompleted", &SoundManager::taskCompleted)
            .add("error", &SoundManager::error)
            .add("timeCountdown", &SoundManager::timeCountdown)
            .add("levelCleared", &SoundManager::levelCleared)
            .add("levelFailed", &SoundManager::levelFailed)
            .add("popup", &SoundManager::popup)
            .add("soundSource", &SoundManager::soundSource);
    });
const bool registered_settings = engine::register_component<SoundSettings>("SoundSettings");

// The source behind a reference, when it holds a clip.
engine::AudioSource* with_clip(const engine::Ref<engine::AudioSource>& ref) {
    engine::AudioSource* s = ref.get();
    return s && s->has_clip() ? s : nullptr;
}

// A missing engine, node or Image makes this a no-op, so a screen without the markers needs no
// check of its own.
void set_marker(engine::Engine* e, const char* name, bool on) {
    engine::Node* n = e ? e->find(name) : nullptr;
    if (auto* img = n ? n->get_component<engine::Image>() : nullptr) img->set_enabled(on);
}
}  // namespace

// The found manager is cached, which can happen before its start() has run; start() therefore
// accepts an instance_ that is already itself. on_destroy() clears the cache, and the next call
// searches again.
SoundManager* SoundManager::Instance() {
    // A global lookup: Instance() is static, for callers with no node at hand (an
    // item's static click and error sounds), and the one manager outlives every
    // scene, so the running engine's is the one.
    if (!instance_)
        if (auto* e = engine::Engine::current()) instance_ = e->find_component<SoundManager>();
    return instance_;
}

void SoundManager::awake() {
    // Read the stored switches before any screen starts, so every icon set at a
    // screen's start shows them.
    if (instance_ && instance_ != this) return;
    // Only the values are loaded here. Muting and music wait for start(), where it is settled
    // which manager stays.
    soundOn = settings().has_key("SoundOn") ? settings().get_int("SoundOn", 1) : 1;
    musicOn = settings().has_key("MusicOn") ? settings().get_int("MusicOn", 1) : 1;
}

void SoundManager::start() {
    // The manager that started first stays; a later copy that arrives with a scene
    // goes, so the music never plays twice.
    if (instance_ && instance_ != this) {
        // Leaving here keeps the copy from touching settings or music, and its on_destroy() leaves
        // instance_ alone because that points to the other manager.
        node()->destroy();
        return;
    }
    instance_ = this;
    node()->dont_destroy_on_load();

    engine::Log::line("sound is::" + std::to_string(settings().get_int("SoundOn", 0)));
    // With nothing stored, SetSound(true) writes the key as well as unmuting, so later launches
    // take the other branch.
    if (!settings().has_key("SoundOn")) {
        SetSound(true);
    } else {
        soundOn = settings().get_int("SoundOn", 1);
        if (soundOn == 0)
            MuteAllSounds();
        else
            UnmuteAllSounds();
    }

    engine::Log::line("Music Is" + std::to_string(settings().get_int("MusicOn", 0)));
    if (!settings().has_key("MusicOn")) {
        SetMusic(true);
    } else {
        musicOn = settings().get_int("MusicOn", 1);
        if (musicOn == 0)
            Stop_GameplayMusic();
        else
            Play_GameplayMusic();
    }

    engine().platform().device().keep_screen_awake(true);
}

void SoundManager::on_destroy() {
    if (instance_ == this) instance_ = nullptr;
}

void SoundManager::SetSound(bool bEnabled) {
    settings().set_int("SoundOn", bEnabled ? 1 : 0);
    // The voice source is made in Say() and not added to soundSource, so muting that list would
    // not silence it; it has to be stopped separately.
    if (!bEnabled) StopVoice();
    if (bEnabled)
        UnmuteAllSounds();
    else
        MuteAllSounds();
    soundOn = settings().get_int("SoundOn", 1);
    engine::Log::line("Sound on here:" + std::to_string(soundOn));
}

void SoundManager::SetMusic(bool bEnabled) {
    settings().set_int("MusicOn", bEnabled ? 1 : 0);
    engine::Log::line(bEnabled ? "music on" : "music off");
    // This must come before the play or stop below, since both test musicOn. When switching off,
    // Stop_GameplayMusic() would still see 1 and do nothing.
    musicOn = settings().get_int("MusicOn", 1);
    if (bEnabled)
        Play_GameplayMusic();
    else
        Stop_GameplayMusic();
    engine::Log::line("Music On here::" + std::to_string(musicOn));
}

void SoundManager::MuteAllSounds() {
    // The list refers to nodes, so the source is looked up each time; entries without a live node
    // or an AudioSource are skipped.
    for (auto& ref : soundSource)
        if (engine::Node* n = ref.get())
            if (auto* s = n->get_component<engine::AudioSource>()) s->set_mute(true);
}

void SoundManager::UnmuteAllSounds() {
    for (auto& ref : soundSource)
        if (engine::Node* n = ref.get())
            if (auto* s = n->get_component<engine::AudioSource>()) s->set_mute(false);
}

void SoundManager::Play_PopUp(float time) {
    // The sound switch is read now, before the delay; PlayClip() does not test it again.
    if (auto* s = with_clip(popup); s && soundOn == 1) start_routine(PlayClip(s, time), names::PlayClip);
}

void SoundManager::Play_ButtonClick() {
    if (auto* s = with_clip(buttonClick); s && soundOn == 1) s->play();
}

void SoundManager::Play_ToolClick() {
    // A click that is still sounding is left to finish rather than restarted.
    if (auto* s = with_clip(toolClick); s && !s->is_playing() && soundOn == 1) s->play();
}

void SoundManager::Play_Error() {
    if (auto* s = with_clip(error); s && soundOn == 1) s->play();
}

void SoundManager::Play_TaskCompleted() {
    if (auto* s = with_clip(taskCompleted); s && soundOn == 1) s->play();
}

void SoundManager::Play_TimeCountdown() {
    if (auto* s = with_clip(timeCountdown); s && soundOn == 1) s->play();
}

void SoundManager::Stop_TimeCountdown() {
    // No switch is tested, so a running countdown can be stopped whatever soundOn says.
    if (auto* s = timeCountdown.get()) s->stop();
}

void SoundManager::Play_GameplayMusic() {
    // The is_playing() test lets this be called repeatedly without starting the track over.
    if (auto* s = with_clip(gameplayMusic); s && musicOn == 1 && !s->is_playing()) s->play();
}

void SoundManager::Stop_GameplayMusic() {
    // Acts only once musicOn is already 0, so callers must change the switch first.
    if (auto* s = with_clip(gameplayMusic); s && musicOn == 0) s->stop();
}

void SoundManager::Play_MenuMusic() {
    if (auto* s = with_clip(menuMusic); s && musicOn == 1) s->play();
}

void SoundManager::Stop_MenuMusic() {
    if (auto* s = with_clip(menuMusic); s && musicOn == 1) s->stop();
}

void SoundManager::Say(std::string_view line) {
    // A refused or empty line returns before the stop below, so a line already being spoken goes
    // on.
    if (voiceOn != 1 || soundOn != 1 || line.empty()) return;
    // The node is made on first use and again if the old one has gone. It is a root among the
    // surviving nodes, so a line can carry on across a scene switch.
    engine::Node* n = voice_.get();
    if (!n) {
        n = engine().scenes().survivors().create_root("Voice");
        n->dont_destroy_on_load();
        n->add_component<engine::AudioSource>();
        voice_ = engine::NodeRef(n);
    }
    auto* src = n->get_component<engine::AudioSource>();
    if (!src) return;
    src->stop();  // lines never overlap
    src->clip = "sounds/voice/" + std::string(line) + ".ogg";
    // Volumes are recorded only when nothing is ducked yet. Music at 0.5 drops to 0.15; a second
    // line recording again would remember 0.15 as the original and lower it to 0.045.
    if (ducked_.empty())
        for (auto* music : {&menuMusic, &gameplayMusic})
            if (engine::AudioSource* m = music->get(); m && m->is_playing()) {
                ducked_.emplace_back(*music, m->volume);
                m->set_volume(m->volume * kDuck);
            }
    src->play();
}

bool SoundManager::Saying() const {
    engine::Node* n = voice_.get();
    auto* src = n ? n->get_component<engine::AudioSource>() : nullptr;
    return src && src->is_playing();
}

void SoundManager::StopVoice() {
    if (engine::Node* n = voice_.get())
        if (auto* src = n->get_component<engine::AudioSource>()) src->stop();
    // Restores the music at once instead of leaving it to the next update(); with nothing ducked
    // it changes nothing.
    Unduck();
}

void SoundManager::Unduck() {
    for (auto& [ref, volume] : ducked_)
        if (engine::AudioSource* m = ref.get()) m->set_volume(volume);
    // Emptying the list is what allows the next line to duck again.
    ducked_.clear();
}

void SoundManager::update() {
    if (!ducked_.empty() && !Saying()) Unduck();
}

engine::Routine SoundManager::PlayClip(engine::AudioSource* clip, float time) {
    // The source's node may go while we wait; hold it by a checked reference.
    engine::NodeRef holder(clip ? clip->node() : nullptr);
    co_await engine::wait_seconds(time);
    // The raw clip pointer is not used after the wait; the source is fetched anew from the checked
    // node.
    engine::Node* n = holder.get();
    if (auto* s = n ? n->get_component<engine::AudioSource>() : nullptr) s->play();
}

// Here time is the volume taken off per frame, not a duration. From volume 1 with time 0.25 the
// frames give 0.75, 0.5, 0.25 and 0, and the frame after that stops the source.
engine::Routine SoundManager::FadeOut(engine::AudioSource* sound, float time) {
    engine::NodeRef holder(sound ? sound->node() : nullptr);
    if (!sound) co_return;
    const float remembered = sound->volume;
    while (true) {
        engine::Node* n = holder.get();
        auto* s = n ? n->get_component<engine::AudioSource>() : nullptr;
        if (!s) co_return;
        if (s->volume == 0) {
            s->stop();
            // The starting volume is put back after the stop, so the next play is not silent.
            s->set_volume(remembered);
            co_return;
        }
        // Clamping lands on exactly 0, which the equality test above depends on.
        s->set_volume(s->volume > time ? s->volume - time : 0.0f);
        co_await engine::next_frame();
    }
}

const engine::MessageTableBase* SoundManager::messages() const {
    static const auto table = engine::MessageTable<SoundManager>()
                                  .on(names::Play_ButtonClick, &SoundManager::Play_ButtonClick)
                                  .on(names::Play_PopUp, &SoundManager::Play_PopUp);
    return &table;
}

// The launch values: the fields' initialisers, copied before main.
const std::function<void()> SoundManager::launch_ = engine::launch_values(musicOn, soundOn, instance_);

// This also resets instance_ to null, so the next Instance() searches the current engine instead
// of using an old pointer.
void SoundManager::ResetForTests() { launch_(); }

// --- SoundSettings ---------------------------------------------------------

void SoundSettings::InitialiseSoundSettings() {
    if (settings().has_key("SoundOn")) {
        SoundManager::musicOn = settings().get_int("MusicOn", 1);
        SoundManager::soundOn = settings().get_int("SoundOn", 1);
    }
    // The markers show the off state, so they are switched on here only for a switch that is 0.
    if (SoundManager::soundOn == 0) set_marker(try_engine(), "SoundOnOff", true);
    if (SoundManager::musicOn == 0) set_marker(try_engine(), "MusicOnOff", true);
}

// Any value other than 1 counts as off and becomes 1. The manager's play methods see the change at
// their next call, as they read the same static.
void SoundSettings::SoundOnOff() {
    if (SoundManager::soundOn == 1) {
        SoundManager::soundOn = 0;
        set_marker(try_engine(), "SoundOnOff", true);
    } else {
        SoundManager::soundOn = 1;
        set_marker(try_engine(), "SoundOnOff", false);
    }
    // Both keys are written even though one changed, because InitialiseSoundSettings() loads both
    // as soon as "SoundOn" exists.
    settings().set_int("SoundOn", SoundManager::soundOn);
    settings().set_int("MusicOn", SoundManager::musicOn);
    settings().flush();
}

void SoundSettings::MusicOnOff() {
    if (SoundManager::musicOn == 1) {
        SoundManager::musicOn = 0;
        set_marker(try_engine(), "MusicOnOff", true);
    } else {
        SoundManager::musicOn = 1;
        set_marker(try_engine(), "MusicOnOff", false);
    }
    settings().set_int("SoundOn", SoundManager::soundOn);
    settings().set_int("MusicOn", SoundManager::musicOn);
    settings().flush();
}

const engine::MessageTableBase* SoundSettings::messages() const {
    static const auto table = engine::MessageTable<SoundSettings>()
                                  .on(names::InitialiseSoundSettings, &SoundSettings::InitialiseSoundSettings)
                                  .on(names::SoundOnOff, &SoundSettings::SoundOnOff)
                                  .on(names::MusicOnOff, &SoundSettings::MusicOnOff);
    return &table;
}

namespace {
// Registers the reset together with a snapshot function; the lambda reads the switches when it is
// called, not at registration.
const bool class_state_registered = engine::register_class_state("SoundManager", &SoundManager::ResetForTests, [] {
    return nlohmann::json{{"soundOn", SoundManager::soundOn}, {"musicOn", SoundManager::musicOn}};
});
}  // namespace

}  // namespace tidy
