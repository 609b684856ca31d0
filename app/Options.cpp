#include "app/Options.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/FromChars.hpp"
#include "engine/LocalClock.hpp"
#include "engine/Log.hpp"

namespace tidy {
namespace {

// Parses all of text or nothing.
template <typename T>
std::optional<T> whole(std::string_view text) {
    T value{};
    auto [end, ec] = engine::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<double> finite_seconds(std::string_view text) {
    auto v = whole<double>(text);
    if (!v || !std::isfinite(*v) || *v < 0) return std::nullopt;
    return *v == 0 ? 0.0 : *v;  // no "-0"
}

std::optional<WindowSize> window_size(std::string_view text) {
    size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    auto w = whole<int>(text.substr(0, x));
    auto h = whole<int>(text.substr(x + 1));
    auto fits = [](int v) { return v >= 200 && v <= 8192; };
    if (!w || !h || !fits(*w) || !fits(*h)) return std::nullopt;
    return WindowSize{*w, *h};
}

struct OptionDef {
    std::string_view name;
    std::string_view value;  // empty for a flag
    std::string_view help;
    PageUse page;
    // Returns an error tail ("needs ..., got 'x'") or empty.
    std::function<std::string(Options&, std::string_view)> set;
};

std::string got(std::string_view what, std::string_view text) {
    return "needs " + std::string(what) + ", got " + engine::quote(text);
}

auto flag(bool Options::*member) {
    return [member](Options& o, std::string_view) {
        o.*member = true;
        return std::string();
    };
}

auto text(std::string Options::*member, std::string_view what) {
    return [member, what](Options& o, std::string_view v) {
        if (v.empty()) return "needs " + std::string(what);
        o.*member = std::string(v);
        return std::string();
    };
}

auto seconds_of(std::optional<double> Options::*member) {
    return [member](Options& o, std::string_view v) {
        auto s = finite_seconds(v);
        if (!s) return got("a number of seconds, 0 or more", v);
        o.*member = *s;
        return std::string();
    };
}

const std::vector<OptionDef>& option_defs() {
    static const std::vector<OptionDef> all = {
        {"--headless", "", "run without a window (fixed 1/60 s steps)", PageUse::play, flag(&Options::headless)},
        {"--frames", "N", "stop after N frames", PageUse::play,
         [](Options& o, std::string_view v) {
             auto n = whole<std::int64_t>(v);
             if (!n) return got("a whole number", v);
             if (*n < 0) return got("a whole number of 0 or more", v);
             o.frames = *n;
             return std::string();
         }},
        {"--seconds", "S", "stop after S seconds of game time", PageUse::play, seconds_of(&Options::seconds)},
        {"--data-dir", "DIR", "keep the saved settings in DIR instead of the per-user folder", PageUse::never,
         text(&Options::data_dir, "a folder")},
        {"--assets", "DIR", "take the content (scenes, resources, art) from DIR instead of the built-in folder", PageUse::never,
         text(&Options::assets, "a folder")},
        {"--scene", "NAME", "start in scene NAME (e.g. Room, Demo)", PageUse::play,
         [](Options& o, std::string_view v) {
             // A name, never a path: it becomes scenes/NAME.json, and a link may set it.
             const bool plain = !v.empty() && v.size() <= 64 && std::all_of(v.begin(), v.end(), [](char c) {
                 return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
             });
             if (!plain) return got("a scene name (letters, digits, '_' and '-')", v);
             o.scene = std::string(v);
             return std::string();
         }},
        {"--script", "FILE", "play the scripted input in FILE", PageUse::never, text(&Options::script, "a file name")},
        {"--record", "FILE", "record this session's input to FILE", PageUse::never, text(&Options::record, "a file name")},
        {"--replay", "FILE", "replay a recording made with --record", PageUse::never, text(&Options::replay, "a file name")},
        {"--seed", "N", "seed the random numbers with N (0 to 2^64-1)", PageUse::play,
         [](Options& o, std::string_view v) {
             auto n = whole<std::uint64_t>(v);
             if (!n) return got("a whole number from 0 to 18446744073709551615", v);
             o.seed = *n;
             return std::string();
         }},
        {"--log", "FILE", "write the log to FILE (\"-\" for standard output)", PageUse::console, text(&Options::log, "a file name")},
        {"--dump-state", "FILE",
         "write the game state as JSON to FILE at the end of the run (\"-\" for standard output)", PageUse::console,
         text(&Options::dump_state, "a file name")},
        {"--room", "N", "start directly in room N (1 to 8)", PageUse::play,
         [](Options& o, std::string_view v) {
             auto n = whole<int>(v);
             if (!n || *n < 1 || *n > 8) return got("a room number from 1 to 8", v);
             o.room = *n;
             return std::string();
         }},
        {"--autoplay", "[taps]",
         "let the built-in player solve the room and print a summary line; with taps, every drag as two taps",
         PageUse::play,
         [](Options& o, std::string_view v) {
             if (!v.empty() && v != "taps" && v != "drags") return got("taps, drags or nothing", v);
             o.autoplay = true;
             o.autoplay_taps = v == "taps";
             return std::string();
         }},
        {"--validate", "", "check the content (of --assets DIR, if given) and exit", PageUse::play, flag(&Options::validate)},
        {"--screenshot", "FILE", "render a frame to the PNG FILE and exit", PageUse::never, text(&Options::screenshot, "a file name")},
        {"--at", "S", "take the screenshot after S seconds of game time", PageUse::play, seconds_of(&Options::at)},
        {"--tutorial", "", "run the tutorial whatever the saved flag says", PageUse::play, flag(&Options::tutorial)},
        {"--now", "YYYY-MM-DDTHH:MM", "set the device's local date and time at start (daily rewards)", PageUse::play,
         [](Options& o, std::string_view v) {
             if (!engine::LocalClock::parse(v)) return got("a local date and time like 2026-05-14T09:30", v);
             o.now = std::string(v);
             return std::string();
         }},
        {"--fps", "", "show the frame rate at the top of the screen", PageUse::play, flag(&Options::fps)},
        {"--fullscreen", "", "open the window full screen", PageUse::play, flag(&Options::fullscreen)},
        {"--window", "WxH", "open a window of W by H pixels (each 200 to 8192), e.g. 1280x720", PageUse::play,
         [](Options& o, std::string_view v) {
             auto w = window_size(v);
             if (!w) return got("WIDTHxHEIGHT with each from 200 to 8192", v);
             o.window = *w;
             return std::string();
         }},
        {"--ads", "local|none", "the local ad service (default), or none: every ad fails to load, as offline", PageUse::play,
         [](Options& o, std::string_view v) {
             if (v != "local" && v != "none") return got("local or none", v);
             o.ads = std::string(v);
             return std::string();
         }},
        {"--renderer", "MODE", "draw with auto (probe the machine), gpu or software", PageUse::play,
         [](Options& o, std::string_view v) {
             auto m = engine::parse_renderer_mode(v);
             if (!m) return got("auto, gpu or software", v);
             o.renderer = *m;
             return std::string();
         }},
        {"--help", "", "show this help and exit", PageUse::play, flag(&Options::help)},
    };
    return all;
}

const OptionDef* find_option(std::string_view name) {
    if (name == "-h") name = "--help";
    for (const auto& s : option_defs())
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace

std::optional<PageUse> page_use(std::string_view name) {
    for (const auto& s : option_defs())
        if (s.name == name) return s.page;
    return std::nullopt;
}

ParseResult parse_options(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    static char program[] = "tidy-rooms";
    argv.push_back(program);
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    return parse_options(static_cast<int>(argv.size()), argv.data());
}

ParseResult parse_options(int argc, char** argv) {
    ParseResult r;
    auto fail = [&](const std::string& message) {
        if (r.error.empty()) r.error = "tidy-rooms: " + message;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.size() < 2 || arg[0] != '-' || arg == "--") {
            fail("unexpected argument " + engine::quote(arg) + " (see --help)");
            continue;
        }
        size_t eq = arg.find('=');
        std::string_view name = arg.substr(0, eq);
        const OptionDef* def = find_option(name);
        if (!def) {
            fail("unknown option " + engine::quote(name) + " (see --help)");
            continue;
        }
        std::string_view value;
        const bool optional_value = !def->value.empty() && def->value.front() == '[';
        if (optional_value) {
            // Only a plain word after it is its value.
            if (eq != std::string_view::npos)
                value = arg.substr(eq + 1);
            else if (i + 1 < argc && argv[i + 1][0] != '-' && argv[i + 1][0] != '\0')
                value = argv[++i];
        } else if (def->value.empty()) {
            if (eq != std::string_view::npos) {
                fail(std::string(def->name) + " takes no value, got " + engine::quote(arg));
                continue;
            }
        } else if (eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--") {
            value = argv[++i];
        } else {
            fail(std::string(def->name) + " needs a value (" + std::string(def->value) + ")");
            continue;
        }
        std::string why = def->set(r.options, value);
        if (!why.empty()) fail(std::string(def->name) + " " + why);
    }
    // Help is what was asked for, even beside a mistake.
    if (r.options.help) {
        r.error.clear();
        return r;
    }
    if (!r.error.empty()) return r;

    const Options& o = r.options;
    if (!o.script.empty() && !o.replay.empty()) fail("--script and --replay both drive the input; give one");
    // Recording over the file being replayed would destroy it.
    else if (!o.record.empty() && !o.replay.empty())
        fail("--record and --replay cannot be used together");
    else if (o.fullscreen && o.window)
        fail("--fullscreen and --window cannot be used together");
    return r;
}

std::string help_text() {
    std::string out =
        "usage: tidy-rooms [options]\n"
        "With no options, opens a window and starts the game.\n"
        "Options take \"--opt value\" or \"--opt=value\"; a wrong command line exits with code 2.\n";
    for (const auto& s : option_defs()) {
        std::string left = "  ";
        left += s.name;
        if (!s.value.empty()) {
            left += ' ';
            left += s.value;
        }
        if (left.size() < 22)
            left.resize(22, ' ');
        else
            left += "  ";
        out += left + std::string(s.help) + "\n";
    }
    return out;
}

}  // namespace tidy
