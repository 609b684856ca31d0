#pragma once
// The SDL2 platform: a window (or an offscreen surface), drawing, text, sound,
// touch/mouse/keys, the device, frame pacing and screenshots.
//
// Use:
//   engine::SdlConfig cfg;               // 1280x720 window, vsync
//   std::string err;
//   auto platform = engine::SdlPlatform::create(cfg, &err);
//   if (!platform) { fprintf(stderr, "%s\n", err.c_str()); return 1; }
//   platform->set_background_callback([&] { store.flush(); });
//   engine::Engine engine(*platform);
//   ... load a scene ...
//   double last = platform->seconds();
//   while (!engine.quitting()) {
//       double now = platform->seconds();
//       engine.step(std::min(now - last, 0.1));   // renders through render()
//       last = now;
//       platform->present();                      // shows it, paces to ~60 fps
//   }
//
// Coordinates: screen_size() and every pointer position are in drawable pixels
// (on a high-DPI screen more than the window's size), y down. The mouse is
// pointer 0; fingers are pointers 1, 2, ... while they touch. F11 toggles
// fullscreen (and reaches the game as Key::F11); Escape and the Android back
// button are Key::Escape.
//
// Offscreen (headless) mode draws with the software renderer into a surface: no
// window and no display needed; present() returns at once (nothing is shown, so
// nothing is paced).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Platform.hpp"
#include "engine/sdl/RendererChoice.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace engine {

class SdlAudio;
class SdlDevice;
class SdlRenderer;

struct SdlConfig {
    int width = 1280, height = 720;  // window or surface size
    bool fullscreen = false;         // desktop fullscreen
    bool headless = false;           // offscreen surface, software renderer, no window
    bool vsync = true;
    bool audio = true;  // false: silent
    int max_fps = 60;   // windowed without vsync; 0 = no limit
    // Windowed: copy every frame before it is shown, so save_screenshot() works at
    // any time. Without it save_screenshot() reads the frame drawn but not yet
    // presented (call it between engine.step() and present()).
    bool keep_last_frame = false;
    // Windowed: the accelerated renderer or SDL's software one (RendererChoice.hpp).
    RendererMode renderer = RendererMode::Auto;
    // Where what is worth keeping between runs goes (the renderer probe, rasterised
    // pictures); empty: nothing is kept.
    std::filesystem::path cache_dir;
    // The cache folder is in memory: every raster drawn is kept there, small ones
    // and text blocks too.
    bool cache_in_memory = false;
    // Windowed: the renderer is made at the first frame, once that frame's pictures
    // are rasterised. A fresh browser's first WebGL context waits for its GPU
    // process to come up, a few hundred milliseconds that the rasterising then fills.
    bool renderer_at_first_frame = false;
};

class SdlPlatform : public Platform {
public:
    // nullptr and a one-line *error when SDL, the window or the renderer fail.
    static std::unique_ptr<SdlPlatform> create(const SdlConfig& config, std::string* error);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // engine::Platform
    void poll_events(Engine& engine) override;
    Vec2 screen_size() const override;
    void render(const DrawList& list) override;  // draws; present() shows it
    void prepare(const DrawList& list) override;
    AudioDevice& audio() override;
    Device& device() override;
    bool quit_requested() const override { return quit_; }

    // Shows the drawn frame (drawn into the window's surface: only what changed);
    // with no working vsync, waits to max_fps first, taking the events that come
    // meanwhile for the next poll_events(). After a quit it returns at once.
    // Offscreen: does nothing.
    void present();
    // Monotonic seconds since an arbitrary start.
    double seconds() const;
    // Writes the last drawn frame as a PNG. false and *error on failure.
    bool save_screenshot(const std::filesystem::path& png, std::string* error);
    // Called at once when a phone says the app goes to the background or is being
    // ended (it may get no more time after that): flush what must survive here.
    // Careful: on a phone this can run on the system's thread, not the game's.
    void set_background_callback(std::function<void()> fn);
    // Called at once, as it is posted, for every event of the player or the
    // system (a touch, a key, the window, a quit): a loop that waits long between
    // still frames takes up its pace again.
    void set_event_callback(std::function<void()> fn);
    // Frames that changed what the window shows, so far.
    long frames_drawn() const;
    void toggle_fullscreen();
    // The next frame is drawn whole, though nothing changed.
    void redraw_whole();
    bool headless() const { return config_.headless; }
    bool silent() const;

    // Ends the process at once with code: no teardown, no wait for the audio
    // device to drain. Standard streams are flushed; all else must be saved first.
    [[noreturn]] static void end_process(int code);

    // The assets of a bundled or installed copy: "assets" beside the program, else
    // "../share/tidy-rooms/assets" from it; empty when neither holds scenes (a
    // build tree, which uses the checkout's).
    static std::filesystem::path bundled_assets();

    // Where the per-user settings live; empty when SDL cannot make the folder.
    static std::filesystem::path pref_path();
    // The per-user cache folder ($XDG_CACHE_HOME/tidy-rooms, else ~/.cache/tidy-rooms);
    // empty when there is no home.
    static std::filesystem::path user_cache_dir();

    // Keeps no more rasters in the cache folder; the names of those it read or
    // wrote there until now (a page keeps its first frame's).
    std::vector<std::string> stop_keeping_pictures();

    // For benchmarks and tools.
    SDL_Renderer* sdl_renderer() const { return renderer_; }
    SdlRenderer& drawer() { return *drawer_; }

private:
    explicit SdlPlatform(const SdlConfig& config);
    bool init(std::string* error);
    bool make_renderer(std::string* error);
    void handle(const SDL_Event& e, Engine& engine);
    void update_size();
    Vec2 window_to_drawable(float x, float y) const;
    int finger_pointer(long long finger, bool create);
    // Why the app is away; it is paused (Engine::set_app_paused) while any holds.
    enum Away : unsigned { kMinimised = 1, kUnfocused = 2, kBackground = 4, kHidden = 8 };
    void set_away(Engine& engine, Away why, bool on);
    static int event_watch(void* self, SDL_Event* e);
    void wait_until(double when);  // seconds(); events that come are kept for poll_events

    SdlConfig config_;
    bool sdl_started_ = false;
    bool img_started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    RendererDecision choice_;  // windowed
    SDL_Surface* surface_ = nullptr;  // offscreen target
    SDL_Surface* kept_ = nullptr;     // last frame, with keep_last_frame
    std::unique_ptr<SdlRenderer> drawer_;
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<SdlDevice> device_;
    std::function<void()> on_background_, on_event_;
    bool watching_ = false;
    Vec2 size_;
    bool quit_ = false;
    unsigned away_ = 0;  // Away bits
    bool mouse_down_ = false;
    Vec2 mouse_at_;
    std::map<long long, int> fingers_;  // SDL finger id -> pointer id
    std::vector<SDL_Event> waited_;     // taken while pacing, not yet handled
    bool vsync_ = false;
    bool software_window_ = false;  // drawing straight into the window's surface
    bool keeps_pixels_ = false;     // the GPU's target keeps its pixels between frames (the page's canvas)
    int fast_presents_ = 0;         // vsync that does not wait is no vsync
    double next_frame_ = 0;
    double last_present_ = 0;
};

}  // namespace engine
