#include "engine/sdl/SdlPlatform.hpp"

#include <SDL.h>
#include <SDL_image.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/Engine.hpp"
#include "engine/FileRead.hpp"
#include "engine/Log.hpp"
#include "engine/sdl/SdlAudio.hpp"
#include "engine/sdl/SdlDevice.hpp"
#include "engine/sdl/SdlRenderer.hpp"
#include "engine/sdl/SdlText.hpp"

namespace engine {
namespace {

constexpr double kAwayFramePeriod = 0.1;
constexpr const char* kNoDisplay = "tidy-rooms: no display found; run with --headless, or under Xvfb (xvfb-run)";

std::optional<Key> map_key(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_F11:
            return Key::F11;
        default:
            return std::nullopt;
    }
}

void set_error(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

SdlPlatform::SdlPlatform(const SdlConfig& config) : config_(config) {}

std::unique_ptr<SdlPlatform> SdlPlatform::create(const SdlConfig& config, std::string* error) {
    std::unique_ptr<SdlPlatform> p(new SdlPlatform(config));
    if (!p->init(error)) return nullptr;
    return p;
}

bool SdlPlatform::init(std::string* error) {
    if (config_.width <= 0 || config_.height <= 0) {
        set_error(error, "tidy-rooms: window size must be positive");
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // One stream of touches: fingers as fingers, the mouse as the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");

    Uint32 flags = SDL_INIT_EVENTS | SDL_INIT_TIMER | (config_.headless ? 0u : SDL_INIT_VIDEO);
#if defined(__linux__) && !defined(__ANDROID__)
    // Nothing is typed in this game, yet opening the input method makes Xlib parse
    // the locale's whole compose table, a good part of starting video. Give it an
    // empty one for that moment only, so programs started later keep the user's.
    const bool skip_compose = !config_.headless && !std::getenv("XCOMPOSEFILE");
    if (skip_compose) ::setenv("XCOMPOSEFILE", "/dev/null", 1);
    int started = SDL_Init(flags);
    if (skip_compose) ::unsetenv("XCOMPOSEFILE");
#else
    int started = SDL_Init(flags);
#endif
    if (started != 0) {
        set_error(error, config_.headless ? std::string("tidy-rooms: SDL failed to start: ") + SDL_GetError()
                                          : std::string(kNoDisplay));
        return false;
    }
    sdl_started_ = true;
    if (!config_.headless) {
        // With no X server and no Wayland, SDL falls back to a video driver that
        // draws nowhere: the game would run unseen. Only take it when asked for.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
        if (invisible && !(asked && *asked)) {
            set_error(error, kNoDisplay);
            return false;
        }
    }
    IMG_Init(IMG_INIT_PNG);
    img_started_ = true;

    if (config_.headless) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, config_.width, config_.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) {
            set_error(error, std::string("tidy-rooms: cannot make an offscreen renderer: ") + SDL_GetError());
            return false;
        }
    } else {
        choice_ = decide_renderer(config_.renderer, config_.cache_dir);
        Uint32 wflags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (config_.fullscreen) wflags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Made for GL from the start: SDL would otherwise make the window again
        // for its GL renderer, hiding and showing it (a page's start then told
        // the game it was away and back).
        if (!choice_.software) wflags |= SDL_WINDOW_OPENGL;
        auto open = [&](Uint32 flags) {
            return SDL_CreateWindow("Tidy Rooms", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config_.width,
                                    config_.height, flags);
        };
        window_ = open(wflags);
        if (!window_ && (wflags & SDL_WINDOW_OPENGL)) window_ = open(wflags & ~SDL_WINDOW_OPENGL);  // no GL: software
        if (!window_) {
            set_error(error, std::string("tidy-rooms: cannot open a window: ") + SDL_GetError());
            return false;
        }
#if defined(__EMSCRIPTEN__)
        // The canvas keeps its pixels from one frame to the next (WebGL's
        // preserveDrawingBuffer, which SDL's EGL does not ask for), so a frame
        // redraws only what changed, as in a software window, not the whole canvas.
        EM_ASM({
            var c = Module['canvas'];
            if (!c || c.tidyKeepsPixels) return;
            var get = c.getContext.bind(c);
            c.getContext = function(type, attrs) {
                if (/webgl/.test(type)) attrs = Object.assign({}, attrs || {}, {preserveDrawingBuffer: true});
                return get(type, attrs);
            };
            c.tidyKeepsPixels = true;
        });
        keeps_pixels_ = true;
#endif
    }
    drawer_ = std::make_unique<SdlRenderer>(renderer_);
    if (!config_.cache_dir.empty())
        drawer_->textures().set_disk_cache(config_.cache_dir / "pictures", config_.cache_in_memory);
    if (!config_.cache_dir.empty() && config_.cache_in_memory)
        drawer_->text().set_disk_cache(config_.cache_dir / "pictures");
    if (window_ && !config_.renderer_at_first_frame && !make_renderer(error)) return false;
#if defined(__EMSCRIPTEN__)
    const bool audio_after_gesture = true;  // the browser's rule
#else
    const bool audio_after_gesture = false;
#endif
    audio_ = std::make_unique<SdlAudio>(config_.audio, audio_after_gesture);
    device_ = std::make_unique<SdlDevice>();
    SDL_AddEventWatch(&SdlPlatform::event_watch, this);
    watching_ = true;
    update_size();
    next_frame_ = seconds();
    return true;
}

bool SdlPlatform::make_renderer(std::string* error) {
    Uint32 vs = config_.vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u;
    if (choice_.software) {
        // Straight into the window's own surface: no OpenGL framebuffer behind it
        // (SDL would otherwise open one, and probe OpenGL to decide).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        software_window_ = renderer_ != nullptr;
    } else {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vs);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | vs);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        set_error(error, std::string("tidy-rooms: cannot make a renderer: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        // The software renderer claims vsync but never waits for it: pace from the start.
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
        Log::line(std::string("video: ") + info.name + " renderer" + (vsync_ ? ", vsync" : "") + "; " + choice_.why);
    }
    drawer_->attach(renderer_);
    if (!software_window_) drawer_->set_incremental(keeps_pixels_);
    update_size();
    return true;
}

SdlPlatform::~SdlPlatform() {
    if (watching_) SDL_DelEventWatch(&SdlPlatform::event_watch, this);
    drawer_.reset();
    audio_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (kept_) SDL_FreeSurface(kept_);
    if (window_) SDL_DestroyWindow(window_);
    if (img_started_) IMG_Quit();
    if (sdl_started_) SDL_Quit();
}

std::vector<std::string> SdlPlatform::stop_keeping_pictures() {
    std::vector<std::string> used = drawer_->textures().disk_files_used();
    for (const std::string& name : drawer_->text().disk_files_used()) used.push_back(name);
    drawer_->textures().set_disk_cache({});
    drawer_->text().set_disk_cache({});
    return used;
}

AudioDevice& SdlPlatform::audio() { return *audio_; }
Device& SdlPlatform::device() { return *device_; }
bool SdlPlatform::silent() const { return audio_->silent(); }
Vec2 SdlPlatform::screen_size() const { return size_; }

void SdlPlatform::update_size() {
    int w = 0, h = 0;
    if (renderer_) {
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
    } else if (window_) {
        SDL_GetWindowSizeInPixels(window_, &w, &h);  // what the renderer will draw
    }
    if (w > 0 && h > 0) size_ = {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 SdlPlatform::window_to_drawable(float x, float y) const {
    int ww = 0, wh = 0;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    if (ww <= 0 || wh <= 0) return {x, y};
    return {x * size_.x / static_cast<float>(ww), y * size_.y / static_cast<float>(wh)};
}

int SdlPlatform::finger_pointer(long long finger, bool create) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    int id = 1;  // 0 is the mouse
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [f, p] : fingers_)
            if (p == id) taken = true;
        if (!taken) break;
    }
    fingers_[finger] = id;
    return id;
}

void SdlPlatform::set_away(Engine& engine, Away why, bool on) {
    away_ = on ? (away_ | why) : (away_ & ~why);
    engine.set_app_paused(away_ != 0);
}

void SdlPlatform::set_background_callback(std::function<void()> fn) { on_background_ = std::move(fn); }
void SdlPlatform::set_event_callback(std::function<void()> fn) { on_event_ = std::move(fn); }
long SdlPlatform::frames_drawn() const { return drawer_->frames_drawn(); }

int SdlPlatform::event_watch(void* self, SDL_Event* e) {
    // Runs as the event is posted, possibly before the app loses its last chance
    // to run; the queue would be too late.
    bool leaving = e->type == SDL_APP_WILLENTERBACKGROUND || e->type == SDL_APP_TERMINATING;
    auto* p = static_cast<SdlPlatform*>(self);
#if defined(__EMSCRIPTEN__)
    // A hidden page gets no more frames and may be closed without a word: it
    // pauses now (its music too), not at a next frame that may never come. The
    // browser has one thread, so this is the game's.
    if (e->type == SDL_WINDOWEVENT && (e->window.event == SDL_WINDOWEVENT_HIDDEN || e->window.event == SDL_WINDOWEVENT_SHOWN)) {
        const bool hidden = e->window.event == SDL_WINDOWEVENT_HIDDEN;
        leaving = leaving || hidden;
        if (Engine* engine = Engine::current()) p->set_away(*engine, kHidden, hidden);
    }
#endif
    if (leaving && p->on_background_) p->on_background_();
    // What the player or the system did, not SDL's own bookkeeping (its poll sentinel).
    const bool told = (e->type >= SDL_QUIT && e->type < SDL_SYSWMEVENT) ||
                      (e->type >= SDL_KEYDOWN && e->type < SDL_JOYAXISMOTION) ||
                      (e->type >= SDL_FINGERDOWN && e->type <= SDL_FINGERMOTION);
    if (told && p->on_event_) p->on_event_();
    return 0;
}

void SdlPlatform::poll_events(Engine& engine) {
    update_size();
    for (const SDL_Event& e : waited_) handle(e, engine);
    waited_.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, engine);
}

void SdlPlatform::wait_until(double when) {
    // Waiting on the queue rather than sleeping: a close is seen the moment it
    // comes, not a frame later. The rest waits for the next frame's poll.
    for (double now = seconds(); now < when && !quit_; now = seconds()) {
        SDL_Event e;
        int ms = std::max(1, static_cast<int>(std::ceil((when - now) * 1000)));
        if (!SDL_WaitEventTimeout(&e, ms)) continue;
        if (e.type == SDL_QUIT || e.type == SDL_APP_TERMINATING) quit_ = true;
        waited_.push_back(e);
    }
}

void SdlPlatform::handle(const SDL_Event& e, Engine& engine) {
    Input& in = engine.input();
    if (e.type == SDL_FINGERDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_KEYDOWN) audio_->user_gesture();
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            quit_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouse_down_ = true;
            mouse_at_ = window_to_drawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            in.pointer_event(0, PointerPhase::Down, mouse_at_);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            mouse_at_ = window_to_drawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            if (mouse_down_) in.pointer_event(0, PointerPhase::Move, mouse_at_);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouse_down_) break;
            mouse_down_ = false;
            mouse_at_ = window_to_drawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            in.pointer_event(0, PointerPhase::Up, mouse_at_);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int id = finger_pointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            Vec2 at{e.tfinger.x * size_.x, e.tfinger.y * size_.y};
            PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
            in.pointer_event(id, phase, at);
            if (phase == PointerPhase::Up) fingers_.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            auto k = map_key(e.key.keysym.sym);
            if (!k) break;
            bool down = e.type == SDL_KEYDOWN;
            if (down && *k == Key::F11) toggle_fullscreen();
            in.key_event(*k, down);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    update_size();
                    drawer_->invalidate();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                    drawer_->invalidate();  // the window shows nothing until it is sent whole
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    set_away(engine, kMinimised, true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    drawer_->invalidate();
                    set_away(engine, kMinimised, false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A release outside the window may never come: end the press here.
                    if (mouse_down_) {
                        mouse_down_ = false;
                        in.pointer_event(0, PointerPhase::Up, mouse_at_);
                    }
#if !defined(__EMSCRIPTEN__)
                    // A page keeps playing beside another window; only hidden is away.
                    set_away(engine, kUnfocused, true);
#endif
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    set_away(engine, kUnfocused, false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_DIDENTERBACKGROUND:
            set_away(engine, kBackground, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            set_away(engine, kBackground, false);
            break;
        default:
            break;
    }
}

void SdlPlatform::toggle_fullscreen() {
    if (!window_) return;
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    update_size();
}

void SdlPlatform::redraw_whole() { drawer_->invalidate(); }

void SdlPlatform::prepare(const DrawList& list) {
    drawer_->prepare(list, static_cast<int>(size_.x), static_cast<int>(size_.y));
}

void SdlPlatform::render(const DrawList& list) {
    if (!renderer_ && window_) {
        prepare(list);
        std::string error;
        if (!make_renderer(&error)) {
            Log::line(error);
            quit_ = true;
            return;
        }
    }
    drawer_->draw(list);
    if (config_.headless) SDL_RenderFlush(renderer_);
}

double SdlPlatform::seconds() const {
    static const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / freq;
}

void SdlPlatform::present() {
    // What the frames since the last present changed; none: the window shows this
    // frame already, so it is neither read back nor sent again.
    std::vector<SDL_Rect> changed = drawer_->take_damage();
    const bool still = changed.empty();
    if (!config_.headless && config_.keep_last_frame && !still) {
        int w = static_cast<int>(size_.x), h = static_cast<int>(size_.y);
        if (kept_ && (kept_->w != w || kept_->h != h)) {
            SDL_FreeSurface(kept_);
            kept_ = nullptr;
        }
        if (!kept_) kept_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (kept_) SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, kept_->pixels, kept_->pitch);
    }
    if (config_.headless) return;  // nothing is shown: no reason to wait
    if (quit_) return;             // the run ends with this frame: nobody will see it
    // The drawing is done before the wait, not after it: a frame that draws much
    // (a panel appearing) is then still shown on time.
    if (!still) SDL_RenderFlush(renderer_);
    double period = config_.max_fps > 0 ? 1.0 / config_.max_fps : 0;
    // Away (minimised, unfocused), game time stands and nobody looks: a few
    // frames a second keep the events coming at next to no cost.
    const bool away = away_ != 0;
    if (away) period = std::max(period, kAwayFramePeriod);
    // A still frame is not presented, so vsync would not pace it.
    if ((!vsync_ || away || still) && period > 0) {
        double now = seconds();
        if (now < next_frame_)
            wait_until(next_frame_);
        else
            next_frame_ = now;  // late: do not try to catch up
        next_frame_ += period;
        if (quit_) return;
    }
    if (still) return;
    if (software_window_) {
        // The window's surface keeps last frame's pixels: send it only what changed.
        SDL_Surface* shown = SDL_GetWindowSurface(window_);
        if (shown && (shown->w != drawer_->output_width() || shown->h != drawer_->output_height())) {
            // Resized while the frame was made: what it changed is no longer where
            // it was; send it all, and draw the next one whole.
            drawer_->invalidate();
            SDL_UpdateWindowSurface(window_);
        } else if (shown) {
            SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size()));
        }
    } else {
        SDL_RenderPresent(renderer_);
    }
    if (vsync_ && period > 0) {
        // Some drivers report vsync and do not wait; then pace ourselves.
        double now = seconds();
        if (now - last_present_ < period / 2) {
            if (++fast_presents_ > 30) {
                vsync_ = false;
                next_frame_ = now;
                Log::line("video: vsync does not wait; pacing to " + std::to_string(config_.max_fps) + " fps");
            }
        } else {
            fast_presents_ = 0;
        }
        last_present_ = now;
    }
}

bool SdlPlatform::save_screenshot(const std::filesystem::path& png, std::string* error) {
    SDL_Surface* src = nullptr;
    SDL_Surface* temp = nullptr;
    if (config_.headless) {
        SDL_RenderFlush(renderer_);
        src = surface_;
    } else if (kept_) {
        src = kept_;
    } else {
        int w = static_cast<int>(size_.x), h = static_cast<int>(size_.y);
        temp = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (temp && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, temp->pixels, temp->pitch) == 0)
            src = temp;
    }
    std::string why;
    std::FILE* out = src ? open_for_writing(png, &why) : nullptr;
    SDL_RWops* rw = out ? SDL_RWFromFP(out, SDL_TRUE) : nullptr;
    if (out && !rw) std::fclose(out);
    bool ok = rw && IMG_SavePNG_RW(src, rw, 1) == 0;
    if (!ok)
        set_error(error, "cannot write " + png.string() + ": " +
                             (!src || (out && !rw) ? SDL_GetError() : !out ? why.c_str() : IMG_GetError()));
    if (temp) SDL_FreeSurface(temp);
    return ok;
}

void SdlPlatform::end_process(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

std::filesystem::path SdlPlatform::bundled_assets() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    const std::filesystem::path dir(base);
    SDL_free(base);
    std::error_code ec;
    for (auto p : {dir / "assets", dir / ".." / "share" / "tidy-rooms" / "assets"})
        if (std::filesystem::is_directory(p / "scenes", ec)) return p.lexically_normal();
    return {};
}

std::filesystem::path SdlPlatform::user_cache_dir() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "tidy-rooms";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "tidy-rooms";
    return {};
}

std::filesystem::path SdlPlatform::pref_path() {
    char* p = SDL_GetPrefPath("TidyRooms", "TidyRooms");
    if (!p) return {};
    std::filesystem::path out(p);
    SDL_free(p);
    return out;
}

}  // namespace engine
