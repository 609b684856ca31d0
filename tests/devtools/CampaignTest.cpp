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

}  // namespace
