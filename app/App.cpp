#include "app/App.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <algorithm>
#endif

#include "ads/LocalAdArt.hpp"
#include "app/FrameClock.hpp"
#include "app/Options.hpp"
#include "app/PageQuery.hpp"
#include "app/PlatformChoice.hpp"
#include "app/QuitSignals.hpp"
#include "app/WebLoop.hpp"
#include "common/GameData.hpp"
#include "common/catalogue/ItemsData.hpp"
#include "devtools/AutoPlayer.hpp"
#include "devtools/CampaignPlayer.hpp"
#include "devtools/StateReport.hpp"
#include "devtools/Validate.hpp"
#include "engine/Engine.hpp"
#include "engine/FileRead.hpp"
#include "engine/InputRecorder.hpp"
#include "engine/InputScript.hpp"
#include "engine/LocalAds.hpp"
#include "engine/LocalClock.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/SettingsStore.hpp"
#include "engine/Workers.hpp"
#include "engine/sdl/SdlPlatform.hpp"
#include "engine/sdl/SdlRasteriser.hpp"
#include "room/RoomScene.hpp"
#include "common/PlaySettings.hpp"
#include "screens/FPS_Counter.hpp"

namespace tidy {
namespace {

// Routes scripted input into the engine during step 1 of each frame.
class ScriptTarget : public engine::InputTarget {
public:
    explicit ScriptTarget(engine::Engine& e) : engine_(e) {}
    void pointer(engine::PointerPhase phase, engine::Vec2 screen) override {
        engine_.input().pointer_event(0, phase, screen);
    }
    void key(engine::Key key, bool down) override { engine_.input().key_event(key, down); }
    std::optional<engine::Vec2> node_screen_point(const std::string& path) override {
        engine::Node* n = engine_.find(path);
        engine::Camera* cam = engine::Camera::main();
        if (!n || !cam) return std::nullopt;
        return cam->world_to_screen(n->world_position().xy());
    }
    engine::Vec2 world_to_screen(engine::Vec2 world) override {
        engine::Camera* cam = engine::Camera::main();
        return cam ? cam->world_to_screen(world) : world;
    }

private:
    engine::Engine& engine_;
};

// Writes every raw event of the session, frame by frame.
class RecordObserver : public engine::Input::Observer {
public:
    explicit RecordObserver(engine::InputRecorder& r) : rec_(r) {}
    void pointer(int, engine::PointerPhase phase, engine::Vec2 screen) override {
        rec_.pointer(frame_index(), phase, screen);
    }
    void key(engine::Key key, bool down) override { rec_.key(frame_index(), key, down); }

private:
    // Events arrive inside a step, after the engine has counted the frame;
    // recordings number frames from 0.
    static int frame_index() { return static_cast<int>(engine::Time::frame_count) - 1; }
    engine::InputRecorder& rec_;
};

#if defined(__EMSCRIPTEN__)
// The page holds the saves for one tab at a time (app/WebSaves.js); the others play without keeping.
// The page's store, for the page's last save (tidy_save_now); the page's loop never
// returns from run_app, so it lives as long as the page.
engine::SettingsStore* g_page_store = nullptr;
engine::SdlPlatform* g_page_sdl = nullptr;  // the same, for tidy_first_frame_drawn

engine::SettingsStore::Access saves_access() {
    return EM_ASM_INT({ return Module['tidySavesHeldElsewhere'] ? 1 : 0; }) ? engine::SettingsStore::Access::read_only
                                                                            : engine::SettingsStore::Access::owner;
}
#else
engine::SettingsStore::Access saves_access() { return engine::SettingsStore::Access::owner; }
#endif

std::filesystem::path settings_file(const Options& o) {
    std::filesystem::path dir = o.data_dir;
#if defined(__EMSCRIPTEN__)
    if (dir.empty()) dir = kWebSavesDir;
#endif
    if (dir.empty()) dir = engine::SdlPlatform::pref_path();
    if (dir.empty()) dir = ".tidy-rooms";  // SDL could not make the per-user folder
    return dir / "settings.json";
}

bool scene_exists(const std::string& name) {
    return std::filesystem::exists(engine::Resources::root() / "scenes" / (name + ".json"));
}

std::string start_scene(const Options& o) {
    if (!o.scene.empty()) return o.scene;
    if (o.room) return "Room";
    for (const char* s : {"Splash", "Room", "Demo"})
        if (scene_exists(s)) return s;
    return "Demo";
}

// The engine's state and the settings as the next start will read them.
bool write_state(const engine::Engine& eng, const engine::SettingsStore& store, const std::string& file) {
    nlohmann::json state = eng.dump_state();
    const engine::SettingsData saved = store.values();
    state["settings"] = {{"ints", saved.ints}, {"texts", saved.texts}};
    if (file == "-") {
        std::cout << state.dump(1) << "\n" << std::flush;
        return static_cast<bool>(std::cout);
    }
    std::string why;
    std::FILE* out = engine::open_for_writing(file, &why);
    if (!out) {
        std::cerr << "tidy-rooms: cannot write " << engine::quote(file) << ": " << why << "\n";
        return false;
    }
    const std::string text = state.dump(1) + "\n";
    bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && ok;
}

// What follows the last frame: the state dump, the recording, the saves, the end.
int finish_run(const FrameClock& clock, engine::Engine& eng, engine::SettingsStore& store, engine::SdlPlatform* sdl,
               const Options& opt, engine::InputRecorder* recorder, std::FILE* log_file);

}  // namespace

int run_app(int argc, char** argv) {
    const auto launched = std::chrono::steady_clock::now();
#if defined(__EMSCRIPTEN__)
    // The page hands over its query as it is (web/shell.html); what a link may set is decided here.
    const PageArguments page = arguments_from_query(argc > 1 ? argv[1] : "");
    ParseResult parsed = parse_options(page.arguments);
#else
    ParseResult parsed = parse_options(argc, argv);
#endif
    if (!parsed.ok()) {
        std::cerr << parsed.error << "\n";
        return 2;
    }
    const Options& opt = parsed.options;
    if (opt.help) {
        std::cout << help_text();
        return 0;
    }
    install_quit_signals();

    std::FILE* log_file = nullptr;
    if (opt.log_to_stdout()) {
        engine::Log::set_sink(stdout);
    } else if (!opt.log.empty()) {
        std::string why;
        log_file = engine::open_for_writing(opt.log, &why);
        if (!log_file) {
            std::cerr << "tidy-rooms: cannot write the log file " << engine::quote(opt.log) << ": " << why << "\n";
            return 2;
        }
        engine::Log::set_sink(log_file);
    }
#if defined(__EMSCRIPTEN__)
    // A page has no file a person could open: its log is the browser's console.
    else {
        engine::Log::set_sink(stdout);
    }
    if (const std::string dropped = dropped_line(page); !dropped.empty()) engine::Log::line(dropped);
#endif
    struct LogCloser {
        std::FILE* f;
        ~LogCloser() {
            engine::Log::set_sink(nullptr);
            if (f) std::fclose(f);
        }
    } log_closer{log_file};

    if (!opt.assets.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(opt.assets, ec)) {
            std::cerr << "tidy-rooms: --assets " << engine::quote(opt.assets) << ": not a folder\n";
            return 2;
        }
        engine::Resources::set_root(opt.assets);
    } else if (auto bundled = engine::SdlPlatform::bundled_assets(); !bundled.empty()) {
        // A bundled or installed copy has its content beside it, not in a checkout.
        engine::Resources::set_root(bundled);
    }
    engine::load_layers();
    if (opt.validate) {
#if defined(__EMSCRIPTEN__)
        std::cerr << "tidy-rooms: --validate is a designer's tool, not in the page; run it on the desktop build\n";
        return 2;
#else
        // It checks for a while and has no frame loop: a signal ends it from outside.
        set_quit_fallback("validate: stopped by a signal before the end", 1);
        engine::SdlRasteriser pictures;
        int problems = validate_content(std::cout, &pictures);
        if (problems == 0) std::cout << "validate: content ok\n";
        return problems == 0 ? 0 : 1;
#endif
    }
    // Shipped content, so a broken catalogue is a packaging fault: say so rather than play empty rooms.
    // The page asks once its first frame is drawn (tidy_first_frame_drawn): the
    // splash needs no room, and reading the catalogue here would hold up the first frame.
#if !defined(__EMSCRIPTEN__)
    if (!ItemsData::LoadProblem().empty()) {
        std::cerr << "tidy-rooms: " << ItemsData::LoadProblem() << "\n";
        return 2;
    }
#endif

    std::optional<engine::InputScript> script;
    std::string script_error;
    const std::string& script_file = !opt.replay.empty() ? opt.replay : opt.script;
    if (!script_file.empty()) {
        script = engine::InputScript::load(script_file, &script_error);
        if (!script) {
            std::cerr << "tidy-rooms: " << script_error << "\n";
            return 2;
        }
    }

    engine::SettingsStore store(settings_file(opt), saves_access());
    engine::SettingsStore::install(&store);
#if defined(__EMSCRIPTEN__)
    g_page_store = &store;
#endif
    struct StoreGuard {
        engine::SettingsStore& s;
        ~StoreGuard() {
            s.flush();
            engine::SettingsStore::install(nullptr);
        }
    } store_guard{store};
    // A signal the frame loop does not see in time (the main thread waiting on a
    // load) still saves, where the main thread is waiting and so not writing.
    set_quit_fallback("quit: ended by a signal before the game could stop", 0, [] {
        // The installed store: a signal has no node to ask, and the store above may be gone.
        engine::while_main_waits([] { engine::SettingsStore::instance().flush(); });
    });

    ChosenPlatform chosen = choose_platform(opt);
    if (!chosen.platform) {
        std::cerr << chosen.error << "\n";
        return 1;
    }
    engine::SdlPlatform* sdl = chosen.sdl;
#if defined(__EMSCRIPTEN__)
    g_page_sdl = sdl;
#endif

    engine::Engine eng(*chosen.platform, opt.seed.value_or(1));
    // Local ads only: nothing leaves the machine. "none" fails every load.
    engine::LocalAdService ads(local_ad_config(opt.ads == "none"));
    engine::AdService::install(&ads);
    struct AdsGuard {
        ~AdsGuard() { engine::AdService::install(nullptr); }
    } ads_guard;
    engine::LocalClock::set_device(&chosen.platform->device());
    engine::LocalClock::set_start(opt.now.empty() ? std::nullopt : engine::LocalClock::parse(opt.now));
    struct ClockGuard {
        ~ClockGuard() {
            engine::LocalClock::set_device(nullptr);
            engine::LocalClock::set_start(std::nullopt);
        }
    } clock_guard;
    add_state_reporters(eng);
    if (sdl) sdl->set_background_callback([&store] { store.flush(); });

    GameData::TestTutorial = opt.tutorial;
    if (opt.room) {
        RoomScene::selectedRoom = *opt.room;
        GameData::CurrentLevel = *opt.room;
    }
    PlaySettings::Load();  // the grown-ups' choices, before any screen reads them
    std::string scene = start_scene(opt);
    if (!eng.scenes().load_now(scene)) {
        std::cerr << "tidy-rooms: " << eng.scenes().last_error() << "\n";
        return 2;
    }
    // Without a room the player goes through the screens, room after room.
    const bool campaign = opt.autoplay && !opt.room && opt.scene.empty();
    AutoPlayer::SetByTaps(opt.autoplay_taps);
    if (campaign)
        CampaignPlayer::attach(eng);
    else if (opt.autoplay)
        AutoPlayer::attach(eng);
    if (opt.fps) FPS_Counter::Show(eng);

    std::unique_ptr<engine::InputRecorder> recorder;
    std::unique_ptr<RecordObserver> observer;
    if (!opt.record.empty()) {
        recorder = std::make_unique<engine::InputRecorder>(opt.record);
        observer = std::make_unique<RecordObserver>(*recorder);
        eng.input().set_observer(observer.get());
    }
    ScriptTarget target(eng);
    FrameClock clock(opt, {eng, store, sdl, script ? &*script : nullptr, &target, recorder.get(), launched});
    auto finish = [&] { return finish_run(clock, eng, store, sdl, opt, recorder.get(), log_file); };
#if defined(__EMSCRIPTEN__)
    run_in_browser(clock, finish);
#else
    while (clock.frame()) {}
    return finish();
#endif
}

namespace {

int finish_run(const FrameClock& clock, engine::Engine& eng, engine::SettingsStore& store, engine::SdlPlatform* sdl,
               const Options& opt, engine::InputRecorder* recorder, std::FILE* log_file) {
    quit_signals_done();
    int exit_code = clock.exit_code();
    if (quit_signal_received()) engine::Log::line("quit: ended by a signal; progress saved");

    eng.notify_quit();
    if (!opt.dump_state.empty() && !write_state(eng, store, opt.dump_state)) exit_code = 1;
    if (recorder) {
        std::string err;
        eng.input().set_observer(nullptr);
        if (!recorder->close(&err)) {
            std::cerr << "tidy-rooms: " << err << "\n";
            exit_code = 1;
        }
    }
    if (sdl) {
        // All that must survive is written; end here rather than tear the scene
        // down and wait for the sound card to play out its buffers.
        store.flush();
        engine::Log::set_sink(nullptr);
        if (log_file) std::fclose(log_file);
#if defined(__SANITIZE_ADDRESS__)
        // Ending at once skips the leak check run at exit; a sanitizer build does it here.
        __lsan_do_leak_check();
#endif
#if !defined(__EMSCRIPTEN__)  // the page's loop ends the program itself
        engine::SdlPlatform::end_process(exit_code);
#endif
    }
    return exit_code;
}

}  // namespace

}  // namespace tidy

#if defined(__EMSCRIPTEN__)
// The page calls this as it goes (pagehide), when no frame may come again.
extern "C" EMSCRIPTEN_KEEPALIVE void tidy_save_now() {
    if (tidy::g_page_store) tidy::g_page_store->flush();
}

// The page calls this once the first frame is drawn. The catalogue is checked
// (a broken one ends the game, as at a native start). The rasters that frame read
// or made stay in the cache folder for the page to keep (app/WebPictures.js), the
// rest go, and no more are written: the folder is in memory, and a tablet's
// memory is better spent on the game.
extern "C" EMSCRIPTEN_KEEPALIVE void tidy_first_frame_drawn() {
    if (!tidy::ItemsData::LoadProblem().empty()) {
        std::cerr << "tidy-rooms: " << tidy::ItemsData::LoadProblem() << "\n";
        std::fflush(nullptr);
        emscripten_force_exit(2);
    }
    if (!tidy::g_page_sdl) return;
    const std::vector<std::string> used = tidy::g_page_sdl->stop_keeping_pictures();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(tidy::kWebCacheDir) / "pictures", ec))
        if (std::find(used.begin(), used.end(), e.path().filename().string()) == used.end())
            std::filesystem::remove(e.path(), ec);
}
#endif
