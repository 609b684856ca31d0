// The spoken lines: who speaks when, that lines never overlap, that the music
// ducks under a line, and that the voice and sound switches both silence it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "RoomTestSupport.hpp"
#include "common/PlaySettings.hpp"

namespace {

using tidy::SoundManager;

// Checks which voice clips the game starts, by counting their names in the record of played
// sounds, and whether SoundManager still reports a line under way. Each room test sets its
// switches through a function handed to RoomRun, then sets off a line by pausing, by a refused
// move or by letting the tutorial run. Counts reach back to the last clearing of that record. The
// last test opens no room and looks for the files on disk.
int said(const engine::Harness& h, const std::string& line) {
    const std::string clip = "sounds/voice/" + line + ".ogg";
    return static_cast<int>(std::count_if(h.sounds().begin(), h.sounds().end(),
                                          [&](const engine::PlayedSound& s) { return s.clip == clip; }));
}

// The voice is off by default, so a test that expects a line has to turn it on.
void voice_on(engine::Harness& h) { h.settings().set_int("VoiceOn", 1); }

TEST(Voice, PopUpsAndARefusedMoveSpeakAndTheMusicDucksUnderALine) {
    roomtest::RoomRun run(1, 1, {1280, 720}, &voice_on);
    ASSERT_TRUE(run.loaded);
    run->step_seconds(2.2f);
    SoundManager* sm = SoundManager::Instance();
    ASSERT_NE(sm, nullptr);
    engine::AudioSource* music = sm->gameplayMusic.get();
    ASSERT_TRUE(music && music->is_playing());
    // Read before any line plays, because a line lowers it; both later volume checks are measured
    // against it.
    const float full = music->volume;
    engine::clear_sounds_played();
    ASSERT_TRUE(run->tap("Canvas/TopBar/BtnPause"));
    EXPECT_EQ(said(*run, "paused"), 1);
    EXPECT_TRUE(sm->Saying());
    EXPECT_FLOAT_EQ(music->volume, full * SoundManager::kDuck);
    // A new line stops the one before: never two at once.
    tidy::Item::Refuse();
    // Saying() tells only that some line plays, so it is the count that shows the second one
    // started.
    EXPECT_EQ(said(*run, "try_again"), 1);
    EXPECT_TRUE(sm->Saying());
    run->step_seconds(4);
    EXPECT_FALSE(sm->Saying());
    EXPECT_FLOAT_EQ(music->volume, full);
}

TEST(Voice, TheVoiceSwitchAndTheSoundSwitchEachSilenceIt) {
    struct Case {
        const char* what;
        void (*before)(engine::Harness&);
    };
    // The sound case turns the voice on, so its silence can come only from the sound switch.
    const Case cases[] = {
        {"voice off (the default)", nullptr},
        {"sound off", [](engine::Harness& h) {
             h.settings().set_int("VoiceOn", 1);
             h.settings().set_int("SoundOn", 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        roomtest::RoomRun run(1, 1, {1280, 720}, c.before);
        ASSERT_TRUE(run.loaded);
        run->step_seconds(2.2f);
        engine::clear_sounds_played();
        ASSERT_TRUE(run->tap("Canvas/TopBar/BtnPause"));
        tidy::Item::Refuse();
        EXPECT_EQ(said(*run, "paused") + said(*run, "try_again"), 0);
        EXPECT_FALSE(SoundManager::Instance()->Saying());
    }
    // Switched off while a line plays: it stops at once.
    roomtest::RoomRun run(1, 1, {1280, 720}, &voice_on);
    ASSERT_TRUE(run.loaded);
    run->step_seconds(2.2f);
    tidy::Item::Refuse();
    ASSERT_TRUE(SoundManager::Instance()->Saying());
    tidy::PlaySettings::SetVoiceOn(false);
    // No step lies between the switch and this check, so the line has to stop within the call
    // itself.
    EXPECT_FALSE(SoundManager::Instance()->Saying());
}

TEST(Voice, TheTutorialSaysEachStep) {
    roomtest::RoomRun run(1, 1, {1280, 720}, [](engine::Harness& h) {
        h.settings().set_int("VoiceOn", 1);
        h.settings().set_int("TUTORIAL", 0);
    });
    ASSERT_TRUE(run.loaded);
    run->step_seconds(8);
    // At least one, not exactly one, as an idle player is shown the tool again.
    EXPECT_GE(said(*run, "tutorial_tool"), 1);
}

TEST(Voice, EveryLineTheGameAsksForIsInTheContent) {
    for (const char* line : {"tutorial_tool", "tutorial_tap", "tutorial_drag", "tutorial_hint", "paused",
                             "room_clean", "all_clean", "times_up", "play", "try_again", "room1", "room8"})
        EXPECT_TRUE(std::filesystem::is_regular_file(std::string(TIDY_ASSETS_DIR) + "/sounds/voice/" + line + ".ogg"))
            << line;
}

}  // namespace
