// Which renderer a window gets, and why the log says so.
#include <gtest/gtest.h>

#include <SDL.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/FileRead.hpp"
#include "engine/Log.hpp"
#include "engine/sdl/RendererChoice.hpp"
#include "engine/sdl/SdlPlatform.hpp"

namespace {

using namespace engine;

TEST(RendererChoice, KnowsTheSoftwareRasterisers) {
    struct Case {
        const char* gl;
        bool software;
    };
    for (Case c :
         {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true}, Case{"Software Rasterizer", true},
          Case{"Mesa DRI swrast", true}, Case{"SwiftShader Device", true},
          Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false}, Case{"NVIDIA GeForce GTX 1650/PCIe/SSE2", false},
          Case{"AMD Radeon RX 580 (radeonsi)", false}, Case{"", false}}) {
        EXPECT_EQ(is_software_gl(c.gl), c.software) << c.gl;
    }
}

TEST(RendererChoice, ParsesTheThreeModesOnly) {
    EXPECT_EQ(parse_renderer_mode("auto"), RendererMode::Auto);
    EXPECT_EQ(parse_renderer_mode("gpu"), RendererMode::Gpu);
    EXPECT_EQ(parse_renderer_mode("software"), RendererMode::Software);
    for (const char* bad : {"", "GPU", "opengl", "software "}) EXPECT_FALSE(parse_renderer_mode(bad)) << bad;
}

TEST(RendererChoice, AWindowSaysWhichRendererAndWhy) {
    // The tests' dummy video driver has no OpenGL: auto takes the software renderer.
    struct Case {
        RendererMode mode;
        const char* line;
    };
    for (Case c : {Case{RendererMode::Auto, "video: software renderer; auto: the dummy video driver has no GPU"},
                   Case{RendererMode::Software, "video: software renderer; asked for software"}}) {
        Log::clear();
        SdlConfig cfg;
        cfg.audio = false;
        cfg.renderer = c.mode;
        std::string err;
        auto p = SdlPlatform::create(cfg, &err);
        ASSERT_TRUE(p) << err;
        SDL_RendererInfo info{};
        ASSERT_EQ(SDL_GetRendererInfo(p->sdl_renderer(), &info), 0);
        EXPECT_NE(info.flags & SDL_RENDERER_SOFTWARE, 0u);
        EXPECT_TRUE(Log::contains(c.line)) << c.line;
    }
}


// What a start finds in cache/renderer.json must never stop it: anything but the
// game's own answer for this display is a miss, probed again and written again.
class RendererCache : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tidy-renderer-cache-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        probes_ = 0;
        set_renderer_probe({[] { return true; },
                            [this] {
                                ++probes_;
                                return std::string("Mesa Test GPU");
                            }});
    }
    void TearDown() override {
        set_renderer_probe({});
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path file() const { return dir_ / "renderer.json"; }
    std::filesystem::path dir_;
    int probes_ = 0;
};

TEST_F(RendererCache, AnythingUnexpectedIsAMissAndIsWrittenAgain) {
    namespace fs = std::filesystem;
    // The key this machine has now, from a file the game wrote itself.
    decide_renderer(RendererMode::Auto, dir_);
    const std::string good = read_file(file()).value_or("");
    ASSERT_FALSE(good.empty());
    const std::string display = nlohmann::json::parse(good)["display"].get<std::string>();
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool rewritten = true;
    };
    auto text = [](std::string t) { return [t](const fs::path& p) { std::ofstream(p, std::ios::binary) << t; }; };
    const std::vector<Case> cases = {
        {"display null", text(R"({"display":null})")},
        {"gl a number", text(R"({"display":")" + display + R"(","gl":5})")},
        {"display a number", text(R"({"display":7,"gl":"x"})")},
        {"an array", text(R"([1,2,3])")},
        {"a string", text(R"("llvmpipe")")},
        {"empty", text("")},
        {"cut short", text(good.substr(0, good.size() / 2))},
        {"not JSON", text("\x01\x02garbage{{{")},
        {"an extra member", text(R"({"display":")" + display + R"(","gl":"x","more":1})")},
        {"huge", [](const fs::path& p) {
             std::ofstream(p, std::ios::binary) << "{";
             fs::resize_file(p, std::uintmax_t{1} << 30);
         }},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, false},
        {"a dangling link", [](const fs::path& p) { fs::create_symlink("nowhere", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file());
        c.make(file());
        probes_ = 0;
        RendererDecision d = decide_renderer(RendererMode::Auto, dir_);
        EXPECT_EQ(probes_, 1);
        EXPECT_FALSE(d.software);
        EXPECT_EQ(d.why, "auto: OpenGL is Mesa Test GPU");
        if (c.rewritten) {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));
            EXPECT_EQ(read_file(file()).value_or(""), good);
        }
    }
    // And what it wrote is remembered.
    fs::remove_all(file());
    decide_renderer(RendererMode::Auto, dir_);
    probes_ = 0;
    EXPECT_EQ(decide_renderer(RendererMode::Auto, dir_).why, "auto: OpenGL is Mesa Test GPU (remembered)");
    EXPECT_EQ(probes_, 0);
    // No temporary file is left behind.
    for (const auto& e : fs::directory_iterator(dir_)) EXPECT_EQ(e.path().filename(), "renderer.json");
}

TEST(RendererCacheText, ReadsBackOnlyWhatItWrites) {
    const std::string key = "x11 WAYLAND_DISPLAY= DISPLAY=:0";
    EXPECT_EQ(parse_renderer_cache(format_renderer_cache(key, "llvmpipe"), key), "llvmpipe");
    EXPECT_EQ(parse_renderer_cache(format_renderer_cache(key, ""), key), "");
    EXPECT_FALSE(parse_renderer_cache(format_renderer_cache(key, "llvmpipe"), key + "1"));
    EXPECT_FALSE(parse_renderer_cache(format_renderer_cache(key, std::string(600, 'x')), key));
}

}  // namespace
