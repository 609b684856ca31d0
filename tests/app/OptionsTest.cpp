#include "app/Options.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

using tidy::Options;
using tidy::parse_options;

namespace {

tidy::ParseResult parse(std::vector<std::string> args) {
    args.insert(args.begin(), "tidy-rooms");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return parse_options(static_cast<int>(args.size()), argv.data());
}

std::string joined(const std::vector<std::string>& args) {
    std::string s;
    for (const auto& a : args) s += a + " ";
    return s;
}

struct GoodCase {
    std::vector<std::string> args;
    std::function<void(const Options&)> check;
};

TEST(OptionsTest, GoodCommandLines) {
    const std::vector<GoodCase> cases = {
        {{},
         [](const Options& o) {
             EXPECT_FALSE(o.headless);
             EXPECT_FALSE(o.frames);
             EXPECT_FALSE(o.room);
             EXPECT_TRUE(o.log.empty());
         }},
        {{"--headless", "--frames", "120"},
         [](const Options& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.frames, 120);
         }},
        {{"--frames=0"}, [](const Options& o) { EXPECT_EQ(o.frames, 0); }},
        {{"--seconds", "2.5"}, [](const Options& o) { EXPECT_EQ(o.seconds, 2.5); }},
        {{"--seconds=0"}, [](const Options& o) { EXPECT_EQ(o.seconds, 0.0); }},
        {{"--seed", "18446744073709551615"},
         [](const Options& o) { EXPECT_EQ(o.seed, UINT64_C(18446744073709551615)); }},
        {{"--seed=0"}, [](const Options& o) { EXPECT_EQ(o.seed, 0u); }},
        {{"--room", "1"}, [](const Options& o) { EXPECT_EQ(o.room, 1); }},
        {{"--room=8"}, [](const Options& o) { EXPECT_EQ(o.room, 8); }},
        {{"--window", "1280x720"},
         [](const Options& o) {
             EXPECT_EQ(o.window, (tidy::WindowSize{1280, 720}));
         }},
        {{"--window=200x8192"},
         [](const Options& o) {
             EXPECT_EQ(o.window, (tidy::WindowSize{200, 8192}));
         }},
        {{}, [](const Options& o) { EXPECT_EQ(o.renderer, engine::RendererMode::Auto); }},
        {{"--renderer", "software"}, [](const Options& o) { EXPECT_EQ(o.renderer, engine::RendererMode::Software); }},
        {{"--renderer=gpu"}, [](const Options& o) { EXPECT_EQ(o.renderer, engine::RendererMode::Gpu); }},
        {{"--renderer", "gpu", "--renderer", "auto"},
         [](const Options& o) { EXPECT_EQ(o.renderer, engine::RendererMode::Auto); }},
        {{"--log", "-"}, [](const Options& o) { EXPECT_TRUE(o.log_to_stdout()); }},
        {{"--log=run.log"},
         [](const Options& o) {
             EXPECT_EQ(o.log, "run.log");
             EXPECT_FALSE(o.log_to_stdout());
         }},
        {{"--data-dir", "/tmp/d", "--scene", "Map", "--script", "in.script", "--dump-state", "s.json"},
         [](const Options& o) {
             EXPECT_EQ(o.data_dir, "/tmp/d");
             EXPECT_EQ(o.scene, "Map");
             EXPECT_EQ(o.script, "in.script");
             EXPECT_EQ(o.dump_state, "s.json");
         }},
        {{"--record", "r.rec"}, [](const Options& o) { EXPECT_EQ(o.record, "r.rec"); }},
        {{"--replay=r.rec"}, [](const Options& o) { EXPECT_EQ(o.replay, "r.rec"); }},
        {{"--screenshot", "a.png", "--at", "3"},
         [](const Options& o) {
             EXPECT_EQ(o.screenshot, "a.png");
             EXPECT_EQ(o.at, 3.0);
         }},
        {{"--autoplay", "--validate", "--tutorial", "--fullscreen"},
         [](const Options& o) {
             EXPECT_TRUE(o.autoplay);
             EXPECT_TRUE(o.validate);
             EXPECT_TRUE(o.tutorial);
             EXPECT_TRUE(o.fullscreen);
         }},
        {{"--autoplay", "taps", "--room", "2"},
         [](const Options& o) {
             EXPECT_TRUE(o.autoplay);
             EXPECT_TRUE(o.autoplay_taps);
             EXPECT_EQ(o.room, 2);
         }},
        {{"--autoplay=drags"}, [](const Options& o) { EXPECT_FALSE(o.autoplay_taps); }},
        {{"--autoplay", "--headless"},
         [](const Options& o) {
             EXPECT_TRUE(o.autoplay);
             EXPECT_FALSE(o.autoplay_taps);
             EXPECT_TRUE(o.headless);
         }},
        // A value may itself contain '='.
        {{"--script=a=b.script"}, [](const Options& o) { EXPECT_EQ(o.script, "a=b.script"); }},
        {{"--frames", "5", "--frames", "7"}, [](const Options& o) { EXPECT_EQ(o.frames, 7); }},
        {{"--help"}, [](const Options& o) { EXPECT_TRUE(o.help); }},
        {{"-h"}, [](const Options& o) { EXPECT_TRUE(o.help); }},
        {{"--foo", "--help"}, [](const Options& o) { EXPECT_TRUE(o.help); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.args));
        auto r = parse(c.args);
        ASSERT_TRUE(r.ok()) << r.error;
        c.check(r.options);
    }
}

struct BadCase {
    std::vector<std::string> args;
    std::string error;  // the whole expected message
};

TEST(OptionsTest, BadCommandLinesSayWhatIsWrongOnOneLine) {
    const std::vector<BadCase> cases = {
        {{"--foo"}, "tidy-rooms: unknown option '--foo' (see --help)"},
        {{"--foo=1"}, "tidy-rooms: unknown option '--foo' (see --help)"},
        {{"room"}, "tidy-rooms: unexpected argument 'room' (see --help)"},
        {{"-"}, "tidy-rooms: unexpected argument '-' (see --help)"},
        {{"--frames", "x"}, "tidy-rooms: --frames needs a whole number, got 'x'"},
        {{"--frames", "12x"}, "tidy-rooms: --frames needs a whole number, got '12x'"},
        {{"--frames", "1.5"}, "tidy-rooms: --frames needs a whole number, got '1.5'"},
        {{"--frames", " 3"}, "tidy-rooms: --frames needs a whole number, got ' 3'"},
        {{"--frames", "-1"}, "tidy-rooms: --frames needs a whole number of 0 or more, got '-1'"},
        {{"--frames", "99999999999999999999"}, "tidy-rooms: --frames needs a whole number, got '99999999999999999999'"},
        {{"--frames"}, "tidy-rooms: --frames needs a value (N)"},
        {{"--autoplay", "tap"}, "tidy-rooms: --autoplay needs taps, drags or nothing, got 'tap'"},
        {{"--frames", "--headless"}, "tidy-rooms: --frames needs a value (N)"},
        {{"--frames="}, "tidy-rooms: --frames needs a whole number, got ''"},
        {{"--seconds", "-0.5"}, "tidy-rooms: --seconds needs a number of seconds, 0 or more, got '-0.5'"},
        {{"--seconds", "inf"}, "tidy-rooms: --seconds needs a number of seconds, 0 or more, got 'inf'"},
        {{"--seconds", "nan"}, "tidy-rooms: --seconds needs a number of seconds, 0 or more, got 'nan'"},
        {{"--seconds", "1s"}, "tidy-rooms: --seconds needs a number of seconds, 0 or more, got '1s'"},
        {{"--at", "soon"}, "tidy-rooms: --at needs a number of seconds, 0 or more, got 'soon'"},
        {{"--seed", "-1"}, "tidy-rooms: --seed needs a whole number from 0 to 18446744073709551615, got '-1'"},
        {{"--seed", "18446744073709551616"},
         "tidy-rooms: --seed needs a whole number from 0 to 18446744073709551615, got '18446744073709551616'"},
        {{"--scene", "../../saves/settings"},
         "tidy-rooms: --scene needs a scene name (letters, digits, '_' and '-'), got '../../saves/settings'"},
        {{"--unknown\nforged: line"}, "tidy-rooms: unknown option '--unknown\\nforged: line' (see --help)"},
        {{"--room", "0"}, "tidy-rooms: --room needs a room number from 1 to 8, got '0'"},
        {{"--room", "9"}, "tidy-rooms: --room needs a room number from 1 to 8, got '9'"},
        {{"--room", "one"}, "tidy-rooms: --room needs a room number from 1 to 8, got 'one'"},
        {{"--window", "199x720"}, "tidy-rooms: --window needs WIDTHxHEIGHT with each from 200 to 8192, got '199x720'"},
        {{"--window", "1280x8193"},
         "tidy-rooms: --window needs WIDTHxHEIGHT with each from 200 to 8192, got '1280x8193'"},
        {{"--window", "1280"}, "tidy-rooms: --window needs WIDTHxHEIGHT with each from 200 to 8192, got '1280'"},
        {{"--window", "1280x720x2"},
         "tidy-rooms: --window needs WIDTHxHEIGHT with each from 200 to 8192, got '1280x720x2'"},
        {{"--renderer", "opengl"}, "tidy-rooms: --renderer needs auto, gpu or software, got 'opengl'"},
        {{"--renderer", "Software"}, "tidy-rooms: --renderer needs auto, gpu or software, got 'Software'"},
        {{"--headless=yes"}, "tidy-rooms: --headless takes no value, got '--headless=yes'"},
        {{"--log="}, "tidy-rooms: --log needs a file name"},
        {{"--data-dir="}, "tidy-rooms: --data-dir needs a folder"},
        {{"--script", "a", "--replay", "b"}, "tidy-rooms: --script and --replay both drive the input; give one"},
        {{"--record", "a", "--replay", "a"}, "tidy-rooms: --record and --replay cannot be used together"},
        {{"--fullscreen", "--window", "800x600"}, "tidy-rooms: --fullscreen and --window cannot be used together"},
        // The first mistake is the one reported.
        {{"--room", "9", "--frames", "x"}, "tidy-rooms: --room needs a room number from 1 to 8, got '9'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.args));
        auto r = parse(c.args);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

TEST(OptionsTest, HelpHasOneLinePerOption) {
    const std::string help = tidy::help_text();
    for (const char* name : {"--headless",   "--frames N",    "--seconds S",       "--data-dir DIR",
                             "--scene NAME", "--script FILE", "--record FILE",     "--replay FILE",
                             "--seed N",     "--log FILE",    "--dump-state FILE", "--room N",
                             "--autoplay",   "--validate",    "--screenshot FILE", "--at S",
                             "--tutorial",   "--fullscreen",  "--window WxH",      "--renderer MODE",
                             "--help"}) {
        std::istringstream lines(help);
        std::string line;
        int found = 0;
        while (std::getline(lines, line))
            if (line.rfind(std::string("  ") + name + " ", 0) == 0) ++found;
        EXPECT_EQ(found, 1) << name;
    }
}

}  // namespace
