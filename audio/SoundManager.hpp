#pragma once
// The one sound manager: every effect and the music, and the two persisted
// switches "SoundOn" / "MusicOn". Survives scene switches; reached through Instance().
#include <functional>
#include <string_view>
#include <vector>

#include "engine/Audio.hpp"
#include "engine/Component.hpp"
#include "engine/Registry.hpp"

namespace tidy {

class SoundManager : public engine::Component {
public:
    static inline int musicOn = 1;
    static inline int soundOn = 1;
    // The grown-ups' voice switch (PlaySettings sets it at start); the sound
    // switch silences the voice too.
    static inline int voiceOn = 0;
    // The manager, or nullptr when none exists (callers check).
    static SoundManager* Instance();

    engine::Ref<engine::AudioSource> buttonClick, menuMusic, gameplayMusic, toolClick, taskCompleted, error,
        timeCountdown, levelCleared, levelFailed, popup;
    std::vector<engine::NodeRef> soundSource;

    void awake() override;
    void start() override;
    void on_destroy() override;

    void SetSound(bool bEnabled);
    void SetMusic(bool bEnabled);
    void MuteAllSounds();
    void UnmuteAllSounds();
    void Play_PopUp(float time);
    void Play_ButtonClick();
    void Play_ToolClick();
    void Play_Error();
    void Play_TaskCompleted();
    void Play_TimeCountdown();
    void Stop_TimeCountdown();
    void Play_GameplayMusic();
    void Stop_GameplayMusic();
    void Play_MenuMusic();
    void Stop_MenuMusic();

    // Speaks "sounds/voice/<line>.ogg": one line at a time (a new line stops the
    // one before), the music ducked under it until it ends.
    void Say(std::string_view line);
    void StopVoice();
    bool Saying() const;
    void update() override;  // the music back up once the line has ended
    static constexpr float kDuck = 0.3f;

    engine::Routine PlayClip(engine::AudioSource* clip, float time);
    engine::Routine FadeOut(engine::AudioSource* sound, float time);

    const engine::MessageTableBase* messages() const override;
    std::string_view type_name() const override { return "SoundManager"; }
    static void ResetForTests();

private:
    static inline SoundManager* instance_ = nullptr;
    engine::NodeRef voice_;  // the line's source, made at the first line
    std::vector<std::pair<engine::Ref<engine::AudioSource>, float>> ducked_;  // music and its volume before
    void Unduck();
    static const std::function<void()> launch_;  // the launch values, copied before main
};

// Sound and music switches for a settings panel with off markers
// ("SoundOnOff", "MusicOnOff").
class SoundSettings : public engine::Component {
public:
    void start() override { InitialiseSoundSettings(); }
    void InitialiseSoundSettings();
    void SoundOnOff();
    void MusicOnOff();
    const engine::MessageTableBase* messages() const override;
    std::string_view type_name() const override { return "SoundSettings"; }
};

}  // namespace tidy
