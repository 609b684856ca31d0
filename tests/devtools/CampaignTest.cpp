// The whole game played by the built-in player from the splash: every room won
// through the screens' own buttons, the progress saved.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "devtools/CampaignPlayer.hpp"
#include "devtools/StateReport.hpp"
#include "engine/headless/Harness.hpp"
#include "tests/RunGame.hpp"

namespace {

namespace fs = std::filesystem;

using tidy::test::RunResult;

RunResult run(const std::string& args) { return tidy::test::run_game(args, false); }

TEST(CampaignTest, AutoplayWithoutARoomWinsAllEightRoomsThroughTheScreens) {
    fs::path dir = fs::temp_directory_path() / ("tidy-campaign-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    RunResult r = run("--headless --autoplay --data-dir " + dir.string());
    EXPECT_EQ(r.code, 0) << r.out;
    for (int n = 1; n <= 8; ++n) {
        const std::string head = "autoplay: room " + std::to_string(n) + " tasks ";
        const std::size_t at = r.out.find(head);
        ASSERT_NE(at, std::string::npos) << "room " << n << "\n" << r.out;
        int done = -1, total = -2;
        char slash = 0;
        std::istringstream(r.out.substr(at + head.size())) >> done >> slash >> total;
        EXPECT_TRUE(slash == '/' && done == total) << "room " << n << "\n" << r.out;
    }
    const std::string campaign = "campaign: rooms 8/8 time ";
    const std::size_t at = r.out.find(campaign);
    ASSERT_NE(at, std::string::npos) << r.out;
    const double seconds = std::stod(r.out.substr(at + campaign.size()));
    EXPECT_GT(seconds, 60.0);  // game seconds from launch, not a wall clock
    std::ifstream in(dir / "settings.json");
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_NE(ss.str().find("\"LastLevel\": 8"), std::string::npos) << ss.str();
    fs::remove_all(dir);
}

// A run that stalls ends by its frame bound with a line naming the step, rather
// than hanging the suite; also when game time stands for good, as under an ad
// that never closes (the player's own waits run on the wall clock).
TEST(CampaignTest, AStalledRunEndsByItsFrameBoundNamingTheStep) {
    struct Case {
        const char* name;
        const char* scene;  // nullptr: an empty scene, so no home screen ever comes
        bool hold;          // game time held throughout
        const char* step;
    };
    const Case cases[] = {{"no home screen", nullptr, false, "the home screen"},
                          {"game time held on Home", "Home", true, "the map after play"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tidy::reset_class_state();
        {
            engine::Harness h;
            ASSERT_TRUE(c.scene ? h.load_scene(c.scene) : h.load_empty_scene()) << h.last_error();
            auto* player = tidy::CampaignPlayer::attach(h.engine())->get_component<tidy::CampaignPlayer>();
            player->printSummary = false;
            player->maxFrames = 600;
            if (c.hold) h.engine().hold_time(engine::TimeHold::AppAway, true);
            h.step(600);
            EXPECT_FALSE(tidy::CampaignPlayer::finished()) << "ended before its bound";
            h.step();
            ASSERT_TRUE(tidy::CampaignPlayer::finished());
            EXPECT_EQ(tidy::CampaignPlayer::exit_code(), 1);
            EXPECT_TRUE(h.logged(std::string("campaign: stopped: stalled: no end after 600 frames, waiting for ") +
                                 c.step))
                << testing::PrintToString(h.log());
        }
        tidy::reset_class_state();
    }
}

}  // namespace
