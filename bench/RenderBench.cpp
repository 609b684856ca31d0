// One room-like frame drawn by the SDL platform's renderer (software, 1280x720,
// offscreen), against the same textures drawn with bare SDL_RenderCopy calls.
// The frame: a full-screen background, 100 sprites, 30 UI images, 10 texts and a
// burst of 60 particles.
//   build/release/tidy_bench --benchmark_filter='BM_(Engine|Bare)Frame'
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Resources.hpp"
#include "engine/sdl/SdlPlatform.hpp"
#include "engine/sdl/SdlRenderer.hpp"
#include "engine/sdl/SdlText.hpp"

namespace {

using namespace engine;
namespace fs = std::filesystem;

constexpr int kW = 1280, kH = 720;
// 720 / 10 gives 72 pixels per world unit. It has to agree with the camera_half_height set in
// Scene, or the bare copies would not land where the engine draws.
constexpr float kPpu = kH / 10.0f;  // camera half-height 5

// The inner rectangle leaves a border of about an eighth: a 100-pixel image gets a 75-pixel square
// starting at 12. SDL_FillRect writes alpha without blending, so translucent edges reach the file
// as given.
void write_png(const fs::path& file, int w, int h, Uint32 inner, Uint32 edge) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0);
    SDL_Rect r{w / 8, h / 8, w * 3 / 4, h * 3 / 4};
    SDL_FillRect(s, nullptr, edge);
    SDL_FillRect(s, &r, inner);
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
}

// Holds one frame in two forms: list for the engine's renderer, and bare as textures and pixel
// rectangles worked out beforehand, so the bare run times no layout.
struct Scene {
    fs::path dir;
    std::unique_ptr<SdlPlatform> platform;
    DrawList list;
    struct Bare {
        // Borrowed from the platform's caches, so it must not be destroyed here or used after the
        // platform is gone.
        SDL_Texture* tex;
        SDL_Rect dst;
        SDL_Color col;
    };
    std::vector<Bare> bare;

    Scene() {
        // The process id keeps two runs at the same time from sharing, and later deleting, one
        // folder.
        dir = fs::temp_directory_path() / ("tidy_bench_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        write_png(dir / "bg.png", kW, kH, 0xFFF3E9D2u, 0xFFD9C3A0u);
        // Each step adds 0x20 to red, from 0x40 up to 0xC0, so it never carries into alpha.
        for (int i = 0; i < 5; ++i)
            write_png(dir / ("item" + std::to_string(i) + ".png"), 100, 100, 0xFF40A0E0u + 0x200000u * i, 0x80402010u);
        write_png(dir / "ui.png", 80, 80, 0xFFFFD040u, 0xFF806020u);
        write_png(dir / "spark.png", 32, 32, 0xFFFFFFFFu, 0x40FFFFFFu);
        Resources::set_root(dir);

        SdlConfig cfg;
        cfg.width = kW;
        cfg.height = kH;
        cfg.headless = true;
        cfg.audio = false;
        cfg.max_fps = 0;
        std::string err;
        platform = SdlPlatform::create(cfg, &err);
        // Leaves the lists empty; each benchmark checks platform before using the scene.
        if (!platform) return;

        list.camera_half_height = 5;
        auto add = [&](const std::string& image, Vec2 at, Vec2 size, Color c, int layer) {
            DrawCmd d;
            d.kind = DrawKind::Sprite;
            d.image = image;
            d.transform.tx = at.x;
            d.transform.ty = at.y;
            d.size = size;
            d.color = c;
            d.sorting_layer = layer;
            list.cmds.push_back(d);
        };
        add("bg.png", {0, 0}, {kW / kPpu, kH / kPpu}, {}, 0);
        // Five rows of twenty, 0.8 apart and 1 wide, so neighbours overlap. Sprite 45 is column 5,
        // row 2, at (-4, -0.5), and is tinted because 45 divides by 3.
        for (int i = 0; i < 100; ++i) {
            Color tint = i % 3 == 0 ? Color{1, 0.8f, 0.8f, 1} : Color{};
            add("item" + std::to_string(i % 5) + ".png", {-8 + (i % 20) * 0.8f, -3.5f + (i / 20) * 1.5f}, {1, 1}, tint,
                1);
        }
        for (int i = 0; i < 30; ++i)
            add("ui.png", {-8.5f + (i % 15) * 1.2f, i < 15 ? 4.4f : -4.4f}, {0.8f, 0.8f}, {}, 3);
        for (int i = 0; i < 10; ++i) {
            DrawCmd t;
            t.kind = DrawKind::Text;
            // One label carries bold and colour tags so that marked-up text is part of the
            // measured frame too.
            t.text = i == 0 ? "<b>Room 3</b> <color=#ff8040>0:42</color>" : "Label " + std::to_string(i);
            t.transform.tx = -6 + (i % 5) * 3.0f;
            t.transform.ty = i < 5 ? 3.4f : -3.4f;
            t.size = {2.8f, 0.6f};
            t.font_size = 0.4f;
            t.color = {0.2f, 0.2f, 0.3f, 1};
            t.sorting_layer = 3;
            list.cmds.push_back(t);
        }
        DrawCmd burst;
        burst.kind = DrawKind::Triangles;
        burst.image = "spark.png";
        burst.sorting_layer = 4;
        // Radii run from 0.3 to 2.55 and alpha falls from 1 to about 0.26, so the particles
        // overlap at many strengths of blending.
        for (int i = 0; i < 60; ++i) {
            float a = static_cast<float>(i) * 0.37f, r = 0.3f + static_cast<float>(i % 10) * 0.25f;
            Vec2 c{3 + r * std::cos(a), 1 + r * std::sin(a)};
            float h = 0.12f;
            Color col{1, 0.9f, 0.4f, 1 - static_cast<float>(i) / 80};
            Vertex v0{{c.x - h, c.y - h}, col, {0, 1}}, v1{{c.x + h, c.y - h}, col, {1, 1}},
                v2{{c.x + h, c.y + h}, col, {1, 0}}, v3{{c.x - h, c.y + h}, col, {0, 0}};
            // Two triangles per particle, in an order that puts opposite corners at positions 0
            // and 2 of each six. The bare conversion below relies on that.
            burst.vertices.insert(burst.vertices.end(), {v0, v1, v2, v0, v2, v3});
        }
        list.cmds.push_back(burst);

        // Warm the caches, then take the very same textures for the bare run.
        platform->render(list);
        SdlRenderer& dr = platform->drawer();
        // Turns a centre and size in world units into a top-left pixel rectangle, flipping y. A
        // unit sprite at (-4, -0.5) becomes x 316, y 360, 72 by 72.
        auto to_px = [](Vec2 at, Vec2 size) {
            return SDL_Rect{static_cast<int>(std::lround(kW / 2 + (at.x - size.x / 2) * kPpu)),
                            static_cast<int>(std::lround(kH / 2 - (at.y + size.y / 2) * kPpu)),
                            static_cast<int>(std::lround(size.x * kPpu)), static_cast<int>(std::lround(size.y * kPpu))};
        };
        for (auto& c : list.cmds) {
            Vec2 at{c.transform.tx, c.transform.ty};
            auto col = [](Color k) {
                return SDL_Color{static_cast<Uint8>(k.r * 255), static_cast<Uint8>(k.g * 255),
                                 static_cast<Uint8>(k.b * 255), static_cast<Uint8>(k.a * 255)};
            };
            if (c.kind == DrawKind::Sprite) {
                bare.push_back(
                    {dr.textures().get(c.image, c.size.x * kPpu, c.size.y * kPpu), to_px(at, c.size), col(c.color)});
            } else if (c.kind == DrawKind::Text) {
                int px = static_cast<int>(std::lround(c.font_size * kPpu));
                SdlText::Block b = dr.text().get(platform->sdl_renderer(), c.text, px, kH, c.color, c.align);
                // A zero size yields just the centre point, around which the text block's own
                // pixel size is then laid. The colour went into the text lookup, so the copy uses
                // white to avoid tinting it twice.
                SDL_Rect d = to_px(at, {0, 0});
                bare.push_back({b.texture, {d.x - b.w / 2, d.y - b.h / 2, b.w, b.h}, {255, 255, 255, 255}});
            } else if (c.kind == DrawKind::Triangles) {
                // 0.24 is the full particle width, twice the half-size h used when the burst was
                // built.
                SDL_Texture* t = dr.textures().get(c.image, 0.24f * kPpu, 0.24f * kPpu);
                for (std::size_t i = 0; i < c.vertices.size(); i += 6) {
                    Vec2 lo = c.vertices[i].pos, hi = c.vertices[i + 2].pos;
                    bare.push_back({t, to_px({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2}, {hi.x - lo.x, hi.y - lo.y}),
                                    col(c.vertices[i].color)});
                }
            }
        }
    }
    ~Scene() {
        // The platform goes before its image folder. The error_code form of remove_all reports a
        // failed removal without throwing out of the destructor.
        platform.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// Built on the first call and shared by the benchmarks here, so whatever one of them changes must
// be put back for the next.
Scene& scene() {
    static Scene s;
    return s;
}

void BM_EngineFrame(benchmark::State& state) {
    Scene& s = scene();
    if (!s.platform) {
        state.SkipWithError("no platform");
        return;
    }
    // Every frame whole, as a frame that changed everywhere is drawn (the same
    // calls again would otherwise be found still and drawn not at all).
    s.platform->drawer().set_incremental(false);
    for (auto _ : state) {
        s.platform->redraw_whole();
        s.platform->render(s.list);
    }
    // The scene is shared, and the moving and still benchmarks depend on incremental drawing being
    // on.
    s.platform->drawer().set_incremental(true);
    state.counters["cmds"] = static_cast<double>(s.list.cmds.size());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);

// The same frame drawn incrementally with one picture sliding to and fro: only
// where it was and where it is are drawn again.
void BM_EngineFrameOneMoving(benchmark::State& state) {
    Scene& s = scene();
    if (!s.platform) {
        state.SkipWithError("no platform");
        return;
    }
    // A copy, so the sliding picture does not shift in the shared list.
    DrawList list = s.list;
    DrawCmd* moving = nullptr;
    // The size test rules out the background, and the last match wins: the final UI image, near
    // (8.3, -4.4). The pointer is into list.cmds, so nothing may be added to it afterwards.
    for (DrawCmd& c : list.cmds)
        if (c.kind == DrawKind::Sprite && c.size.x < 2) moving = &c;
    if (!moving) {
        state.SkipWithError("no small picture");
        return;
    }
    const float x = moving->transform.tx;
    int i = 0;
    for (auto _ : state) {
        // The offset grows by 0.05 a frame up to 0.95, then returns to 0 on every twentieth frame.
        moving->transform.tx = x + 0.05f * static_cast<float>(i++ % 20);
        s.platform->render(list);
    }
    state.counters["cmds"] = static_cast<double>(list.cmds.size());
}
BENCHMARK(BM_EngineFrameOneMoving)->Unit(benchmark::kMillisecond);

// The same frame again and again: what a still screen costs, the comparison of
// each call with the last frame's that finds nothing to draw (beside
// BM_EngineFrame, which draws it all).
void BM_EngineFrameStill(benchmark::State& state) {
    Scene& s = scene();
    if (!s.platform) {
        state.SkipWithError("no platform");
        return;
    }
    // An untimed draw first, so that even the first timed frame is compared with an identical one,
    // whatever ran before.
    s.platform->render(s.list);
    for (auto _ : state) s.platform->render(s.list);
    state.counters["cmds"] = static_cast<double>(s.list.cmds.size());
}
BENCHMARK(BM_EngineFrameStill)->Unit(benchmark::kMicrosecond);

void BM_BareFrame(benchmark::State& state) {
    Scene& s = scene();
    if (!s.platform) {
        state.SkipWithError("no platform");
        return;
    }
    SDL_Renderer* r = s.platform->sdl_renderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 242, 237, 224, 255);
        SDL_RenderClear(r);
        for (auto& b : s.bare) {
            // Modulation stays on a texture, and entries share textures: item0 is tinted for
            // sprite 0 but plain for sprite 5. So it is set before each copy.
            SDL_SetTextureColorMod(b.tex, b.col.r, b.col.g, b.col.b);
            SDL_SetTextureAlphaMod(b.tex, b.col.a);
            SDL_RenderCopy(r, b.tex, nullptr, &b.dst);
        }
        // SDL may queue render calls; flushing inside the loop makes the timing include the
        // drawing itself.
        SDL_RenderFlush(r);
    }
    // This is 201, against 142 commands for the engine, because each of the 60 particles is a copy
    // of its own here while the burst is one command there.
    state.counters["copies"] = static_cast<double>(s.bare.size());
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMillisecond);

}  // namespace
