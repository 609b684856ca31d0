#pragma once
// A deterministic platform: no window, a fixed screen size, silent sound whose
// clip lengths come from the files, and a device that records what was asked.
#include <string>
#include <vector>

#include "engine/Platform.hpp"

namespace engine {

class SilentAudio : public AudioDevice {
public:
    int play(const std::string& clip, float volume, bool loop) override;
    void stop(int voice) override;
    void set_volume(int, float) override {}
    float clip_length(const std::string& clip) override;
    void pause_all(bool p) override { paused = p; }
    bool paused = false;

private:
    int next_ = 1;
};

class RecordingDevice : public Device {
public:
    std::vector<std::string> opened_urls;
    bool quit_called = false;
    bool screen_awake = false;
    LocalTime time;
    void open_url(const std::string& url) override { opened_urls.push_back(url); }
    void quit() override { quit_called = true; }
    void keep_screen_awake(bool on) override { screen_awake = on; }
    LocalTime local_time() override { return time; }
};

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(Vec2 screen = {1280, 720}) : screen_(screen) {}
    void poll_events(Engine& engine) override;
    Vec2 screen_size() const override { return screen_; }
    void set_screen_size(Vec2 s) { screen_ = s; }
    void render(const DrawList&) override {}
    AudioDevice& audio() override { return audio_; }
    Device& device() override { return device_; }
    RecordingDevice& recording_device() { return device_; }
    bool quit_requested() const override { return device_.quit_called; }

    // Events queued by tests and scripts; delivered at the next poll.
    struct Event {
        bool pointer;
        int id;
        int phase;  // PointerPhase
        Vec2 screen;
        int key;
        bool down;
    };
    void queue_pointer(int id, int phase, Vec2 screen) { events_.push_back({true, id, phase, screen, 0, false}); }
    void queue_key(int key, bool down) { events_.push_back({false, 0, 0, {}, key, down}); }

private:
    Vec2 screen_;
    SilentAudio audio_;
    RecordingDevice device_;
    std::vector<Event> events_;
};

}  // namespace engine
