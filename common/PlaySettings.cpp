/*
 * Keeps four settings as static integers, filled from the settings store on first use or by Load.
 * Getters and setters go through EnsureLoaded; setters change the copy in memory and, except for
 * the one-run tray choice, write it to the store. Apply pushes calm motion and voice out to the
 * engine and the sound manager, while the clock and tray are read through their getters.
 */
#include "common/PlaySettings.hpp"

#include "audio/SoundManager.hpp"
#include "engine/ClassState.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Motion.hpp"
#include "engine/SettingsStore.hpp"

namespace tidy {
namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// The stored value when it is one of 0..max; else the fallback, said once.
int read(const char* key, int max, int fallback) {
    // Neither a missing nor an out-of-range value is written back: a stored TimeMode of 7 reads as
    // 0 and stays 7 until a setter replaces it.
    if (!store().has_key(key)) return fallback;
    const int v = store().get_int(key, fallback);
    if (v >= 0 && v <= max) return v;
    engine::Log::line(std::string("settings: ") + key + " " + std::to_string(v) + " is not 0 to " +
                      std::to_string(max) + "; using " + std::to_string(fallback));
    return fallback;
}

void write(const char* key, int v) {
    store().set_int(key, v);
    store().flush();
}

bool system_asks_calm() {
    auto* e = engine::Engine::current();
    return e && e->platform().device().prefers_reduced_motion();
}

}  // namespace

void PlaySettings::Load() {
    time_ = read("TimeMode", 2, 0);
    voice_ = read("VoiceOn", 1, 0);
    // The system's wish serves only as the fallback for an absent key and is not stored, so it is
    // asked again at each load until SetCalmMotion writes a choice.
    const bool asked = !store().has_key("CalmMotion") && system_asks_calm();
    calm_ = read("CalmMotion", 1, asked ? 1 : 0);
    if (asked) engine::Log::line("settings: calm motion, as the system asks for less motion");
    tray_ = read("TrayRight", 1, 0);
    loaded_ = true;
    Apply();
}

void PlaySettings::EnsureLoaded() {
    if (!loaded_) Load();
}

void PlaySettings::Apply() {
    engine::motion::calm = calm_ != 0;
    SoundManager::voiceOn = voice_;
}

PlaySettings::Time PlaySettings::TimeMode() {
    EnsureLoaded();
    return static_cast<Time>(time_);
}

bool PlaySettings::VoiceOn() {
    EnsureLoaded();
    return voice_ != 0;
}

bool PlaySettings::CalmMotion() {
    EnsureLoaded();
    return calm_ != 0;
}

bool PlaySettings::TrayRight() {
    EnsureLoaded();
    return tray_ != 0;
}

void PlaySettings::SetTimeMode(Time t) {
    EnsureLoaded();
    time_ = static_cast<int>(t);
    write("TimeMode", time_);
}

void PlaySettings::SetVoiceOn(bool on) {
    // Loading first matters: Apply also sends calm_, which would still be 0 if the store had not
    // been read.
    EnsureLoaded();
    voice_ = on ? 1 : 0;
    write("VoiceOn", voice_);
    Apply();
    // Clearing the flag is followed by StopVoice so that a line already playing ends too.
    if (!on)
        if (auto* s = SoundManager::Instance()) s->StopVoice();
}

void PlaySettings::SetCalmMotion(bool on) {
    EnsureLoaded();
    calm_ = on ? 1 : 0;
    write("CalmMotion", calm_);
    Apply();
}

void PlaySettings::SetTrayRight(bool on) {
    EnsureLoaded();
    tray_ = on ? 1 : 0;
    write("TrayRight", tray_);
}

void PlaySettings::TrayRightForThisRun(bool on) {
    // Without this, the first later getter would load the store and overwrite the one-run choice.
    EnsureLoaded();
    tray_ = on ? 1 : 0;
}

void PlaySettings::ResetForTests() {
    // Makes the next getter or setter read the store again; stored values are not touched here.
    loaded_ = false;
    time_ = voice_ = calm_ = tray_ = 0;
    engine::motion::calm = false;
}

namespace {
const bool class_state_registered = engine::register_class_state("PlaySettings", &PlaySettings::ResetForTests);
}  // namespace

}  // namespace tidy
