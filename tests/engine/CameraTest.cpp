// What the camera shows on windows of every shape.
#include <stdexcept>
#include <string>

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

namespace {

// The main camera is kept between frames; each way it can go makes the engine
// look again, and a scene with none finds none.
TEST(MainCamera, IsFoundAgainWhenTheKeptOneGoes) {
    engine::Harness h;
    ASSERT_TRUE(h.load_empty_scene());
    engine::Engine& e = h.engine();
    engine::Camera* first = e.main_camera();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(e.main_camera(), first);

    engine::Node* spare = h.add_node("Spare");
    spare->tag = "MainCamera";
    auto* second = spare->add_component<engine::Camera>();

    first->node()->tag = "Untagged";
    EXPECT_EQ(e.main_camera(), second);
    first->node()->tag = "MainCamera";
    spare->set_active(false);
    EXPECT_EQ(e.main_camera(), first);
    first->node()->set_active(false);
    EXPECT_EQ(e.main_camera(), nullptr);
    first->node()->set_active(true);
    first->node()->destroy();
    h.step();
    EXPECT_EQ(e.main_camera(), nullptr);
    spare->set_active(true);
    EXPECT_EQ(e.main_camera(), second);
}

TEST(NoEngine, IsAClearErrorNotACrash) {
    ASSERT_EQ(engine::Engine::current(), nullptr);
    try {
        engine::Engine::get();
        FAIL() << "no error without an engine";
    } catch (const std::logic_error& err) {
        EXPECT_NE(std::string(err.what()).find("create an engine::Engine"), std::string::npos) << err.what();
    }
    engine::Node loose("Loose");
    auto* cam = loose.add_component<engine::Camera>();
    EXPECT_EQ(cam->try_engine(), nullptr);
    EXPECT_THROW(cam->engine(), std::logic_error);
    EXPECT_EQ(engine::Camera::main(), nullptr);
}

}  // namespace
