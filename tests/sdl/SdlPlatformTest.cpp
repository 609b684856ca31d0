// The SDL platform, offscreen: what lands on the pixels, the rich-text reader,
// sound handles, input and the device. CTest runs these with the dummy video and
// audio drivers.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "engine/Resources.hpp"
#include "engine/sdl/RichText.hpp"
#include "engine/sdl/SdlAudio.hpp"
#include "engine/sdl/SdlDevice.hpp"
#include "engine/sdl/SdlPlatform.hpp"
#include "engine/sdl/SdlRenderer.hpp"
#include "engine/sdl/SdlText.hpp"
#include "tests/sdl/SdlTestSupport.hpp"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// 200 x 100 pixels showing 20 x 10 world units: pixel (px, py) is world
// (px / 10 - 10, 5 - py / 10).
constexpr int kW = 200, kH = 100;
// Half green is 127.5 of 255, so it lands on 127 or 128. kGreen says 128, and the tolerance in
// near() takes up the difference.
const Color kClear{0, 0.5f, 0, 1};

// Channels are 0 to 255, held as int so that near() can subtract them and get a negative number.
// Alpha is left out.
struct Rgb {
    int r, g, b;
};
constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kGreen{0, 128, 0}, kMagenta{255, 0, 255},
    kBlack{0, 0, 0};

std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

// The pictures are made once for the suite, while every test gets a new platform whose resource
// root is the picture folder. A test draws through draw() and reads the result back with pixel(),
// so no window has to be seen.
class SdlOffscreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        art_ = fs::temp_directory_path() / ("tidy_sdl_test_" + std::to_string(::getpid()));
        fs::create_directories(art_);
        std::ofstream(art_ / "white.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
                                             R"(<rect width="100" height="100" fill="#ffffff"/></svg>)";
        // Left half red, right half blue.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        // Columns 0 to 3 are red and 4 to 7 blue. The two sides differ so that mirroring, cutting
        // and squeezing show up, which a plain white picture would hide.
        SDL_Rect left{0, 0, 4, 4}, right{4, 0, 4, 4};
        SDL_FillRect(s, &left, 0xFFFF0000u);
        SDL_FillRect(s, &right, 0xFF0000FFu);
        IMG_SavePNG(s, (art_ / "halves.png").c_str());
        SDL_FreeSurface(s);
        // This one exists but does not decode, which is another way to fail than a name with no
        // file behind it.
        std::ofstream(art_ / "broken.png") << "not a picture";
    }
    static void TearDownTestSuite() {
        // With an error code, remove_all reports a failed clean-up instead of throwing out of the
        // suite's tear-down.
        std::error_code ec;
        fs::remove_all(art_, ec);
    }
    void SetUp() override {
        // The root is shared by the whole process. TearDown points it back at the real assets
        // because later tests load sounds and a scene from there.
        Resources::set_root(art_);
        std::string err;
        platform_ = sdltest::hidden_platform(&err, kW, kH);
        ASSERT_TRUE(platform_) << err;
    }
    void TearDown() override {
        platform_.reset();
        Resources::set_root(TIDY_ASSETS_DIR);
    }

    Rgb pixel(int x, int y) const {
        Uint32 px = 0;
        SDL_Rect r{x, y, 1, 1};
        // One pixel of four bytes is read, so the pitch is 4. In ARGB8888 red sits in bits 16 to
        // 23, green in 8 to 15 and blue in 0 to 7: 0xFF008000 comes out as (0, 128, 0).
        SDL_RenderReadPixels(platform_->sdl_renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &px, 4);
        return {static_cast<int>((px >> 16) & 0xff), static_cast<int>((px >> 8) & 0xff), static_cast<int>(px & 0xff)};
    }
    void draw(std::vector<DrawCmd> cmds, Vec2 camera = {}) {
        DrawList list;
        list.clear = kClear;
        list.camera_center = camera;
        // Half a height of 5 makes 10 units over 100 pixels, so one unit is 10 pixels, and the 200
        // pixel width shows 20 units.
        list.camera_half_height = 5;
        list.cmds = std::move(cmds);
        // The frame is drawn but not presented. SDL only vouches for reading pixels back before a
        // present, so pixel() depends on this.
        platform_->render(list);
    }

    // Static because gtest sets up the suite before a fixture object exists.
    static inline fs::path art_;
    std::unique_ptr<SdlPlatform> platform_;
};

// The tolerance holds for each channel by itself: with 128 wanted, 118 to 138 passes. It absorbs
// rounding in blending and scaling without mixing up the colours above.
bool near(Rgb a, Rgb b, int tol = 10) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

DrawCmd sprite(const std::string& image, Vec2 size, Color color = {}) {
    DrawCmd c;
    c.kind = DrawKind::Sprite;
    c.image = image;
    c.size = size;
    c.color = color;
    return c;
}

DrawCmd rect(Vec2 size, Color color = {}) {
    DrawCmd c = sprite("", size, color);
    c.kind = DrawKind::Rect;
    return c;
}

// The command comes in by value and the changed copy goes out, so calls can wrap rect() or
// sprite(). Origin 0 means left, bottom or, for a radial fill, the bottom; 1 means right or top; a
// radial fill from the top is 2.
DrawCmd with_fill(DrawCmd c, FillMethod m, float amount, int origin) {
    c.fill_method = m;
    c.fill = amount;
    c.fill_origin = origin;
    return c;
}

// The scale is applied first, then the turn, counter-clockwise with y up. At 90 degrees with no
// scale the first pair is (0, 1), so the local x axis points up.
Affine at(float x, float y, float degrees = 0, float sx = 1, float sy = 1) {
    float r = degrees * kDegToRad, cs = std::cos(r), sn = std::sin(r);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
}

struct Probe {
    int x, y;
    Rgb want;
};
struct PixelCase {
    const char* name;
    std::vector<DrawCmd> cmds;
    std::vector<Probe> probes;
    // Last and with a default, so a case that leaves the camera at the origin can omit it.
    Vec2 camera{};
};

std::vector<PixelCase> pixel_cases() {
    std::vector<PixelCase> out;
    // Sizes are centred on the transform: 2 by 2 units at the origin cover pixels 90 to 110 across
    // and 40 to 60 down. The second probe, at row 30, is outside and must show the clear colour.
    out.push_back({"tinted sprite", {sprite("white.svg", {2, 2}, {1, 0, 0, 1})}, {{100, 50, kRed}, {100, 30, kGreen}}});
    // Half blue over the clear colour: green falls from 128 to 64 and blue rises from 0 to 128.
    out.push_back({"half transparent tint", {sprite("white.svg", {2, 2}, {0, 0, 1, 0.5f})}, {{100, 50, {0, 64, 128}}}});
    {
        DrawCmd c = rect({20, 10});
        c.has_clip = true;
        // The order is min x, min y, max x, max y. The rectangle fills the whole view, and a clip
        // ending at x = 0 cuts it at pixel column 100.
        c.clip = {-10, -5, 0, 5};
        out.push_back({"clip rect keeps the left half", {c}, {{50, 50, kWhite}, {150, 50, kGreen}}});
    }
    {
        // The sprite covers the whole view, so a clip that was ignored would turn the centre
        // white.
        DrawCmd c = sprite("white.svg", {20, 10});
        c.has_clip = true;
        c.clip = {3, 3, 2, 2};  // empty
        out.push_back({"empty clip draws nothing", {c}, {{100, 50, kGreen}}});
    }
    // The bar covers columns 50 to 150, and 0.3 of it ends at 80, so 60 is filled and 90 is not.
    // From the right the filled part is 120 to 150.
    out.push_back({"fill from the left",
                   {with_fill(rect({10, 4}), FillMethod::Horizontal, 0.3f, 0)},
                   {{60, 50, kWhite}, {90, 50, kGreen}}});
    out.push_back({"fill from the right",
                   {with_fill(rect({10, 4}), FillMethod::Horizontal, 0.3f, 1)},
                   {{140, 50, kWhite}, {110, 50, kGreen}}});
    // The bar covers rows 0 to 100. Filled from the bottom it keeps rows 70 to 100, from the top
    // rows 0 to 30; a swapped y axis would fail both cases.
    out.push_back({"fill from the bottom",
                   {with_fill(rect({4, 10}), FillMethod::Vertical, 0.3f, 0)},
                   {{100, 90, kWhite}, {100, 60, kGreen}}});
    out.push_back({"fill from the top",
                   {with_fill(rect({4, 10}), FillMethod::Vertical, 0.3f, 1)},
                   {{100, 10, kWhite}, {100, 40, kGreen}}});
    // A filled bar cuts its picture; it must not squeeze it.
    out.push_back({"fill cuts the picture",
                   {with_fill(sprite("halves.png", {10, 4}), FillMethod::Horizontal, 0.5f, 0)},
                   {{60, 50, kRed}, {95, 50, kRed}, {110, 50, kGreen}}});
    // The square covers columns 60 to 140 and rows 10 to 90, and the four probes sit one in each
    // quarter. A quarter turn clockwise from the bottom centre sweeps the lower left one only.
    out.push_back({"radial quarter from the bottom runs clockwise",
                   {with_fill(rect({8, 8}), FillMethod::Radial, 0.25f, 0)},
                   {{80, 70, kWhite}, {120, 70, kGreen}, {80, 30, kGreen}, {120, 30, kGreen}}});
    // Clockwise from the top, three quarters pass the upper right, lower right and lower left,
    // which leaves only the upper left clear.
    out.push_back({"radial three quarters from the top",
                   {with_fill(rect({8, 8}), FillMethod::Radial, 0.75f, 2)},
                   {{120, 30, kWhite}, {120, 70, kWhite}, {80, 70, kWhite}, {80, 30, kGreen}}});
    {
        DrawCmd c = sprite("halves.png", {10, 4});
        c.flip_x = true;
        out.push_back({"flip_x mirrors", {c}, {{60, 50, kBlue}, {140, 50, kRed}}});
    }
    {
        DrawCmd c = sprite("halves.png", {10, 4});
        // The mirroring sits in the matrix here and not in the flag, and must give the same
        // picture as flip_x.
        c.transform = at(0, 0, 0, -1, 1);
        out.push_back({"negative scale mirrors", {c}, {{60, 50, kBlue}, {140, 50, kRed}}});
    }
    {
        // Turned upright the sprite covers columns 95 to 105 and rows 30 to 70. Left lying it
        // would cover columns 80 to 120, so the clear pixel at 115 proves the turn.
        DrawCmd c = sprite("white.svg", {4, 1});
        c.transform = at(0, 0, 90);
        out.push_back({"rotated long side stands up", {c}, {{100, 35, kWhite}, {115, 50, kGreen}}});
    }
    {
        DrawCmd c = sprite("halves.png", {4, 2});
        c.transform = at(0, 0, 30, 2, 1);  // rotation with a non-uniform scale
        // Local (-2, 0) -> world (-6.93, -4) ... use points well inside each half.
        Vec2 red = c.transform.apply({-1, 0}), blue = c.transform.apply({1, 0});
        // The inverse of the pixel-to-world rule at the top: y is subtracted because rows grow
        // downwards. The red point (-1, 0) goes to about (-1.73, -1) in the world, which is pixel
        // (83, 60).
        auto px = [](Vec2 w) {
            return std::pair<int, int>{int(std::lround(w.x * 10 + 100)), int(std::lround(50 - w.y * 10))};
        };
        out.push_back({"rotated and stretched",
                       {c},
                       {{px(red).first, px(red).second, kRed}, {px(blue).first, px(blue).second, kBlue}}});
    }
    {
        // The turned square reaches about 8.5 units from the centre, and the clip keeps pixels 80
        // to 120 by 30 to 70. Both green probes lie half a unit beyond the clip but inside the
        // sprite, so only clipping can clear them.
        DrawCmd c = sprite("white.svg", {12, 12}, {0, 0, 1, 1});
        c.transform = at(0, 0, 45);
        c.has_clip = true;
        c.clip = {-2, -2, 2, 2};
        out.push_back({"rotated sprite is clipped too", {c}, {{100, 50, kBlue}, {125, 50, kGreen}, {100, 75, kGreen}}});
    }
    {
        // Sprite and camera both stand at x = 5, so it shows in the middle. Pixel 150 is where it
        // would be if the camera were ignored.
        DrawCmd c = sprite("white.svg", {2, 2}, {1, 0, 0, 1});
        c.transform = at(5, 0);
        out.push_back({"camera offset", {c}, {{100, 50, kRed}, {150, 50, kGreen}}, {5, 0}});
    }
    // The sprite covers pixels 80 to 120 by 30 to 70, one checker square to each quarter. It asks
    // for a blue tint, which would turn magenta into pure blue, so the checker has to be drawn
    // untinted.
    out.push_back({"missing picture is a checker",
                   {sprite("missing.png", {4, 4}, {0, 0, 1, 1})},
                   {{90, 40, kMagenta}, {110, 40, kBlack}, {90, 60, kBlack}, {110, 60, kMagenta}}});
    out.push_back({"unreadable picture is a checker", {sprite("broken.png", {4, 4})}, {{90, 40, kMagenta}}});
    {
        DrawCmd c;
        c.kind = DrawKind::Triangles;
        // Each vertex is position, colour and texture point. The corners land on pixels (100, 50),
        // (140, 50) and (100, 10). The clear probe is at world (3, 3), beyond the slanted edge but
        // inside the bounding box, so a filled box would fail.
        c.vertices = {{{0, 0}, {1, 0, 0, 1}, {0, 0}}, {{4, 0}, {1, 0, 0, 1}, {1, 0}}, {{0, 4}, {1, 0, 0, 1}, {0, 1}}};
        out.push_back({"triangles", {c}, {{110, 40, kRed}, {130, 20, kGreen}}});
    }
    {
        // Particle quads as the emitter writes them: tl tr br tl br bl.
        auto quad = [](Vec2 at, float h, Color col, bool mirrored) {
            // The quad is 4h wide and 2h high. Mirroring swaps the u values and leaves the corners
            // where they are, so the position stays and only the picture turns round.
            float u0 = mirrored ? 1.0f : 0.0f, u1 = 1 - u0;
            Vertex tl{{at.x - 2 * h, at.y + h}, col, {u0, 0}}, tr{{at.x + 2 * h, at.y + h}, col, {u1, 0}},
                br{{at.x + 2 * h, at.y - h}, col, {u1, 1}}, bl{{at.x - 2 * h, at.y - h}, col, {u0, 1}};
            return std::vector<Vertex>{tl, tr, br, tl, br, bl};
        };
        DrawCmd c;
        c.kind = DrawKind::Triangles;
        c.image = "halves.png";
        c.vertices = quad({-5, 2}, 1, {1, 1, 1, 1}, false);
        // Both quads go into one command, so one of them is mirrored beside one that is not. This
        // one covers columns 130 to 170, blue on its left half.
        auto mirrored = quad({5, 2}, 1, {1, 1, 1, 1}, true);
        c.vertices.insert(c.vertices.end(), mirrored.begin(), mirrored.end());
        // A lone triangle after the quads, tinted: drawn too, in its own colour.
        c.vertices.push_back({{-2, -4}, {0.5f, 1, 1, 1}, {0, 0}});
        // All three texture points stay within the first tenth of the picture, which is red.
        // Tinted with half red that gives (128, 0, 0). The triangle's tip is at row 60, so the
        // probe at row 50 sees the clear colour.
        c.vertices.push_back({{2, -4}, {0.5f, 1, 1, 1}, {0.1f, 0}});
        c.vertices.push_back({{0, -1}, {0.5f, 1, 1, 1}, {0.1f, 0.1f}});
        out.push_back({"particle quads and triangles",
                       {c},
                       {{40, 30, kRed},
                        {60, 30, kBlue},
                        {140, 30, kBlue},
                        {160, 30, kRed},
                        {100, 80, {128, 0, 0}},
                        {100, 50, kGreen}}});
        DrawCmd tinted = c;
        tinted.image = "white.svg";
        // The copied vertices are replaced as a whole. Red at half alpha over the clear colour
        // gives 128 red and 64 green.
        tinted.vertices = quad({0, 0}, 1, {1, 0, 0, 0.5f}, false);
        out.push_back({"particle quad tint and alpha", {tinted}, {{100, 50, {128, 64, 0}}}});
    }
    {
        DrawCmd under = sprite("white.svg", {4, 4}, {1, 0, 0, 1}), over = sprite("white.svg", {2, 2}, {0, 0, 1, 1});
        // Columns 80 to 90 belong to the lower sprite alone, so the probe at 85 shows that it was
        // drawn and not dropped.
        out.push_back({"later commands draw on top", {under, over}, {{100, 50, kBlue}, {85, 50, kRed}}});
    }
    return out;
}

TEST_F(SdlOffscreen, DrawsCommandsWhereTheCameraShowsThem) {
    for (auto& c : pixel_cases()) {
        SCOPED_TRACE(c.name);
        // All cases run on the same platform, so a frame must start from a clean state: a clip or
        // a picture left over from one case would show in the next.
        draw(c.cmds, c.camera);
        for (auto& p : c.probes) {
            Rgb got = pixel(p.x, p.y);
            EXPECT_TRUE(near(got, p.want)) << "at " << p.x << "," << p.y << " got " << got << " want " << p.want;
        }
    }
}

TEST_F(SdlOffscreen, MissingPictureIsReportedOnce) {
    Log::clear();
    for (int i = 0; i < 3; ++i) draw({sprite("gone/nowhere.svg", {2, 2})});
    // The exact lines are counted because Log::contains could not tell one report from three.
    int count = 0;
    for (auto& l : Log::lines())
        if (l == "FILEIO: [gone/nowhere.svg] failed to open") ++count;
    EXPECT_EQ(count, 1);
}

// The textures are compared as pointers: the same pointer means that a raster was borrowed or
// reused, a new one that the picture was rasterised again. end_frame() is what moves the settling
// time on, so it has to follow each frame's get().
TEST_F(SdlOffscreen, SvgIsRasterisedAtItsDrawnSizeOnceThatSizeHolds) {
    SdlTextures& r = platform_->drawer().textures();
    auto size_of = [](SDL_Texture* t) {
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        return std::pair{w, h};
    };
    SDL_Texture* a = r.get("white.svg", 100, 100);
    EXPECT_EQ(size_of(a), (std::pair{100, 100})) << "a first size is made at once";
    // A size that changes every frame (a pop-up scaling in) borrows what there is.
    for (int px = 101; px < 140; px += 3) {
        // Thirteen sizes from 101 to 137, each held for one frame only, so none settles. The 100
        // pixel raster is lent even though it has to be enlarged.
        EXPECT_EQ(r.get("white.svg", static_cast<float>(px), static_cast<float>(px)), a) << px;
        r.end_frame();
    }
    SDL_Texture* b = nullptr;
    // The bound is inclusive: the last get() comes after kSettleFrames finished frames at 300
    // pixels, and b keeps what that call returned.
    for (std::uint64_t f = 0; f <= SdlTextures::kSettleFrames; ++f) {
        b = r.get("white.svg", 300, 300);
        r.end_frame();
    }
    EXPECT_NE(a, b);
    EXPECT_EQ(size_of(b), (std::pair{300, 300})) << "once the size held, it is made for it";
    EXPECT_EQ(r.get("white.svg", 300, 300), b);
    // The small raster is still kept next to the big one, so going back to a size already made
    // costs nothing new.
    EXPECT_EQ(r.get("white.svg", 100, 100), a);
    EXPECT_EQ(r.get("white.svg", 200, 200), b) << "a new size borrows the next bigger one";
}

TEST_F(SdlOffscreen, ScreenshotWritesTheDrawnFrame) {
    draw({sprite("white.svg", {2, 2}, {1, 0, 0, 1})});
    fs::path png = art_ / "shot.png";
    std::string err;
    ASSERT_TRUE(platform_->save_screenshot(png, &err)) << err;
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_TRUE(s);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_EQ(argb->w, kW);
    EXPECT_EQ(argb->h, kH);
    // The pitch is in bytes and a pixel takes four, so a quarter of it is the row length in
    // pixels. This is row 50, column 100, the centre of the red sprite.
    Uint32 centre = static_cast<Uint32*>(argb->pixels)[50 * (argb->pitch / 4) + 100];
    // An exact match is possible here: PNG loses nothing and the sprite is opaque. The mask drops
    // alpha.
    EXPECT_EQ(centre & 0xffffff, 0xff0000u);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(s);

    // Saving does not create the missing folder; it fails, and the error names the path.
    EXPECT_FALSE(platform_->save_screenshot(art_ / "no_such_dir" / "shot.png", &err));
    EXPECT_NE(err.find("no_such_dir"), std::string::npos) << err;
}

TEST_F(SdlOffscreen, ScreenSizeIsTheSurface) { EXPECT_EQ(platform_->screen_size(), Vec2(kW, kH)); }

// --- text -----------------------------------------------------------------------

class SdlTextDrawing : public SdlOffscreen {
protected:
    void SetUp() override {
        SdlOffscreen::SetUp();
        // The base set-up has to run first because it makes the platform asked here. A skip in
        // SetUp also keeps the test body from running.
        if (!platform_->drawer().text().available()) GTEST_SKIP() << "no font installed";
    }
    // Columns where anything but the clear colour is drawn.
    std::pair<int, int> inked_columns(int y0, int y1) const {
        // Starting values that no drawn pixel leaves in place: if nothing is drawn, lo stays above
        // hi, and the caller's ASSERT_LE(lo, hi) reports it.
        int lo = kW, hi = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < kW; ++x)
                if (!near(pixel(x, y), kGreen, 30)) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        return {lo, hi};
    }
};

DrawCmd text(const std::string& s, TextAlign align, Vec2 box = {16, 6}, float font_size = 2) {
    DrawCmd c;
    c.kind = DrawKind::Text;
    c.text = s;
    c.align = align;
    c.size = box;
    c.font_size = font_size;
    return c;
}

TEST_F(SdlTextDrawing, AlignsInsideItsBox) {
    struct Case {
        TextAlign align;
        int min_x, max_x;  // the ink must lie within
    };
    // The box spans pixels 20..180.
    for (Case c : {Case{TextAlign::Left, 20, 80}, Case{TextAlign::Center, 70, 130}, Case{TextAlign::Right, 120, 180}}) {
        SCOPED_TRACE(static_cast<int>(c.align));
        draw({text("Hi", c.align)});
        auto [lo, hi] = inked_columns(30, 70);
        ASSERT_LE(lo, hi) << "nothing drawn";
        EXPECT_GE(lo, c.min_x);
        EXPECT_LE(hi, c.max_x);
    }
}

TEST_F(SdlTextDrawing, ColourTagColoursItsRun) {
    draw({text("<color=#ff0000>MM</color>", TextAlign::Center, {16, 6}, 4)});
    bool red = false;
    // One pixel close to full red is enough. The edges of the letters blend with the green behind
    // them, hence the wider tolerance and the search over the middle of the box.
    for (int y = 30; y < 70 && !red; ++y)
        for (int x = 60; x < 140 && !red; ++x) red = near(pixel(x, y), kRed, 40);
    EXPECT_TRUE(red);
}

TEST_F(SdlTextDrawing, FadesWithoutANewTexture) {
    SdlText& t = platform_->drawer().text();
    DrawCmd c = text("Fade", TextAlign::Center);
    draw({c});
    // Taken after the first draw, when the block is already cached. If alpha were part of what
    // names a block, the three fades would add three, and fading text would need a new texture in
    // each frame.
    std::size_t blocks = t.cached_blocks();
    for (float a : {0.8f, 0.5f, 0.2f}) {
        c.color.a = a;
        draw({c});
    }
    EXPECT_EQ(t.cached_blocks(), blocks);
}

TEST_F(SdlTextDrawing, LinesAndSizesChangeTheBlock) {
    SdlText& t = platform_->drawer().text();
    // The caller owns the surface and frees it. No surface counts as 0 by 0, so text without any
    // letters can be measured like the rest.
    auto size = [&](const std::string& s) {
        SDL_Surface* surf = t.render_surface(s, 40, 720, {1, 1, 1, 1});
        std::pair<int, int> wh{surf ? surf->w : 0, surf ? surf->h : 0};
        if (surf) SDL_FreeSurface(surf);
        return wh;
    };
    auto one = size("AB");
    ASSERT_GT(one.second, 0);
    EXPECT_GT(size("AB\nAB").second, one.second * 3 / 2);
    EXPECT_GT(size("<size=200%>AB</size>").first, one.first * 3 / 2);
    EXPECT_GT(size("<size=80>AB</size>").first, one.first * 3 / 2);  // 80 px at 720p
    EXPECT_EQ(size("<b></b>").first, 0);
}

// A page keeps its first frame's text blocks beside its rasters: a kept block
// draws as it was made, and anything but that block whole under its name is made
// again and written anew.
TEST_F(SdlTextDrawing, AKeptBlockDrawsAsMadeAndABadOneIsMadeAgain) {
    const fs::path cache = art_ / "text-cache";
    // Each call puts a new platform in place of the last, so nothing in memory carries over and
    // only the folder on disk can. The cache is set before the first draw, since that draw is the
    // one under test. Without the cache the call gives the reference picture.
    auto start = [&](bool cached, const DrawCmd& c) {
        std::string err;
        platform_ = sdltest::hidden_platform(&err, kW, kH);
        EXPECT_TRUE(platform_) << err;
        if (!platform_) return std::vector<Uint32>{};
        if (cached) platform_->drawer().text().set_disk_cache(cache);
        draw({c});
        std::vector<Uint32> px(static_cast<std::size_t>(kW) * kH);
        SDL_RenderReadPixels(platform_->sdl_renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kW * 4);
        return px;
    };
    // Exactly one file is expected. With none, at(0) throws and fails the test at this place.
    auto only_entry = [&] {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(cache)) files.push_back(e.path());
        EXPECT_EQ(files.size(), 1u);
        std::ifstream in(files.at(0), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return std::make_pair(files.at(0), ss.str());
    };
    const DrawCmd tidy = text("Tidy", TextAlign::Center), other = text("Rooms", TextAlign::Center);
    // The order matters: first the picture made without a cache, then a valid entry of another
    // text, then, in an emptied folder, the entry of this text. The cases below are built from the
    // last two.
    const std::vector<Uint32> made = start(false, tidy);
    fs::remove_all(cache);
    start(true, other);
    const std::string other_entry = only_entry().second;
    fs::remove_all(cache);
    EXPECT_EQ(start(true, tidy), made);
    const auto [file, good] = only_entry();
    // The list also names an entry that was written just now and not read, so it tells which files
    // this start needs.
    EXPECT_EQ(platform_->drawer().text().disk_files_used(), std::vector<std::string>{file.filename().string()});
    std::string flipped = good;
    // One bit in the middle changes and the length does not, so only a check of the contents can
    // notice it.
    flipped[flipped.size() / 2] ^= 0x10;
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t hits;
    };
    const std::vector<Case> cases = {
        {"kept whole", good, 1},
        {"cut short", good.substr(0, good.size() - 4), 0},
        {"one pixel changed", flipped, 0},
        {"another block's entry", other_entry, 0},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        // The picture must be the same whether the entry was used or thrown away. Only the hit
        // count on the next line tells the two apart.
        EXPECT_EQ(start(true, tidy), made);
        EXPECT_EQ(platform_->drawer().text().disk_hits(), c.hits);
        // Comparing inside EXPECT_TRUE keeps the raw bytes out of a failure message.
        EXPECT_TRUE(only_entry().second == good) << "the entry is the block whole again";
    }
}

// --- rich text ------------------------------------------------------------------

TEST(RichText, ReadsTags) {
    const Color w{1, 1, 1, 1}, red{1, 0, 0, 1};
    // The defaults describe an untagged run, so a case names only what its tags change. An abs720
    // of 0 means that no absolute size was given.
    auto run = [](std::string t, bool b = false, bool i = false, Color c = {1, 1, 1, 1}, float scale = 1,
                  float abs720 = 0) { return TextRun{std::move(t), b, i, c, scale, abs720}; };
    using Lines = std::vector<std::vector<TextRun>>;
    struct Case {
        const char* text;
        Lines want;
    };
    // Lines number one more than the line breaks: "" gives one line without runs, and "a\n\nb"
    // three with an empty middle one. Percentages multiply: 50% within 50% is a scale of 0.25, but
    // within size 40 it makes abs720 20 and leaves the scale at 1. A closing tag ends its own kind
    // even if another was opened later, and an unclosed one lasts to the end.
    const Case cases[] = {
        {"plain", {{run("plain")}}},
        {"", {{}}},
        {"a<b>b</b>c", {{run("a"), run("b", true), run("c")}}},
        {"<B>caps</B>", {{run("caps", true)}}},
        {"<i>x</i>", {{run("x", false, true)}}},
        {"<b><i>x</b>y</i>z", {{run("x", true, true), run("y", false, true), run("z")}}},
        {"<color=#ff0000>r</color>w", {{run("r", false, false, red), run("w")}}},
        {"<color=red>unclosed", {{run("unclosed", false, false, red)}}},
        {"<color=\"#00ff0080\">g", {{run("g", false, false, {0, 1, 0, 128 / 255.0f})}}},
        {"<size=150%>big</size>", {{run("big", false, false, w, 1.5f)}}},
        {"<size=50%><size=50%>tiny", {{run("tiny", false, false, w, 0.25f)}}},
        {"<size=40>px</size>", {{run("px", false, false, w, 1, 40)}}},
        {"<size=40><size=50%>px", {{run("px", false, false, w, 1, 20)}}},
        {"a\nb", {{run("a")}, {run("b")}}},
        {"a\n\nb", {{run("a")}, {}, {run("b")}}},
        {"<b>a\nb</b>", {{run("a", true)}, {run("b", true)}}},
        // Not tags: shown as written.
        {"I <3 you", {{run("I <3 you")}}},
        {"<color=#zzzzzz>x", {{run("<color=#zzzzzz>x")}}},
        {"<color=nosuch>x", {{run("<color=nosuch>x")}}},
        {"<size=-3>x", {{run("<size=-3>x")}}},
        {"<size=>x", {{run("<size=>x")}}},
        {"<b=1>x", {{run("<b=1>x")}}},
        {"a < b > c", {{run("a < b > c")}}},
        {"open <b", {{run("open <b")}}},
        {"<b\n>x", {{run("<b")}, {run(">x")}}},
        // A stray closing tag goes quietly.
        {"</b>x</color>", {{run("x")}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        RichText got = RichText::parse(c.text, w);
        // The counts are asserted and not just expected, because the loops below index both sides
        // together.
        ASSERT_EQ(got.lines.size(), c.want.size());
        for (std::size_t i = 0; i < got.lines.size(); ++i) {
            ASSERT_EQ(got.lines[i].size(), c.want[i].size()) << "line " << i;
            for (std::size_t j = 0; j < got.lines[i].size(); ++j) {
                const TextRun &g = got.lines[i][j], &e = c.want[i][j];
                EXPECT_EQ(g.text, e.text);
                EXPECT_EQ(g.bold, e.bold) << g.text;
                EXPECT_EQ(g.italic, e.italic) << g.text;
                // The tolerance is finer than one 8-bit step, 1/255 or about 0.0039, so a colour
                // that is off by one still fails.
                EXPECT_NEAR(g.color.r, e.color.r, 1e-3);
                EXPECT_NEAR(g.color.g, e.color.g, 1e-3);
                EXPECT_NEAR(g.color.b, e.color.b, 1e-3);
                EXPECT_NEAR(g.color.a, e.color.a, 1e-3);
                EXPECT_FLOAT_EQ(g.scale, e.scale) << g.text;
                EXPECT_FLOAT_EQ(g.abs720, e.abs720) << g.text;
            }
        }
    }
}

TEST(RichText, UntaggedRunsTakeTheBaseColour) {
    // The base colour is not white here, so a run that fell back to it cannot pass for one tagged
    // white.
    RichText t = RichText::parse("a<color=white>b</color>", {0.2f, 0.4f, 0.6f, 1});
    ASSERT_EQ(t.lines[0].size(), 2u);
    EXPECT_EQ(t.lines[0][0].color, (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(t.lines[0][1].color, (Color{1, 1, 1, 1}));
}

// --- creating the platform -------------------------------------------------------

class EnvGuard {
public:
    // value nullptr: unset.
    EnvGuard(const char* name, const char* value) : name_(name) {
        // The old value is copied because setenv may make the pointer from getenv invalid. had_
        // keeps a variable that was set but empty apart from one that was not set.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // The former state comes back however the test ends, a failed ASSERT included, so later tests
    // in the process see the environment they expect.
    ~EnvGuard() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard. The callers here pass string
    // literals.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(SdlPlatformCreate, WindowHasTheConfiguredSize) {
    EnvGuard driver("SDL_VIDEODRIVER", "dummy");  // a window, but not on anyone's screen
    SdlConfig cfg;
    cfg.audio = false;
    std::string err;
    auto p = SdlPlatform::create(cfg, &err);
    ASSERT_TRUE(p) << err;
    // No size is set above, so these are the defaults of SdlConfig.
    EXPECT_EQ(p->screen_size(), Vec2(1280, 720));
    EXPECT_FALSE(p->headless());
}

TEST(SdlPlatformCreate, NoDisplayNamesTheWayOut) {
    struct Case {
        const char* name;
        const char* driver;  // nullptr: SDL picks
    };
    // Picking by itself, SDL would fall back to a driver that shows nothing.
    for (Case c : {Case{"unknown driver", "no-such-display"}, Case{"no X, no Wayland", nullptr}}) {
        SCOPED_TRACE(c.name);
        // Both display variables go, since either could lead SDL to a real screen on the machine
        // that runs the tests. The guards put them back after each round.
        EnvGuard driver("SDL_VIDEODRIVER", c.driver), x("DISPLAY", nullptr), wl("WAYLAND_DISPLAY", nullptr);
        SdlConfig cfg;
        cfg.audio = false;
        std::string err;
        auto p = SdlPlatform::create(cfg, &err);
        ASSERT_FALSE(p);
        // The whole message is compared, so the advice in it is part of what is promised to the
        // user.
        EXPECT_EQ(err, "tidy-rooms: no display found; run with --headless, or under Xvfb (xvfb-run)");
    }
}

TEST(SdlPlatformCreate, LeavesTheComposeSettingAsItFoundIt) {
    // Starting video skips the compose table for a moment; a browser opened later
    // must still get the user's.
    for (const char* before : {static_cast<const char*>(nullptr), "/home/someone/.XCompose"}) {
        SCOPED_TRACE(before ? before : "unset");
        // The guard gives each round a known start, set or unset, and later restores what the
        // machine had.
        EnvGuard driver("SDL_VIDEODRIVER", "dummy"), compose("XCOMPOSEFILE", before);
        SdlConfig cfg;
        cfg.audio = false;
        std::string err;
        auto p = SdlPlatform::create(cfg, &err);
        ASSERT_TRUE(p) << err;
        // Read while the platform is still alive, so the setting must be back when create()
        // returns and not only at shutdown.
        const char* after = std::getenv("XCOMPOSEFILE");
        if (before) {
            ASSERT_TRUE(after);
            EXPECT_STREQ(after, before);
        } else {
            EXPECT_FALSE(after) << after;
        }
    }
}

TEST(SdlPlatformCreate, HeadlessNeedsNoDisplay) {
    // A driver that does not exist would make a windowed start fail, so success shows that
    // headless mode does without it.
    EnvGuard driver("SDL_VIDEODRIVER", "no-such-display");
    SdlConfig cfg;
    cfg.headless = true;
    cfg.width = 320;
    cfg.height = 200;
    cfg.audio = false;
    std::string err;
    auto p = SdlPlatform::create(cfg, &err);
    ASSERT_TRUE(p) << err;
    EXPECT_EQ(p->screen_size(), Vec2(320, 200));
}

TEST(SdlPlatformCreate, RejectsAnEmptySize) {
    SdlConfig cfg;
    cfg.headless = true;
    // Only the width is zero, so one empty side is enough for a refusal, and the refusal must come
    // with a message.
    cfg.width = 0;
    std::string err;
    EXPECT_FALSE(SdlPlatform::create(cfg, &err));
    EXPECT_FALSE(err.empty());
}

// --- input ------------------------------------------------------------------------

class SdlInput : public ::testing::Test {
protected:
    void SetUp() override {
        std::string err;
        platform_ = sdltest::hidden_platform(&err, 400, 200);
        ASSERT_TRUE(platform_) << err;
        engine_ = std::make_unique<Engine>(*platform_);
        // Creating a platform can leave events of its own in the queue. Dropping them means that a
        // test reads only what it pushed.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // The engine was built on the platform, so it has to go first.
        engine_.reset();
        platform_.reset();
    }
    void poll() {
        // A new input frame starts before the events are read, so presses and releases from the
        // last poll do not count again.
        engine_->input().begin_frame();
        platform_->poll_events(*engine_);
    }
    // Taken by value so that the helpers' results can be passed straight in. SDL copies the event
    // into its queue.
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        return e;
    }
    std::unique_ptr<SdlPlatform> platform_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(SdlInput, FingersArriveOnceInDrawablePixels) {
    // A touch-made mouse event must not count as a second pointer.
    SDL_Event fake{};
    fake.type = SDL_MOUSEBUTTONDOWN;
    fake.button.which = SDL_TOUCH_MOUSEID;
    fake.button.button = SDL_BUTTON_LEFT;
    fake.button.x = 7;
    fake.button.y = 7;
    push(fake);
    // Half of 400 and a quarter of 200 make (200, 50). Had the mouse event at (7, 7) counted, it
    // would be a second press at another place.
    push(finger(SDL_FINGERDOWN, 99, 0.5f, 0.25f));
    poll();
    EXPECT_EQ(engine_->input().pointer_position(), Vec2(200, 50));
    engine_->input().dispatch(*engine_);
    EXPECT_TRUE(engine_->input().pointer_held());

    // Move and release arrive in one poll. Both must take effect: the position ends at (300, 100),
    // and the finger is up although another false mouse press follows.
    push(finger(SDL_FINGERMOTION, 99, 0.75f, 0.5f));
    push(finger(SDL_FINGERUP, 99, 0.75f, 0.5f));
    push(fake);  // still ignored
    poll();
    engine_->input().dispatch(*engine_);
    EXPECT_EQ(engine_->input().pointer_position(), Vec2(300, 100));
    EXPECT_FALSE(engine_->input().pointer_held());
}

TEST_F(SdlInput, KeysMapToTheGameKeys) {
    struct Case {
        SDL_Keycode sdl;
        Key key;
    };
    for (Case c : {Case{SDLK_ESCAPE, Key::Escape}, Case{SDLK_AC_BACK, Key::Escape}, Case{SDLK_LEFT, Key::Left},
                   Case{SDLK_RIGHT, Key::Right}, Case{SDLK_UP, Key::Up}, Case{SDLK_DOWN, Key::Down},
                   Case{SDLK_SPACE, Key::Space}, Case{SDLK_RETURN, Key::Enter}, Case{SDLK_F11, Key::F11}}) {
        SCOPED_TRACE(key_name(c.key));
        push(key(SDL_KEYDOWN, c.sdl));
        // Down and up are polled separately, because pressed and released each hold for the frame
        // in which they arrive.
        poll();
        EXPECT_TRUE(engine_->input().key_pressed(c.key));
        push(key(SDL_KEYUP, c.sdl));
        poll();
        EXPECT_TRUE(engine_->input().key_released(c.key));
    }
    SDL_Event repeat = key(SDL_KEYDOWN, SDLK_SPACE);
    push(repeat);
    poll();
    // SDL marks the events that a held key goes on sending. The poll starts a new frame, so the
    // key would read as pressed again if the mark were ignored.
    repeat.key.repeat = 1;
    push(repeat);
    poll();
    EXPECT_FALSE(engine_->input().key_pressed(Key::Space)) << "a held key is pressed once";
}

TEST_F(SdlInput, BackgroundCallbackRunsBeforeTheQueueIsRead) {
    int calls = 0;
    platform_->set_background_callback([&] { ++calls; });
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    push(e);
    // The call has happened before any poll, so it runs while SDL takes the event in. A phone may
    // suspend the app before its loop reads the queue again. The poll below must not call it a
    // second time.
    EXPECT_EQ(calls, 1);
    poll();
    EXPECT_EQ(calls, 1);
}

TEST_F(SdlInput, QuitEndsTheRun) {
    EXPECT_FALSE(platform_->quit_requested());
    platform_->device().quit();
    poll();
    EXPECT_TRUE(platform_->quit_requested());
}

// --- the demo scene, end to end ----------------------------------------------------

struct PauseProbe : Component {
    // Every notice is kept in order, so a repeated one shows up as an extra entry.
    std::vector<bool> seen;
    void on_application_pause(bool paused) override { seen.push_back(paused); }
};

// The input helpers and TearDown are inherited, but SetUp replaces the base one: the platform is
// headless and has the default size, and the Demo scene is loaded and stepped once so that a first
// frame is drawn before the test begins.
class SdlDemoScene : public SdlInput {
protected:
    void SetUp() override {
        SdlConfig cfg;
        cfg.headless = true;
        cfg.audio = false;
        std::string err;
        platform_ = SdlPlatform::create(cfg, &err);
        ASSERT_TRUE(platform_) << err;
        engine_ = std::make_unique<Engine>(*platform_);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // Cleared before the load, so that a test looking for missing pictures sees the scene's
        // own reports and nothing older.
        Log::clear();
        ASSERT_TRUE(engine_->scenes().load_now("Demo")) << engine_->scenes().last_error();
        engine_->step(1.0f / 60);
    }
    static SDL_Event mouse(Uint32 type, int x, int y) { return sdltest::mouse(type, x, y); }
    static SDL_Event window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    static SDL_Event app(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    }
};

TEST_F(SdlDemoScene, DrawsEveryPicture) {
    EXPECT_FALSE(Log::contains("FILEIO")) << "a demo picture is missing";
    EXPECT_GT(engine_->draw_list().cmds.size(), 15u);
}

TEST_F(SdlDemoScene, MouseDragsTheBall) {
    Node* ball = engine_->find("Ball");
    ASSERT_TRUE(ball);
    Vec2 from = ball->world_position().xy();
    Vec2 at = Camera::main()->world_to_screen(from);
    int x = static_cast<int>(std::lround(at.x)), y = static_cast<int>(std::lround(at.y));
    push(mouse(SDL_MOUSEBUTTONDOWN, x, y));
    // One step for each event makes press, moves and release separate frames, as in a real drag.
    engine_->step(1.0f / 60);
    for (int i = 1; i <= 4; ++i) {
        push(mouse(SDL_MOUSEMOTION, x - 50 * i, y - 25 * i));
        engine_->step(1.0f / 60);
    }
    push(mouse(SDL_MOUSEBUTTONUP, x - 200, y - 100));
    engine_->step(1.0f / 60);
    // The view is 10 units high over 720 pixels. The drag of 200 pixels left and 100 up is then
    // about 2.78 and 1.39 units; y grows because rows count downwards. The tolerance of 0.03 is
    // about two pixels, which covers rounding the start to a whole pixel.
    float upp = 10.0f / 720;  // world units per pixel
    Vec2 to = ball->world_position().xy();
    EXPECT_NEAR(to.x, from.x - 200 * upp, 0.03f);
    EXPECT_NEAR(to.y, from.y + 100 * upp, 0.03f);
}

// Away is minimised, unfocused or in a phone's background, any of them: the
// notice comes once when the first begins and once when the last ends.
TEST_F(SdlDemoScene, PauseIsToldOncePerChange) {
    // The node takes over the component; the plain pointer is only for reading and holds as long
    // as the ball keeps it.
    auto* probe = static_cast<PauseProbe*>(engine_->find("Ball")->add_component(std::make_unique<PauseProbe>()));
    struct Step {
        SDL_Event event;
        std::vector<bool> want;  // all notices so far
    };
    // The steps build on each other, since the platform keeps its state between them. After the
    // first two the window is both minimised and in the background, so restoring it ends only one
    // of the reasons and brings no notice.
    const Step steps[] = {
        {window(SDL_WINDOWEVENT_MINIMIZED), {true}},
        {app(SDL_APP_DIDENTERBACKGROUND), {true}},
        {window(SDL_WINDOWEVENT_RESTORED), {true}},  // still in the background
        {app(SDL_APP_DIDENTERFOREGROUND), {true, false}},
        {window(SDL_WINDOWEVENT_RESTORED), {true, false}},
        {window(SDL_WINDOWEVENT_FOCUS_LOST), {true, false, true}},
        {window(SDL_WINDOWEVENT_FOCUS_LOST), {true, false, true}},
        {window(SDL_WINDOWEVENT_MINIMIZED), {true, false, true}},
        {window(SDL_WINDOWEVENT_FOCUS_GAINED), {true, false, true}},  // still minimised
        {window(SDL_WINDOWEVENT_RESTORED), {true, false, true, false}},
    };
    for (auto& s : steps) {
        push(s.event);
        poll();
        EXPECT_EQ(probe->seen, s.want);
        EXPECT_EQ(engine_->app_paused(), s.want.back());
    }
}

struct Countdown : Component {
    int left = 100;
    void Tick() { --left; }
    // invoke() names its target by text, and this table leads from "Tick" to the method. It is
    // static, so all instances share one that is built once.
    const MessageTableBase* messages() const override {
        static const auto table = MessageTable<Countdown>().on("Tick", &Countdown::Tick);
        return &table;
    }
};

// A window that loses focus or is minimised holds the game's time: a countdown
// stands while it is away and goes on at its pace after, with no catch-up.
TEST_F(SdlDemoScene, AwayWindowHoldsTheCountdown) {
    for (Uint8 away : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        // Each way of going away has its own event for coming back; the other one would leave the
        // window away.
        const Uint8 back = away == SDL_WINDOWEVENT_MINIMIZED ? SDL_WINDOWEVENT_RESTORED : SDL_WINDOWEVENT_FOCUS_GAINED;
        auto* c = static_cast<Countdown*>(engine_->find("Ball")->add_component(std::make_unique<Countdown>()));
        c->invoke("Tick", 1, 1);
        // The first tick comes after one second and the next ones a second apart. 150 steps are
        // 2.5 seconds, so two ticks bring 100 to 98. Stopping halfway between ticks keeps small
        // errors in the summed time from shifting one.
        for (int i = 0; i < 150; ++i) engine_->step(1.0f / 60);
        EXPECT_EQ(c->left, 98);
        push(window(away));
        for (int i = 0; i < 600; ++i) engine_->step(1.0f / 60);  // ten seconds away
        EXPECT_EQ(c->left, 98) << "the countdown ran while away";
        push(window(back));
        engine_->step(0.1f);  // the longest frame: spans the time away
        EXPECT_FALSE(engine_->app_paused());
        EXPECT_EQ(c->left, 98) << "a burst of catch-up on return";
        // The clock stood at 2.5 seconds, the long frame made it at most 2.6, and these 60 steps
        // carry it past 3 but not to 4: exactly one more tick.
        for (int i = 0; i < 60; ++i) engine_->step(1.0f / 60);
        EXPECT_EQ(c->left, 97);
        // The second round adds another countdown to the same ball, so the first one's timer is
        // ended here.
        c->cancel_invoke();
    }
}

// --- sound -------------------------------------------------------------------------

TEST(SdlAudioTest, StaleVoiceDoesNotStopANewSound) {
    SDL_Init(SDL_INIT_EVENTS);
    SdlAudio audio(true);
    if (audio.silent()) GTEST_SKIP() << "no audio driver";
    // Looped, so the sound cannot end by itself and be mistaken for one that was stopped.
    int first = audio.play("sounds/coin.wav", 1, true);
    ASSERT_GT(first, 0);
    audio.stop(first);
    int second = audio.play("sounds/coin.wav", 1, true);
    ASSERT_GT(second, 0);
    ASSERT_NE(first, second);
    audio.stop(first);  // the old handle may name the same channel
    // Voices start at 1, because 0 means failure, and wrap over the channels: voice 1 and voice 1
    // + kChannels share channel 0. This is why an old handle can point at a channel that now plays
    // something else.
    int ch = (second - 1) % SdlAudio::kChannels;
    EXPECT_EQ(Mix_Playing(ch), 1);
    audio.stop(second);
    EXPECT_EQ(Mix_Playing(ch), 0);
    SDL_Quit();
}

TEST(SdlAudioTest, LengthsMatchWithAndWithoutADevice) {
    SDL_Init(SDL_INIT_EVENTS);
    Log::clear();
    const std::vector<std::string> clips = {"sounds/coin.wav", "sounds/scrub.wav", "sounds/menu_music.ogg",
                                            "sounds/gameplay_music.ogg"};
    std::vector<float> silent_len;
    {
        SdlAudio silent(false);
        EXPECT_TRUE(silent.silent());
        EXPECT_TRUE(Log::contains("audio: no audio device, playing silently"));
        // Measured without a device, so these lengths come from the files and not from a mixer.
        for (auto& c : clips) silent_len.push_back(silent.clip_length(c));
        EXPECT_GT(silent.play("sounds/coin.wav", 1, false), 0);
    }
    SdlAudio audio(true);
    if (!audio.silent()) {
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        // Bytes for one moment of sound over all channels: 16-bit stereo takes 16 / 8 * 2 = 4.
        // Mix_LoadWAV converts to the device's format, so the division below has to use the format
        // asked for here and not the file's.
        const int frame_bytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
        for (std::size_t i = 0; i < clips.size(); ++i) {
            SCOPED_TRACE(clips[i]);
            EXPECT_GT(silent_len[i], 0.05f);
            // Equal to the last bit, since having a device must not change how a length is worked
            // out.
            EXPECT_EQ(audio.clip_length(clips[i]), silent_len[i]);
            // What the headers say is what the decoder makes of the whole file.
            Mix_Chunk* whole = Mix_LoadWAV((Resources::root() / clips[i]).c_str());
            ASSERT_TRUE(whole);
            EXPECT_NEAR(static_cast<float>(whole->alen) / static_cast<float>(frame_bytes * freq), silent_len[i], 0.01f);
            Mix_FreeChunk(whole);
        }
    }
    // With a device the missing file makes play() fail with 0. A silent player still hands out its
    // first voice, which is 1.
    EXPECT_EQ(audio.play("sounds/none.wav", 1, false), audio.silent() ? 1 : 0);
    SDL_Quit();
}

TEST(SdlAudioTest, LoopedOggIsStreamedAsTheOneMusic) {
    SDL_Init(SDL_INIT_EVENTS);
    {
        SdlAudio audio(true);
        if (audio.silent()) GTEST_SKIP() << "no audio driver";
        int menu = audio.play("sounds/menu_music.ogg", 0.5f, true);
        ASSERT_GT(menu, 0);
        // SDL_mixer has a single music stream beside its channels. Mix_PlayingMusic asks about the
        // stream and Mix_Playing(-1) counts busy channels, so the two checks together show where
        // the sound went.
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        EXPECT_EQ(Mix_Playing(-1), 0) << "no channel holds decoded music";
        // A volume of -1 only asks and changes nothing. The mixer's full volume is 128, so 0.5
        // reads back as 64.
        EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
        int game = audio.play("sounds/gameplay_music.ogg", 1, true);
        ASSERT_GT(game, 0);
        EXPECT_NE(game, menu);
        audio.stop(menu);  // replaced already: must not stop the new one
        audio.set_volume(menu, 0);
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        // Still full, so the volume set through the replaced voice did not reach the new music.
        EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
        audio.set_volume(game, 0.25f);
        EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
        audio.stop(game);
        EXPECT_EQ(Mix_PlayingMusic(), 0);
        // Played once, an Ogg clip is an effect like any other.
        int once = audio.play("sounds/menu_music.ogg", 1, false);
        ASSERT_GT(once, 0);
        EXPECT_EQ(Mix_PlayingMusic(), 0);
        EXPECT_EQ(Mix_Playing(-1), 1);
        EXPECT_EQ(audio.play("sounds/none.ogg", 1, true), 0);
    }
    SDL_Quit();
}

TEST(SdlAudioTest, AfterGestureOpensAtTheFirstGestureWithTheMusicAskedForBefore) {
    SDL_Init(SDL_INIT_EVENTS);
    {
        SdlAudio audio(true, /*after_gesture=*/true);
        // Until the gesture the player counts as silent, but it still gives out voices that can be
        // stopped or have their volume set.
        EXPECT_TRUE(audio.silent());
        EXPECT_GT(audio.play("sounds/coin.wav", 1, false), 0);
        int menu = audio.play("sounds/menu_music.ogg", 1, true);
        int game = audio.play("sounds/gameplay_music.ogg", 1, true);  // replaces the menu's
        ASSERT_GT(menu, 0);
        ASSERT_NE(game, menu);
        audio.stop(menu);  // replaced already: must not drop the game's
        // Nothing plays yet, so the volume has to be remembered and applied when the music starts.
        audio.set_volume(game, 0.5f);
        audio.user_gesture();
        if (audio.silent()) GTEST_SKIP() << "no audio driver";
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
        EXPECT_EQ(Mix_Playing(-1), 0) << "an effect from before the gesture is not played late";
        audio.user_gesture();  // later gestures change nothing
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        audio.stop(game);  // the voice given before the gesture still names the music
        EXPECT_EQ(Mix_PlayingMusic(), 0);
    }
    {
        SdlAudio audio(true, true);
        // With its only music stopped again, the player has nothing left to start at the gesture.
        audio.stop(audio.play("sounds/menu_music.ogg", 1, true));
        audio.user_gesture();
        EXPECT_EQ(Mix_PlayingMusic(), 0) << "music stopped before the gesture stays stopped";
    }
    SDL_Quit();
}

// --- device --------------------------------------------------------------------------

TEST(SdlDeviceTest, OpensOnlyWebAddresses) {
    struct Case {
        const char* url;
        bool ok;
    };
    for (Case c :
         {Case{"https://example.org/privacy", true}, Case{"http://example.org", true},
          Case{"HTTPS://EXAMPLE.ORG", true}, Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
          Case{"https://", false}, Case{"", false}, Case{"https://example.org/a b", false},
          Case{"https://x\n--flag", false}, Case{"/usr/bin/xterm", false}}) {
        // The scheme is matched without regard to case, something must follow the slashes, and a
        // blank or a line break inside the address rules it out.
        EXPECT_EQ(SdlDevice::is_web_address(c.url), c.ok) << c.url;
    }
    Log::clear();
    // open_url applies the same rule itself, so a caller does not have to ask first, and the
    // refusal is written to the log.
    SdlDevice().open_url("file:///etc/passwd");
    EXPECT_TRUE(Log::contains("open_url: refused"));
}

}  // namespace
