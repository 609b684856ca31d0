#pragma once
// What a platform supplies to the engine: events, screen, drawing, sound, device.
// The SDL platform and the headless one implement it; nothing above sees SDL.
#include <cstdint>
#include <string>

#include "engine/Math.hpp"

namespace engine {

class Engine;
struct DrawList;

// Sound output. The engine keeps track of what plays (AudioSource); a device only
// makes it heard.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Returns a voice handle (> 0), or 0 when nothing could be played.
    virtual int play(const std::string& clip, float volume, bool loop) = 0;
    virtual void stop(int voice) = 0;
    virtual void set_volume(int voice, float volume) = 0;
    // Length of a clip in seconds; 0 when unknown.
    virtual float clip_length(const std::string& clip) = 0;
    // While paused nothing is heard; what plays, and what starts meanwhile, goes
    // on from where it was when resumed.
    virtual void pause_all(bool /*paused*/) {}
};

struct LocalTime {
    int year = 2026, month = 1, day = 1, hour = 12, minute = 0, second = 0;
};

class Device {
public:
    virtual ~Device() = default;
    virtual void open_url(const std::string& url) = 0;
    virtual void quit() = 0;
    virtual void keep_screen_awake(bool on) = 0;
    virtual LocalTime local_time() = 0;
    // The system asks for less motion (a browser's prefers-reduced-motion).
    virtual bool prefers_reduced_motion() { return false; }
};

class Platform {
public:
    virtual ~Platform() = default;
    // Feeds this frame's pointer and key events to engine.input().
    virtual void poll_events(Engine& engine) = 0;
    virtual Vec2 screen_size() const = 0;  // pixels
    virtual void render(const DrawList& list) = 0;
    // Makes ready what drawing these commands would need (pictures), without
    // drawing, and keeps it from being dropped as unused for now.
    virtual void prepare(const DrawList& /*list*/) {}
    virtual AudioDevice& audio() = 0;
    virtual Device& device() = 0;
    virtual bool quit_requested() const = 0;
};

}  // namespace engine
