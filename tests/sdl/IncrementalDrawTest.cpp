// The software renderer draws only what changed since the last frame; every
// frame must still come out pixel for pixel as a whole redraw would draw it. A
// frame where nothing changed draws nothing, either way.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devtools/AutoPlayer.hpp"
#include "devtools/StateReport.hpp"
#include "engine/Engine.hpp"
#include "engine/headless/Harness.hpp"
#include "engine/Node.hpp"
#include "engine/Particles.hpp"
#include "engine/Render.hpp"
#include "engine/Tween.hpp"
#include "engine/UI.hpp"
#include "engine/sdl/SdlRenderer.hpp"
#include "room/RoomScene.hpp"

namespace {

using namespace engine;

// Two software renderers on two surfaces: one drawing incrementally, one whole.
class Twins {
public:
    Twins(int w, int h) : w_(w), h_(h) {
        for (int i = 0; i < 2; ++i) {
            surf_[i] = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            sdl_[i] = SDL_CreateSoftwareRenderer(surf_[i]);
            draw_[i] = std::make_unique<SdlRenderer>(sdl_[i]);
        }
        draw_[1]->set_incremental(false);
    }
    ~Twins() {
        for (int i = 0; i < 2; ++i) {
            draw_[i].reset();
            SDL_DestroyRenderer(sdl_[i]);
            SDL_FreeSurface(surf_[i]);
        }
    }
    bool ready() const { return draw_[0] && draw_[0]->incremental() && !draw_[1]->incremental(); }
    SdlRenderer& incremental() { return *draw_[0]; }
    SdlRenderer& whole() { return *draw_[1]; }

    // Draws the list on both; how many pixels differ.
    long draw(const DrawList& list) {
        for (int i = 0; i < 2; ++i) {
            draw_[i]->draw(list);
            SDL_RenderFlush(sdl_[i]);
        }
        long differ = 0;
        for (int y = 0; y < h_; ++y) {
            const auto* a =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surf_[0]->pixels) + y * surf_[0]->pitch);
            const auto* b =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surf_[1]->pixels) + y * surf_[1]->pitch);
            if (std::memcmp(a, b, static_cast<std::size_t>(w_) * sizeof(Uint32)) == 0) continue;
            for (int x = 0; x < w_; ++x) differ += a[x] != b[x];
        }
        return differ;
    }

    // The columns of the incremental one's row y that hold colour c.
    std::vector<int> clear_columns(int y, Uint32 c) const {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surf_[0]->pixels) + y * surf_[0]->pitch);
        std::vector<int> out;
        for (int x = 0; x < w_; ++x)
            if ((row[x] & 0xffffffu) == (c & 0xffffffu)) out.push_back(x);
        return out;
    }

private:
    int w_, h_;
    SDL_Surface* surf_[2] = {};
    SDL_Renderer* sdl_[2] = {};
    std::unique_ptr<SdlRenderer> draw_[2];
};

Uint32 to_pixel(Color c) {
    auto b = [](float v) { return static_cast<Uint32>(std::lround(v * 255)); };
    return b(c.r) << 16 | b(c.g) << 8 | b(c.b);
}

DrawCmd sprite(const std::string& image, Vec2 at, Vec2 size, int order) {
    DrawCmd c;
    c.kind = image.empty() ? DrawKind::Rect : DrawKind::Sprite;
    c.image = image;
    c.size = size;
    c.transform = {1, 0, 0, 1, at.x, at.y};
    c.order = order;
    return c;
}

DrawCmd turned(DrawCmd c, float radians) {
    float cs = std::cos(radians), sn = std::sin(radians);
    c.transform = {cs * c.transform.a, sn * c.transform.a, -sn, cs, c.transform.tx, c.transform.ty};
    return c;
}

// 320 x 200 pixels showing 32 x 20 world units around the origin; a still
// backdrop and whatever the case adds.
DrawList frame(const std::vector<DrawCmd>& moving, Color clear = {0.2f, 0.4f, 0.6f, 1}) {
    DrawList l;
    l.clear = clear;
    l.camera_half_height = 10;
    l.cmds.push_back(sprite("art/demo/backdrop.svg", {-6, 2}, {14, 10}, 0));
    l.cmds.push_back(sprite("art/demo/stripes.svg", {7, -3}, {9, 7}, 1));
    for (const DrawCmd& c : moving) l.cmds.push_back(c);
    l.sort();
    return l;
}

struct Case {
    const char* name;
    std::function<DrawList(int)> at;  // the case's frame i
};

TEST(IncrementalDraw, EachFrameMatchesAWholeRedraw) {
    const Case cases[] = {
        {"a picture moves off what it covered",
         [](int i) {
             return frame({sprite("art/demo/ball.svg", {-8.0f + 3.1f * i, 1}, {3, 3}, 5)});
         }},
        {"a fill moves and fades",
         [](int i) {
             DrawCmd r = sprite("", {2.0f - 1.3f * i, -4}, {5, 2}, 5);
             r.color = {0.9f, 0.3f, 0.1f, 1.0f - 0.2f * i};
             return frame({r});
         }},
        {"two overlapping pictures swap places in the order",
         [](int i) {
             return frame({sprite("art/demo/ball.svg", {0, 0}, {5, 5}, i % 2 ? 7 : 5),
                           sprite("art/demo/star.svg", {1.5f, 0.5f}, {5, 5}, 6)});
         }},
        {"a picture appears, stays, then goes",
         [](int i) {
             std::vector<DrawCmd> c;
             if (i == 1 || i == 2) c.push_back(sprite("art/demo/star.svg", {-3, -5}, {4, 4}, 5));
             return frame(c);
         }},
        {"a turned picture turns over a scaled one",
         [](int i) {
             return frame({sprite("art/demo/fish.svg", {4, -2}, {6.3f + 0.37f * i, 4.1f}, 4),
                           turned(sprite("art/demo/bar.svg", {3, -1}, {7, 1.5f}, 5), 0.3f * i)});
         }},
        {"a flipped picture walks across",
         [](int i) {
             DrawCmd f = sprite("art/demo/fish.svg", {-9.0f + 2.7f * i, 5}, {4, 3}, 5);
             f.flip_x = true;
             return frame({f});
         }},
        {"a clip narrows over a picture",
         [](int i) {
             DrawCmd c = sprite("art/demo/dial.svg", {0, 3}, {8, 8}, 5);
             c.has_clip = true;
             c.clip = {-4.0f + 0.9f * i, -1, 4.0f - 0.5f * i, 7};
             return frame({c});
         }},
        {"a radial fill sweeps",
         [](int i) {
             DrawCmd c = sprite("art/demo/dial.svg", {-2, -5}, {4, 4}, 5);
             c.fill = 0.15f + 0.2f * i;
             c.fill_method = FillMethod::Radial;
             return frame({c});
         }},
        {"a solid panel hides the scene, then a bar fills on it and the panel goes",
         [](int i) {
             std::vector<DrawCmd> c{sprite("art/demo/fish.svg", {4, -2}, {6.3f + 0.37f * i, 4.1f}, 4)};
             if (i < 4) c.push_back(sprite("", {0, 0}, {32, 20}, 6));
             DrawCmd bar = sprite("", {-5, -6}, {10, 1}, 7);
             bar.color = {0.3f, 0.8f, 0.2f, 1};
             bar.fill = 0.2f * i;
             c.push_back(bar);
             return frame(c);
         }},
        {"a picture moves over a backdrop stretched to the window's shape",
         [](int i) {
             DrawList l;
             l.clear = {0.2f, 0.4f, 0.6f, 1};
             l.camera_half_height = 10;
             l.cmds.push_back(sprite("art/demo/backdrop.svg", {0.1f, 0}, {32.3f, 20}, 0));
             l.cmds.push_back(sprite("art/demo/ball.svg", {-8.0f + 0.7f * (i % 3), 1}, {3, 3}, 5));
             l.sort();
             return l;
         }},
        {"a big picture breathes out and back through the same sizes",
         [](int i) {
             const float grow[] = {0, 0.5f, 1, 0.5f, 0};
             return frame({sprite("art/demo/fish.svg", {0.3f, 0.2f}, {18 + grow[i], 15 + grow[i]}, 4)});
         }},
        {"the clear colour changes",
         [](int i) {
             return frame({}, i < 2 ? Color{0.2f, 0.4f, 0.6f, 1} : Color{0.9f, 0.9f, 0.2f, 1});
         }},
    };
    for (const Case& c : cases) {
        Twins t(320, 200);
        ASSERT_TRUE(t.ready());
        for (int i = 0; i < 5; ++i) EXPECT_EQ(t.draw(c.at(i)), 0) << c.name << ", frame " << i;
    }
}

TEST(IncrementalDraw, OnlyWhatChangedIsDrawnAndShown) {
    Twins t(320, 200);
    ASSERT_TRUE(t.ready());
    auto area = [](const std::vector<SDL_Rect>& rs) {
        long a = 0;
        for (const SDL_Rect& r : rs) a += static_cast<long>(r.w) * r.h;
        return a;
    };
    t.draw(frame({sprite("", {-14, -8}, {1, 1}, 5)}));
    EXPECT_EQ(area(t.incremental().take_damage()), 320L * 200) << "the first frame is drawn whole";
    t.draw(frame({sprite("", {-14, -8}, {1, 1}, 5)}));
    EXPECT_TRUE(t.incremental().take_damage().empty()) << "a still frame changes nothing";
    // A 10-pixel square one step to the right: its old and new places and a margin.
    EXPECT_EQ(t.draw(frame({sprite("", {-13, -8}, {1, 1}, 5)})), 0);
    std::vector<SDL_Rect> moved = t.incremental().take_damage();
    EXPECT_GE(area(moved), 20L * 10);
    EXPECT_LE(area(moved), 30L * 20);
    t.incremental().invalidate();
    t.draw(frame({sprite("", {-13, -8}, {1, 1}, 5)}));
    EXPECT_EQ(area(t.incremental().take_damage()), 320L * 200) << "after invalidate() the frame is drawn whole";

    // Under a solid panel, a scaled picture (redrawn whole wherever touched)
    // must not make a small change beside it redraw the window.
    auto covered = [](float fill) {
        DrawCmd bar = sprite("", {-5, 0}, {10, 1}, 7);
        bar.fill = fill;
        return frame({sprite("art/demo/fish.svg", {0, 0}, {30, 7}, 4), sprite("", {0, 0}, {32, 20}, 6), bar});
    };
    t.draw(covered(0.2f));
    t.incremental().take_damage();
    EXPECT_EQ(t.draw(covered(0.3f)), 0);
    EXPECT_LE(area(t.incremental().take_damage()), 30L * 20) << "the bar's growth only";

    // A backdrop stretched unevenly over the window (as the map's is) and a small
    // square moving on it: once the backdrop has kept its size, the square's
    // steps redraw their own places, not the window.
    auto stretched = [](float x) {
        DrawList l;
        l.camera_half_height = 10;
        l.cmds.push_back(sprite("art/demo/backdrop.svg", {0.1f, 0}, {32.3f, 20}, 0));
        l.cmds.push_back(sprite("", {x, -8}, {1, 1}, 5));
        l.sort();
        return l;
    };
    // (A picture drawn at a new size takes a few frames to be made at it.)
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(t.draw(stretched(-13.0f + 0.5f * static_cast<float>(i))), 0);
        t.incremental().take_damage();
    }
    for (int i = 6; i < 9; ++i) {
        EXPECT_EQ(t.draw(stretched(-13.0f + 0.5f * static_cast<float>(i))), 0);
        EXPECT_LE(area(t.incremental().take_damage()), 30L * 20) << "step " << i;
    }
}

// A screen where nothing moves draws no frames; each kind of change draws, and
// once it has settled the screen is still again. Both ways of drawing, with the
// pixels of each frame the same.
TEST(StillFrames, NothingIsDrawnUntilSomethingChanges) {
    Harness h(TIDY_ASSETS_DIR, {320, 200});
    ASSERT_TRUE(h.load_empty_scene()) << h.last_error();
    auto sprite = [&](const char* name, const char* image, Vec3 at) {
        Node* n = h.add_node(name);
        n->local_position = at;
        auto* sr = n->add_component<SpriteRenderer>();
        sr->sprite = load_sprite(image);
        return sr;
    };
    SpriteRenderer* ball = sprite("Ball", "art/demo/ball.svg", {-2, 1, 0});
    SpriteRenderer* star = sprite("Star", "art/demo/star.svg", {3, -1, 0});
    Node* canvas = h.add_node("Canvas");
    canvas->add_component<Canvas>();
    Node* label = h.add_node("Label", canvas);
    label->local_position = {0, 3, 0};
    auto* text = label->add_component<Text>();
    text->size = {6, 1};
    text->text = "one";
    Node* sparks = h.add_node("Sparks");
    auto* ps = sparks->add_component<ParticleSystem>();
    ps->rate = 0;
    ps->burst = 8;
    ps->lifetime = 0.3f;
    ps->loop = false;
    ps->duration = 0.1f;

    Twins t(320, 200);
    ASSERT_TRUE(t.ready());
    auto drawn = [&] { return std::pair{t.incremental().frames_drawn(), t.whole().frames_drawn()}; };
    // Frames until the screen has been still for 30, at most 120; what they drew.
    auto settle = [&](const char* what) {
        auto before = drawn();
        int still = 0;
        for (int i = 0; i < 120 && still < 30; ++i) {
            auto was = drawn();
            h.step();
            EXPECT_EQ(t.draw(h.engine().draw_list()), 0) << what << ", frame " << i;
            still = drawn() == was ? still + 1 : 0;
        }
        EXPECT_EQ(still, 30) << what << ": the screen never became still";
        auto after = drawn();
        return std::pair{after.first - before.first, after.second - before.second};
    };
    settle("the first frames");
    auto idle = settle("a still screen");
    EXPECT_EQ(idle.first, 0) << "a still screen draws no frames";
    EXPECT_EQ(idle.second, 0) << "a still screen draws no frames";

    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a picture moves", [&] { ball->node()->local_position.x += 0.5f; }},
        {"a picture turns", [&] { ball->node()->local_rotation += 15; }},
        {"a picture grows", [&] { star->node()->local_scale = {1.3f, 1.3f, 1}; }},
        {"a picture is swapped", [&] { ball->sprite = load_sprite("art/demo/fish.svg"); }},
        {"a colour fades", [&] { star->color.a = 0.5f; }},
        {"a text changes", [&] { text->text = "two"; }},
        {"a node is hidden", [&] { star->node()->set_active(false); }},
        {"a node is shown", [&] { star->node()->set_active(true); }},
        {"a tween slides a node", [&] { tween::move_local_x(ball->node(), 1, 0.25f); }},
        {"particles fly", [&] { ps->play(); }},
        {"the window must be shown whole again", [&] {
             t.incremental().invalidate();
             t.whole().invalidate();
         }},
        {"the scene changes", [&] { ASSERT_TRUE(h.load_empty_scene()); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        auto was = drawn();
        h.step();
        EXPECT_EQ(t.draw(h.engine().draw_list()), 0) << what;
        EXPECT_EQ(drawn().first, was.first + 1) << what << ": not drawn incrementally";
        EXPECT_EQ(drawn().second, was.second + 1) << what << ": not drawn whole";
        settle(what);
    }
}

// Copies go on whole pixels with their edges rounded: a picture reaching the
// window's edge from a fractional place still reaches it, and two that meet at a
// fraction of a pixel leave no column of the clear colour between them (cutting
// the place and the size each to whole pixels would).
TEST(IncrementalDraw, PicturesThatMeetLeaveNoGap) {
    struct Span {
        float x0, x1;  // pixels
    };
    const std::pair<const char*, std::vector<Span>> cases[] = {
        {"from 0.6 to the window's edge", {{0.6f, 320}}},
        {"from -0.4 to 319.6", {{-0.4f, 319.6f}}},
        {"two meeting at 100.5", {{-0.2f, 100.5f}, {100.5f, 320.3f}}},
        {"two meeting at 211.3", {{0, 211.3f}, {211.3f, 320}}},
    };
    const Color clear{1, 0, 1, 1};
    for (const auto& [what, spans] : cases) {
        DrawList l;
        l.clear = clear;
        l.camera_half_height = 10;
        for (const Span& s : spans)  // 10 pixels a unit, the origin at 160
            l.cmds.push_back(
                sprite("art/demo/backdrop.svg", {((s.x0 + s.x1) / 2 - 160) / 10, 0}, {(s.x1 - s.x0) / 10, 20}, 0));
        Twins t(320, 200);
        ASSERT_TRUE(t.ready());
        for (int i = 0; i < 4; ++i) ASSERT_EQ(t.draw(l), 0) << what;  // settled at its size
        // Every column some picture covers whole is drawn.
        std::vector<int> gaps;
        for (int x : t.clear_columns(100, to_pixel(clear)))
            for (const Span& s : spans)
                if (static_cast<float>(x) >= s.x0 && static_cast<float>(x + 1) <= s.x1) gaps.push_back(x);
        EXPECT_EQ(gaps, std::vector<int>{}) << what;
    }
}

// A big picture breathing (the play button's pulse) comes back to each size
// every loop: it is scaled once at each, not again at every pass, and what it
// keeps goes once the picture has gone. A panel that grows and shrinks back
// once keeps nothing.
TEST(IncrementalDraw, ABreathingPictureIsScaledOnceAtEachSize) {
    Twins t(320, 200);
    ASSERT_TRUE(t.ready());
    for (int i = 0; i < 15; ++i) {  // a size a frame, out and back
        const float s = 0.3f * static_cast<float>(std::min(i, 14 - i));
        ASSERT_EQ(t.draw(frame({sprite("art/demo/fish.svg", {0.3f, 0.2f}, {18 + s, 15 + s}, 4)})), 0);
    }
    EXPECT_EQ(t.incremental().prescaled_made(), 0);
    auto at = [](int i) {  // one loop every 12 frames, each size held two frames
        const int step = std::abs((i / 2) % 6 - 3);
        const float s = 0.4f * static_cast<float>(step);
        return frame({sprite("art/demo/fish.svg", {0.3f, 0.2f}, {18 + s, 15 + s}, 4)});
    };
    for (int i = 0; i < 12; ++i) ASSERT_EQ(t.draw(at(i)), 0) << "frame " << i;
    const long made = t.incremental().prescaled_made();
    EXPECT_GE(made, 3) << "the sizes it holds get their copies";
    for (int i = 12; i < 48; ++i) ASSERT_EQ(t.draw(at(i)), 0) << "frame " << i;
    EXPECT_EQ(t.incremental().prescaled_made(), made) << "later loops draw from the copies";
    EXPECT_EQ(t.whole().prescaled_made(), made);

    for (long i = 0; i <= SdlRenderer::kPrescaleKeepFrames; ++i) ASSERT_EQ(t.draw(frame({})), 0);
    EXPECT_EQ(t.incremental().prescaled_held(), 0u) << "the copies go with the picture";
}

// A scaled picture that moves by less than a pixel draws the same pixels, so
// the frame is still, either way of drawing.
TEST(StillFrames, AScaledPictureMovedWithinAPixelIsStill) {
    Twins t(320, 200);
    ASSERT_TRUE(t.ready());
    // The backdrop (drawn scaled from a wider raster) with its left edge at
    // 30.1, 30.3 and 30.4 pixels, then at 30.7.
    auto at = [](float x) {
        DrawList l;
        l.camera_half_height = 10;
        l.cmds.push_back(sprite("art/demo/backdrop.svg", {x, 2}, {14, 10}, 0));
        return l;
    };
    for (int i = 0; i < 4; ++i) ASSERT_EQ(t.draw(at(-6.99f)), 0);  // settled at its size
    const long was = t.incremental().frames_drawn(), was_whole = t.whole().frames_drawn();
    EXPECT_EQ(t.draw(at(-6.97f)), 0);
    EXPECT_EQ(t.draw(at(-6.96f)), 0);
    EXPECT_EQ(t.incremental().frames_drawn(), was);
    EXPECT_EQ(t.whole().frames_drawn(), was_whole);
    EXPECT_EQ(t.draw(at(-6.93f)), 0);
    EXPECT_EQ(t.incremental().frames_drawn(), was + 1) << "past the half pixel it is drawn";
}

// Room 8 played by the built-in player: drags, tools, particles, the timer,
// pop-ups: every frame drawn both ways.
TEST(IncrementalDraw, APlayedRoomMatchesAWholeRedrawEveryFrame) {
    tidy::reset_class_state();
    {
        Harness h(TIDY_ASSETS_DIR, {1280, 720});
        h.engine().random().seed(3);
        tidy::RoomScene::selectedRoom = 8;
        ASSERT_TRUE(h.load_scene("Room")) << h.last_error();
        tidy::AutoPlayer::attach(h.engine())->get_component<tidy::AutoPlayer>()->printSummary = false;
        Twins t(1280, 720);
        ASSERT_TRUE(t.ready());
        long worst = 0;
        int worst_frame = -1;
        for (int i = 0; i < 600; ++i) {
            h.step();
            long d = t.draw(h.engine().draw_list());
            if (d > worst) worst = d, worst_frame = i;
        }
        EXPECT_EQ(worst, 0) << "frame " << worst_frame;
    }
    tidy::reset_class_state();
}

}  // namespace
