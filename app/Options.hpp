#pragma once
// The command line of tidy-rooms.
//
// Every option takes "--opt value" or "--opt=value". Numbers must be whole and in
// range, with nothing after them. An option given twice keeps its last value.
// The caller prints ParseResult::error and exits with code 2; on --help it prints
// help_text() and exits 0.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdl/RendererChoice.hpp"

namespace tidy {

struct WindowSize {
    int width = 0, height = 0;
    bool operator==(const WindowSize&) const = default;
};

struct Options {
    bool headless = false;
    std::optional<std::int64_t> frames;  // stop after this many frames
    std::optional<double> seconds;       // stop after this much game time
    std::string data_dir;                // empty: the platform's per-user folder
    std::string assets;                  // empty: the content built in
    std::string scene;                   // empty: "Splash"
    std::string script;                  // input script to play
    std::string record;                  // where to record this session's input
    std::string replay;                  // a recording to replay
    std::optional<std::uint64_t> seed;
    std::string log;          // empty: no log file; "-": standard output
    std::string dump_state;   // where to write the state at the end of the run; "-": standard output
    std::optional<int> room;  // 1..8
    bool autoplay = false;
    bool autoplay_taps = false;  // --autoplay taps: every drag made as two taps
    bool validate = false;
    std::string screenshot;    // PNG to write
    std::optional<double> at;  // game time of the screenshot
    bool tutorial = false;
    std::string now;  // --now: the local date and time at start; empty: the device's
    bool fps = false;
    bool fullscreen = false;
    std::optional<WindowSize> window;
    std::string ads = "local";  // "local" or "none"
    engine::RendererMode renderer = engine::RendererMode::Auto;
    bool help = false;

    bool log_to_stdout() const { return log == "-"; }
};

struct ParseResult {
    Options options;
    std::string error;  // one line, empty on success
    bool ok() const { return error.empty(); }
};

// argv[0] is the program name and is skipped.
ParseResult parse_options(int argc, char** argv);
ParseResult parse_options(const std::vector<std::string>& arguments);  // without the program name

// What a page's link may set. A link is anyone's to write, so it may choose how
// to play but never name a file or a folder: those could empty or replace the saves.
enum class PageUse {
    play,     // taken from a link
    console,  // taken only as "-" (the browser's console)
    never,    // names a file or a folder
};
// nullopt for a name that is no option; name with its dashes: "--room".
std::optional<PageUse> page_use(std::string_view name);

// Usage line and one line per option, ending in a newline.
std::string help_text();

}  // namespace tidy
