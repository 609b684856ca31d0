// The page's link as the game's command line: how to play, never a file.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Options.hpp"
#include "app/PageQuery.hpp"

namespace {

using tidy::arguments_from_query;
using Strings = std::vector<std::string>;

// Each query runs through arguments_from_query, and both resulting lists are compared exactly, so
// order counts too. A key with a value becomes one joined argument, as in "--room=3", while a bare
// key or an empty value gives just the flag.
TEST(PageQueryTest, TakesHowToPlayAndDropsEveryFileOrFolder) {
    struct Case {
        const char* query;
        Strings arguments;
        Strings dropped;
    };
    // Keys and values are both percent-decoded: "%6Cog" turns into "log" before the check and is
    // dropped like it. A plus sign becomes a space, a malformed escape such as "%zz" stays as
    // written, and empty pieces between two '&' are skipped. For log and dump-state, "-" is let
    // through where a path is dropped.
    const Case cases[] = {
        {"", {}, {}},
        {"?", {}, {}},
        {"?room=3&autoplay", {"--room=3", "--autoplay"}, {}},
        {"room=3&&autoplay=", {"--room=3", "--autoplay"}, {}},
        {"?now=2026-05-14T09%3A30&seed=7&fps&ads=none&tutorial&scene=Home",
         {"--now=2026-05-14T09:30", "--seed=7", "--fps", "--ads=none", "--tutorial", "--scene=Home"},
         {}},
        {"?log=/saves/settings.json", {}, {"log"}},
        {"?dump-state=/saves/settings.json&room=2", {"--room=2"}, {"dump-state"}},
        {"?dump-state=-&frames=5", {"--dump-state=-", "--frames=5"}, {}},
        {"?log=-", {"--log=-"}, {}},
        {"?log=%2Fsaves%2Fsettings.json", {}, {"log"}},
        {"?data-dir=/tmp&assets=/&script=/saves/x&record=/saves/settings.json&replay=a&screenshot=/saves/s.png",
         {},
         {"data-dir", "assets", "script", "record", "replay", "screenshot"}},
        {"?log=a&log=b&room=1", {"--room=1"}, {"log"}},             // named once
        {"?Not_An_Option=1&h&room=1", {"--room=1"}, {"Not_An_Option", "h"}},
        {"?%6Cog=/saves/settings.json", {}, {"log"}},                // an escaped key is the key
        {"?scene=--log&x", {"--scene=--log"}, {"x"}},                // a value stays a value
        {"?seed=1+2", {"--seed=1 2"}, {}},
        {"?room=%zz", {"--room=%zz"}, {}},
    };
    for (const Case& c : cases) {
        const tidy::PageArguments page = arguments_from_query(c.query);
        EXPECT_EQ(page.arguments, c.arguments) << c.query;
        EXPECT_EQ(page.dropped, c.dropped) << c.query;
        // The line for the log is empty exactly when no key was dropped, so a harmless link prints
        // nothing.
        EXPECT_EQ(tidy::dropped_line(page).empty(), c.dropped.empty()) << c.query;
    }
    // The decoded key holds a real newline, which must come out as a backslash and an 'n' to keep
    // the message on one line.
    EXPECT_EQ(tidy::dropped_line(arguments_from_query("?log=x&a%0Ab")),
              "page: ignoring 'log', 'a\\nb' from the link (a link chooses how to play, never a file or a folder)");
}

// Joins the two steps: what the query yields goes straight into parse_options, so a name or form
// that the option parser rejects fails here. The second query loses both its keys, so an empty
// argument list has to parse as well.
TEST(PageQueryTest, WhatALinkSetsParsesAndNamesNoFile) {
    for (const char* q : {"?room=1&autoplay", "?log=/saves/settings.json&dump-state=/saves/settings.json",
                          "?data-dir=/saves&frames=5", "?dump-state=-&frames=5&seed=3"}) {
        const tidy::ParseResult r = tidy::parse_options(arguments_from_query(q).arguments);
        ASSERT_TRUE(r.ok()) << q << ": " << r.error;
        const tidy::Options& o = r.options;
        EXPECT_TRUE(o.data_dir.empty() && o.assets.empty() && o.script.empty() && o.record.empty() &&
                    o.replay.empty() && o.screenshot.empty())
            << q;
        // These two may hold "-" because the query lets that one value through, as the last query
        // does for dump-state.
        EXPECT_TRUE(o.log.empty() || o.log == "-") << q;
        EXPECT_TRUE(o.dump_state.empty() || o.dump_state == "-") << q;
    }
    // The command line itself keeps every option.
    const tidy::ParseResult native = tidy::parse_options(Strings{"--log", "run.log", "--data-dir", "d"});
    ASSERT_TRUE(native.ok()) << native.error;
    EXPECT_EQ(native.options.log, "run.log");
    EXPECT_EQ(native.options.data_dir, "d");
}

}  // namespace
