// A frame that needs many new pictures rasterises them together on worker
// threads; what it draws must not depend on that.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/sdl/SdlPlatform.hpp"
#include "engine/sdl/SdlRenderer.hpp"
#include "engine/sdl/SdlTextures.hpp"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// 320 x 200 pixels showing 32 x 20 world units around the origin.
constexpr int kW = 320, kH = 200;
constexpr int kPictures = 24;

std::string pic(int i) { return "batch/pic_" + std::to_string(i) + ".svg"; }

class SdlTextureBatch : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        art_ = fs::temp_directory_path() / ("tidy_batch_test_" + std::to_string(::getpid()));
        fs::create_directories(art_ / "batch");
        // Different shapes and colours, with round edges so any change in the
        // rasterising shows in the anti-aliased pixels.
        for (int i = 0; i < kPictures; ++i) {
            int w = 60 + 17 * (i % 5), h = 40 + 23 * (i % 4);
            char svg[512];
            std::snprintf(svg, sizeof svg,
                          R"(<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">)"
                          R"(<rect width="%d" height="%d" rx="9" fill="#%02x%02x%02x"/>)"
                          R"(<circle cx="%d" cy="%d" r="%d" fill="#%02x%02x%02x" fill-opacity="0.7"/></svg>)",
                          w, h, w, h, 40 + 9 * i, 200 - 7 * i, 90 + 5 * i, w / 2, h / 2, std::min(w, h) / 3,
                          250 - 8 * i, 30 + 6 * i, 120);
            std::ofstream(art_ / pic(i)) << svg;
        }
        std::ofstream(art_ / "batch/garbage.svg") << "this is not a picture";
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(art_, ec);
    }
    void SetUp() override {
        Resources::set_root(art_);
        Log::clear();
    }
    void TearDown() override { Resources::set_root(TIDY_ASSETS_DIR); }

    // window: SDL's software renderer in a window, which stores opaque pictures
    // in the window's own format.
    static std::unique_ptr<SdlPlatform> make_platform(bool window = false, bool renderer_at_first_frame = false) {
        SdlConfig cfg;
        cfg.renderer_at_first_frame = renderer_at_first_frame;
        cfg.width = kW;
        cfg.height = kH;
        cfg.headless = !window;
        cfg.renderer = RendererMode::Software;
        cfg.audio = false;
        cfg.max_fps = 0;
        std::string err;
        auto p = SdlPlatform::create(cfg, &err);
        EXPECT_TRUE(p) << err;
        return p;
    }
    static void draw(SdlPlatform& p, const std::vector<DrawCmd>& cmds) {
        DrawList list;
        list.clear = {0.1f, 0.2f, 0.3f, 1};
        list.camera_half_height = 10;
        list.cmds = cmds;
        p.render(list);
    }
    static std::vector<Uint32> pixels(SdlPlatform& p) {
        std::vector<Uint32> px(static_cast<std::size_t>(kW) * kH);
        SDL_RenderReadPixels(p.sdl_renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kW * 4);
        return px;
    }
    static int log_count(const std::string& text) {
        int n = 0;
        for (auto& l : Log::lines()) n += l == text;
        return n;
    }

    static inline fs::path art_;
};

DrawCmd sprite(const std::string& image, Vec2 at, Vec2 size) {
    DrawCmd c;
    c.kind = DrawKind::Sprite;
    c.image = image;
    c.size = size;
    c.transform = {1, 0, 0, 1, at.x, at.y};
    return c;
}

// A grid of every picture, each at its own size, and three of them again at a
// bigger size: plain, turned and as triangles.
std::vector<DrawCmd> scene() {
    std::vector<DrawCmd> out;
    for (int i = 0; i < kPictures; ++i) {
        float x = -13.5f + 5.0f * static_cast<float>(i % 6), y = 7.5f - 5.0f * static_cast<float>(i / 6);
        float s = 2.0f + 0.25f * static_cast<float>(i % 9);
        out.push_back(sprite(pic(i), {x, y}, {s, s * 0.75f}));
    }
    out.push_back(sprite(pic(3), {0, 0}, {9, 6}));  // a second, bigger size of one picture
    DrawCmd turned = sprite(pic(5), {10, -2}, {8, 6});
    float cs = 0.8f, sn = 0.6f;
    turned.transform = {cs, sn, -sn, cs, 10, -2};
    out.push_back(turned);
    DrawCmd tri;
    tri.kind = DrawKind::Triangles;
    tri.image = pic(7);
    tri.vertices = {{{-4, -9}, {1, 1, 1, 1}, {0, 1}}, {{5, -9}, {1, 1, 1, 1}, {1, 1}}, {{-4, 0}, {1, 1, 1, 1}, {0, 0}}};
    out.push_back(tri);
    return out;
}

TEST_F(SdlTextureBatch, ManyNewPicturesDrawAsIfLoadedOneByOne) {
    const std::vector<DrawCmd> cmds = scene();
    std::vector<Uint32> together, one_by_one;
    std::size_t textures_together = 0;
    {
        auto p = make_platform();
        ASSERT_TRUE(p);
        draw(*p, cmds);
        EXPECT_EQ(p->drawer().textures().last_batch(), kPictures + 3u) << "one per picture and size";
        together = pixels(*p);
        textures_together = p->drawer().textures().size();
    }
    {
        auto p = make_platform();
        ASSERT_TRUE(p);
        // Each frame adds one command, so no frame needs more than one new picture.
        for (std::size_t n = 1; n <= cmds.size(); ++n) {
            draw(*p, std::vector<DrawCmd>(cmds.begin(), cmds.begin() + static_cast<long>(n)));
            ASSERT_EQ(p->drawer().textures().last_batch(), 0u);
        }
        // A second size of a picture is made once it has held for a few frames.
        for (std::uint64_t f = 0; f <= SdlTextures::kSettleFrames; ++f) draw(*p, cmds);
        one_by_one = pixels(*p);
        EXPECT_EQ(p->drawer().textures().size(), textures_together);
    }
    ASSERT_EQ(together.size(), one_by_one.size());
    int differ = 0;
    for (std::size_t i = 0; i < together.size(); ++i) differ += together[i] != one_by_one[i];
    EXPECT_EQ(differ, 0) << "pixels that differ";
}

// The page makes its renderer at the first frame, once that frame's pictures are
// rasterised: the frame must be the one a renderer made at the start draws.
TEST_F(SdlTextureBatch, ARendererMadeAtTheFirstFrameDrawsTheSameFrame) {
    const std::vector<DrawCmd> cmds = scene();
    auto early = make_platform(true);
    auto late = make_platform(true, true);
    ASSERT_TRUE(early && late);
    EXPECT_FALSE(late->sdl_renderer());
    EXPECT_EQ(late->screen_size(), early->screen_size());
    // Kept ready before the first frame, and not in it: rasterised now, a texture
    // once there is a renderer.
    DrawList ready;
    ready.camera_half_height = 10;
    ready.cmds = {sprite(pic(0), {0, 0}, {7, 5}), sprite(pic(1), {0, 0}, {7, 5})};
    late->prepare(ready);
    EXPECT_EQ(late->drawer().textures().waiting(), 2u);
    EXPECT_EQ(late->drawer().textures().size(), 0u);

    draw(*early, cmds);
    draw(*late, cmds);
    ASSERT_TRUE(late->sdl_renderer());
    EXPECT_EQ(late->drawer().textures().waiting(), 0u);
    EXPECT_EQ(late->drawer().textures().size(), early->drawer().textures().size() + 2);
    EXPECT_EQ(late->drawer().textures().rasterised(), early->drawer().textures().rasterised() + 2)
        << "each raster made once";
    const std::vector<Uint32> a = pixels(*early), b = pixels(*late);
    int differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
    EXPECT_EQ(differ, 0) << "pixels that differ";
}

TEST_F(SdlTextureBatch, BadPicturesInABatchAreCheckersReportedOnce) {
    auto p = make_platform();
    ASSERT_TRUE(p);
    // The bad ones are 4 x 4 units: their checker's top-left quarter is magenta.
    std::vector<DrawCmd> cmds = {sprite("batch/gone.svg", {-10, 0}, {4, 4}), sprite(pic(0), {0, 0}, {4, 4}),
                                 sprite("batch/garbage.svg", {10, 0}, {4, 4}), sprite(pic(1), {0, 6}, {4, 4})};
    for (int frame = 0; frame < 3; ++frame) draw(*p, cmds);
    SDL_Texture* checker = p->drawer().textures().placeholder();
    EXPECT_EQ(p->drawer().textures().get("batch/gone.svg", 40, 40), checker);
    EXPECT_EQ(p->drawer().textures().get("batch/garbage.svg", 40, 40), checker);
    EXPECT_NE(p->drawer().textures().get(pic(0), 40, 40), checker);
    std::vector<Uint32> px = pixels(*p);
    auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y) * kW + x] & 0xffffff; };
    for (int left : {40, 240}) {  // x of each bad picture's left edge; its top is at y 80
        SCOPED_TRACE(left);
        EXPECT_EQ(at(left + 10, 90), 0xff00ffu);
        EXPECT_EQ(at(left + 30, 90), 0x000000u);
        EXPECT_EQ(at(left + 10, 110), 0x000000u);
    }
    EXPECT_EQ(log_count("FILEIO: [batch/gone.svg] failed to open"), 1);
    EXPECT_EQ(log_count("FILEIO: [batch/garbage.svg] failed to open"), 1);
    EXPECT_FALSE(Log::contains("pic_")) << "good pictures are not reported";
}

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A large picture: curves, a gradient and thin lines across every band edge.
std::string large_svg(const char* view_box) {
    char svg[1024];
    std::snprintf(
        svg, sizeof svg,
        R"x(<svg xmlns="http://www.w3.org/2000/svg" width="900" height="600" viewBox="%s">)x"
        R"x(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#d0c0f0"/>)x"
        R"x(<stop offset="1" stop-color="#f0b060"/></linearGradient></defs>)x"
        R"x(<rect x="-100" y="-100" width="1200" height="900" fill="url(#g)"/>)x"
        R"x(<circle cx="450" cy="300" r="220" fill="#3070e0" fill-opacity="0.8"/>)x"
        R"x(<path d="M0 10 L900 590 M0 590 L900 10" stroke="#202020" stroke-width="1.3"/>)x"
        R"x(<ellipse cx="200" cy="150" rx="120" ry="37" fill="#e04080"/></svg>)x",
        view_box);
    return svg;
}

// Share of pixels with a channel more than 2 apart.
double apart(SDL_Surface* a, SDL_Surface* b) {
    long far = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            Uint32 p = static_cast<Uint32*>(a->pixels)[y * a->pitch / 4 + x];
            Uint32 q = static_cast<Uint32*>(b->pixels)[y * b->pitch / 4 + x];
            bool differ = false;
            for (int sh = 0; sh < 32; sh += 8)
                differ |= std::abs(static_cast<int>((p >> sh) & 0xff) - static_cast<int>((q >> sh) & 0xff)) > 2;
            far += differ;
        }
    return static_cast<double>(far) / (static_cast<double>(a->w) * a->h);
}

TEST(SdlRasterBands, BandsMakeTheSamePictureAsOneRaster) {
    struct Case {
        std::string svg;
        int w, h, bands;
        double most_apart;
    };
    // The rasteriser steps a long edge down from where it starts, so a line that
    // crosses the whole picture may land a pixel apart in a lower band; the game's
    // own art has no such lines.
    const Case cases[] = {{large_svg("0 0 900 600"), 900, 600, 4, 0.015},
                          {large_svg("0 0 900 600"), 1280, 720, 3, 0.015},
                          {large_svg("-50 20 1000 640"), 613, 401, 4, 0.015},
                          {large_svg("0 0 900 600"), 450, 300, 2, 0.015},
                          {read_file(fs::path(TIDY_ASSETS_DIR) / "art/rooms/room1.svg"), 1280, 640, 4, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg.substr(0, 100) + " at " + std::to_string(c.w) + "x" + std::to_string(c.h));
        SDL_Surface* whole = SdlTextures::rasterise_svg(c.svg, c.w, c.h, 1);
        SDL_Surface* bands = SdlTextures::rasterise_svg(c.svg, c.w, c.h, c.bands);
        ASSERT_TRUE(whole && bands);
        ASSERT_EQ(whole->w, bands->w);
        ASSERT_EQ(whole->h, bands->h);
        EXPECT_LE(apart(whole, bands), c.most_apart);
        SDL_FreeSurface(whole);
        SDL_FreeSurface(bands);
    }
}

TEST_F(SdlTextureBatch, ALaterStartReadsLargePicturesFromTheCacheFolder) {
    std::ofstream(art_ / "batch/large.svg") << large_svg("0 0 900 600");
    const fs::path cache = art_ / "cache";
    // The picture and a small one, so the frame rasterises as a batch.
    const std::vector<DrawCmd> cmds = {sprite("batch/large.svg", {0, 0}, {39, 26}), sprite(pic(1), {0, 6}, {4, 4})};
    // A folder on disk keeps the large one only; one in memory (a page's) both.
    for (bool every_size : {false, true})
        for (bool window : {false, true}) {
            std::error_code ec;
            fs::remove_all(cache, ec);
            const std::size_t kept = every_size ? 2 : 1;
            std::vector<Uint32> first;
            for (int run = 0; run < 3; ++run) {
                SCOPED_TRACE(std::string(every_size ? "every size, " : "large only, ") +
                             (window ? "window" : "offscreen") + ", run " + std::to_string(run));
                if (run == 2) {
                    // A file cut short is made again, not shown half.
                    for (const auto& e : fs::directory_iterator(cache)) fs::resize_file(e.path(), 100);
                }
                auto p = make_platform(window);
                ASSERT_TRUE(p);
                p->drawer().textures().set_disk_cache(cache, every_size);
                draw(*p, cmds);
                EXPECT_EQ(p->drawer().textures().disk_hits(), run == 1 ? kept : 0u);
                EXPECT_EQ(p->drawer().textures().rasterised(), run == 1 ? 2 - kept : 2u);
                if (every_size) {
                    // In memory, a raster is written once its frame is drawn, by the next.
                    if (run == 0) {
                        EXPECT_TRUE(!fs::exists(cache) || fs::is_empty(cache));
                    }
                    draw(*p, cmds);
                }
                // What a page keeps of its first frame: the files read or written.
                std::vector<std::string> in_folder;
                for (const auto& e : fs::directory_iterator(cache)) in_folder.push_back(e.path().filename().string());
                EXPECT_EQ(in_folder.size(), kept);
                std::vector<std::string> used = p->drawer().textures().disk_files_used();
                std::sort(used.begin(), used.end());
                std::sort(in_folder.begin(), in_folder.end());
                EXPECT_EQ(used, in_folder);
                if (run == 0)
                    first = pixels(*p);
                else
                    EXPECT_EQ(pixels(*p), first);
            }
        }
}

// A cache entry is used only when it is that picture at that size, whole; any
// other file under its name is drawn again and written again.
TEST_F(SdlTextureBatch, ACacheEntryIsUsedOnlyWhenItIsThatPictureWhole) {
    std::ofstream(art_ / "batch/large.svg") << large_svg("0 0 900 600");
    std::ofstream(art_ / "batch/other.svg") << large_svg("0 0 450 300");  // same size, other pixels
    std::string panel_svg = large_svg("0 0 900 600");
    panel_svg.replace(panel_svg.find("width="), 24, R"(width="600" height="600")");
    std::ofstream(art_ / "batch/panel.svg") << panel_svg;  // another size
    const fs::path cache = art_ / "entries";
    auto draw_one = [&](const std::string& image, bool cached, std::size_t* hits = nullptr) {
        auto p = make_platform();
        if (cached) p->drawer().textures().set_disk_cache(cache);
        draw(*p, {sprite(image, {0, 0}, {39, 26})});
        if (hits) *hits = p->drawer().textures().disk_hits();
        return pixels(*p);
    };
    auto entry_of = [&](const std::string& image) {
        fs::remove_all(cache);
        draw_one(image, true);
        fs::path only;
        for (const auto& e : fs::directory_iterator(cache)) only = e.path();
        std::ifstream in(only, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return std::make_pair(only.filename(), ss.str());
    };
    const auto [name, good] = entry_of("batch/large.svg");
    const std::string same_size = entry_of("batch/other.svg").second, panel = entry_of("batch/panel.svg").second;
    ASSERT_EQ(same_size.size(), good.size());
    ASSERT_NE(panel.size(), good.size());
    const std::vector<Uint32> right = draw_one("batch/large.svg", false);

    auto bytes = [](std::string b) { return [b](const fs::path& f) { std::ofstream(f, std::ios::binary) << b; }; };
    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 0x10;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool rewritten = true;
    };
    const std::vector<Case> cases = {
        {"another picture of another size", bytes(panel)},
        {"another picture of the same size", bytes(same_size)},
        {"cut short", bytes(good.substr(0, good.size() - 4))},
        {"a byte too many", bytes(good + "x")},
        {"one pixel changed", bytes(flipped)},
        {"only the header", bytes(good.substr(0, 48))},
        {"empty", bytes("")},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
        {"a folder", [](const fs::path& f) { fs::create_directories(f / "x"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(cache);
        fs::create_directories(cache);
        c.make(cache / name);
        std::size_t hits = 99;
        EXPECT_EQ(draw_one("batch/large.svg", true, &hits), right);
        EXPECT_EQ(hits, 0u);
        if (c.rewritten) {
            std::ifstream in(cache / name, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            EXPECT_TRUE(ss.str() == good) << "the entry is written again";
            draw_one("batch/large.svg", true, &hits);
            EXPECT_EQ(hits, 1u) << "and read at the next start";
        }
    }
}

// A kill while an entry is written leaves its temporary file; the next start
// removes those of processes that are gone, and only those.
TEST_F(SdlTextureBatch, TemporaryFilesOfProcessesGoneAreRemovedAtStart) {
    const fs::path cache = art_ / "leftovers";
    fs::remove_all(cache);
    fs::create_directories(cache);
    pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string mine = std::to_string(::getpid()), dead = std::to_string(gone);
    const std::vector<std::pair<std::string, bool>> files = {
        {"0123456789abcdef-640x480.raw.tmp" + dead + "-0", false},
        {"0123456789abcdef-640x480.raw.tmp" + dead + "-17", false},
        {"0123456789abcdef-640x480.raw.tmp13835058055282163712", false},  // an older build's, by thread
        {"0123456789abcdef-640x480.raw.tmp" + mine + "-3", true},         // being written now
        {"0123456789abcdef-640x480.raw", true},
        {"notes.tmp", true},
    };
    for (const auto& [f, kept] : files) std::ofstream(cache / f) << "x";
    auto p = make_platform();
    p->drawer().textures().set_disk_cache(cache);
    for (const auto& [f, kept] : files) EXPECT_EQ(fs::exists(cache / f), kept) << f;
}

}  // namespace
