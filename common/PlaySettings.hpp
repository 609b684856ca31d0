#pragma once
// The grown-ups' choices: how the clock runs, the voice, how much things move,
// and on which side the tool tray sits. Each is an integer in the settings
// store, read once at start (and again after ResetForTests); a value out of
// range is reported once and read as the default. The defaults are the game as
// designed: the clock as designed, no voice, full motion, tray on the left.
//
//   "TimeMode"   0 as designed, 1 relaxed (three times the allowance), 2 off
//   "VoiceOn"    1 the spoken lines play
//   "CalmMotion" 1 no bounces, shakes or flying particles; fades, not slides.
//                Absent: what the system asks for (a browser's reduced motion)
//   "TrayRight"  1 the tool tray on the right and the trash on the left
#include <string>

namespace tidy {

class PlaySettings {
public:
    PlaySettings() = delete;
    enum class Time { designed = 0, relaxed = 1, off = 2 };

    static Time TimeMode();
    static bool VoiceOn();
    static bool CalmMotion();
    static bool TrayRight();
    static int TimeFactor() { return TimeMode() == Time::relaxed ? 3 : 1; }
    static bool Timed() { return TimeMode() != Time::off; }

    // Writes the store, flushes it and applies the change at once.
    static void SetTimeMode(Time t);
    static void SetVoiceOn(bool on);
    static void SetCalmMotion(bool on);
    static void SetTrayRight(bool on);
    // The tray's side for this run only, not stored (the legibility check).
    static void TrayRightForThisRun(bool on);

    // Reads the store now (start-up); later reads use what it read.
    static void Load();
    static void ResetForTests();

private:
    static void EnsureLoaded();
    static void Apply();  // engine-wide effects (calm motion)
    static inline bool loaded_ = false;
    static inline int time_ = 0, voice_ = 0, calm_ = 0, tray_ = 0;
};

}  // namespace tidy
