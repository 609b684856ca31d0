// What the camera shows on windows of every shape.
#include <gtest/gtest.h>

#include "engine/Render.hpp"
#include "engine/headless/Harness.hpp"

namespace {

struct ViewCase {
    engine::Vec2 screen;
    float min_width;
    float want_half_height;
    float want_width;
};

class CameraView : public ::testing::TestWithParam<ViewCase> {};

TEST_P(CameraView, KeepsItsHeightUnlessThatWouldCutTheSides) {
    const ViewCase& c = GetParam();
    engine::Harness h(TIDY_ASSETS_DIR, c.screen);
    ASSERT_TRUE(h.load_empty_scene());
    auto* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    cam->min_view_width = c.min_width;
    EXPECT_NEAR(cam->view_half_height(), c.want_half_height, 1e-3);
    EXPECT_NEAR(cam->view_width(), c.want_width, 1e-3);
    // The screen's corners are the view's corners, both ways.
    engine::Vec2 corner = cam->screen_to_world({0, 0});
    EXPECT_NEAR(corner.x, -c.want_width / 2, 1e-3);
    EXPECT_NEAR(corner.y, c.want_half_height, 1e-3);
    engine::Vec2 back = cam->world_to_screen(corner);
    EXPECT_NEAR(back.x, 0, 1e-2);
    EXPECT_NEAR(back.y, 0, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CameraView,
                         ::testing::Values(ViewCase{{1280, 720}, 0, 5, 17.7778f},           // 16:9
                                           ViewCase{{1024, 768}, 0, 5, 13.3333f},           // 4:3, no minimum
                                           ViewCase{{1024, 768}, 17.78f, 6.6675f, 17.78f},  // 4:3 keeps the width
                                           ViewCase{{1280, 720}, 17.78f, 5.0006f, 17.78f},  // 16:9 barely
                                           ViewCase{{2400, 1080}, 17.78f, 5, 22.2222f}));   // wider: more width

}  // namespace
