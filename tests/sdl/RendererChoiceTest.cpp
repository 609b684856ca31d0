// Which renderer a window gets, and why the log says so.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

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

}  // namespace
