// Tests write content into a private copy; the shipped assets must never change.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/headless/Harness.hpp"

namespace {

std::string read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(HarnessWrite, NeverWritesThroughIntoTheRealAssets) {
    const std::filesystem::path real = std::filesystem::path(TIDY_ASSETS_DIR) / "data" / "physics_layers.json";
    const std::string before = read(real);
    ASSERT_FALSE(before.empty());
    {
        engine::Harness h;
        auto written = h.write_asset("data/physics_layers.json", "[\"Default\"]");
        EXPECT_EQ(read(written), "[\"Default\"]");
    }
    EXPECT_EQ(read(real), before);
}

}  // namespace
