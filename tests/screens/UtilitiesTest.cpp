// The small UI pieces: the snapping list, the content sizer, the frame-rate
// label and the rich-text helpers.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "devtools/StateReport.hpp"
#include "engine/Motion.hpp"
#include "engine/UI.hpp"
#include "engine/headless/Harness.hpp"
#include "screens/DynamicContentSize.hpp"
#include "screens/FPS_Counter.hpp"
#include "screens/ScrollRectSnapController.hpp"
#include "screens/StringLoggingExtensions.hpp"

namespace {

using tidy::Colors;
using tidy::StringLoggingExtensions;

nlohmann::json element(const std::string& name, float w, float h) {
    return {{"name", name}, {"components", {{{"type", "Image"}, {"size", {w, h}}, {"raycast_target", true}}}}};
}

nlohmann::json step_button(const std::string& name, float x, const std::string& method) {
    return {{"name", name},
            {"pos", {x, -3}},
            {"components",
             {{{"type", "Image"}, {"size", {0.8, 0.8}}, {"raycast_target", true}},
              {{"type", "Button"}, {"on_click", {{{"target", "Viewport/Content"}, {"method", method}}}}}}}};
}

// A row of three elements 1 unit wide with 0.2 between them (100 and 20 canvas pixels).
struct Row {
    std::unique_ptr<engine::Harness> h;
    tidy::ScrollRectSnapController* list = nullptr;
    Row() {
        tidy::reset_class_state();
        h = std::make_unique<engine::Harness>();
        nlohmann::json content = {{"name", "Content"},
                                  {"components",
                                   {{{"type", "ScrollRectSnapController"},
                                     {"cellSizeX", 1.0},
                                     {"cellSizeY", 1.0},
                                     {"spacing", 0.2},
                                     {"lerpingSpeed", 0.3},
                                     {"focusedElementScale", 1.2},
                                     {"unfocusedElementsScale", 0.8},
                                     {"backwardButton", "Back"},
                                     {"forwardButton", "Forward"}}}},
                                  {"children", {element("A", 1, 1), element("B", 1, 1), element("C", 1, 1)}}};
        nlohmann::json scene = {
            {"nodes",
             {engine::Harness::camera_node(),
              {{"name", "Viewport"}, {"components", {{{"type", "Mask"}, {"size", {1, 1}}}}}, {"children", {content}}},
              step_button("Back", -3, "BackwardButtonPressed"),
              step_button("Forward", 3, "ForwardButtonPressed")}}};
        EXPECT_TRUE(h->load_scene_json(scene)) << h->last_error();
        h->step();
        list = h->get<tidy::ScrollRectSnapController>("Viewport/Content");
    }
    ~Row() {
        h.reset();
        tidy::reset_class_state();
    }
};

TEST(ScrollRectSnapTest, SnapPositionsAndHalfStepOfARow) {
    Row r;
    ASSERT_NE(r.list, nullptr);
    ASSERT_EQ(r.list->snapPositions.size(), 3u);
    EXPECT_NEAR(r.list->snapPositions[0], 1.2f, 1e-5f);
    EXPECT_NEAR(r.list->snapPositions[1], 0.0f, 1e-5f);
    EXPECT_NEAR(r.list->snapPositions[2], -1.2f, 1e-5f);
    EXPECT_NEAR(r.list->currentCharCheckTemp, 0.6f, 1e-5f);
    EXPECT_EQ(r.list->currentCharacter, 0);
    EXPECT_NEAR(r.list->position(), 1.2f, 1e-5f);  // the first element centred
}

TEST(ScrollRectSnapTest, StepButtonsMoveOneElementAndWaitBetweenSteps) {
    Row r;
    ASSERT_NE(r.list, nullptr);
    EXPECT_FALSE(r.h->get<engine::Button>("Back")->interactable);
    r.list->ForwardButtonPressed();
    r.list->ForwardButtonPressed();  // within 0.4 s: ignored
    r.h->step_seconds(0.6f);
    EXPECT_EQ(r.list->currentCharacter, 1);
    EXPECT_NEAR(r.list->position(), 0, 0.011f);
    r.list->ForwardButtonPressed();
    r.h->step_seconds(0.6f);
    EXPECT_EQ(r.list->currentCharacter, 2);
    EXPECT_FALSE(r.h->get<engine::Button>("Forward")->interactable);
    r.list->ForwardButtonPressed();  // on the last element: nothing
    r.h->step_seconds(0.6f);
    EXPECT_EQ(r.list->currentCharacter, 2);
    EXPECT_NEAR(r.h->get<engine::Image>("Forward")->color.a, 0.3f, 1e-5f);
    EXPECT_NEAR(r.h->find("Viewport/Content/C")->local_scale.x, 1.2f, 0.02f);
    EXPECT_NEAR(r.h->find("Viewport/Content/A")->local_scale.x, 0.8f, 1e-5f);
}

TEST(ScrollRectSnapTest, AFastReleasedListSnapsOnlyOnceItSlowsDown) {
    Row r;
    ASSERT_NE(r.list, nullptr);
    r.list->set_position(0.3f);
    r.list->set_velocity(1.5f);  // 150 canvas pixels a second: still free
    r.h->step();
    EXPECT_FALSE(r.list->lerping);
    EXPECT_GT(r.list->position(), 0.3f);  // moving on
    r.h->step_seconds(2.0f);
    // It slowed below the threshold near 0.55, in the middle element's range.
    EXPECT_FALSE(r.list->lerping);
    EXPECT_EQ(r.list->currentCharacter, 1);
    EXPECT_NEAR(r.list->position(), 0, 0.011f);
}

// Under calm motion the pages do not slide: a step button or a fling lands on
// its page in the next frame (the finger still moves the list while it drags).
TEST(ScrollRectSnapTest, UnderCalmMotionAStepOrAFlingLandsAtOnce) {
    struct Case {
        const char* what;
        void (*start)(tidy::ScrollRectSnapController&);
        float lands_at;
    };
    const Case cases[] = {
        {"a step", [](tidy::ScrollRectSnapController& l) { l.ForwardButtonPressed(); }, 0},
        {"a fling",
         [](tidy::ScrollRectSnapController& l) {
             l.set_position(0.3f);
             l.set_velocity(1.5f);
         },
         0},
    };
    for (const Case& c : cases)
        for (bool calm : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (calm ? ", calm" : ", full"));
            Row r;
            ASSERT_NE(r.list, nullptr);
            engine::motion::calm = calm;
            c.start(*r.list);
            r.h->step(3);
            if (calm)
                EXPECT_NEAR(r.list->position(), c.lands_at, 1e-5f);
            else
                EXPECT_GT(std::abs(r.list->position() - c.lands_at), 0.05f);
            r.h->step_seconds(2.0f);
            EXPECT_NEAR(r.list->position(), c.lands_at, 0.011f);
            EXPECT_EQ(r.list->currentCharacter, 1);
        }
}

TEST(DynamicContentSizeTest, LaysAColumnOutFromTheTop) {
    tidy::reset_class_state();
    engine::Harness h;
    nlohmann::json content = {{"name", "Content"},
                              {"components",
                               {{{"type", "Image"}, {"size", {3, 1}}},
                                {{"type", "DynamicContentSize"}, {"isVertical", true}, {"itemSpacing", 10}}}},
                              {"children", {element("A", 2, 50), element("B", 2, 50), element("C", 2, 50)}}};
    ASSERT_TRUE(h.load_scene_json({{"nodes", {engine::Harness::camera_node(), content}}})) << h.last_error();
    h.step();
    auto* sizer = h.get<tidy::DynamicContentSize>("Content");
    sizer->SetSizeAndChildern();
    h.step();
    EXPECT_FLOAT_EQ(h.get<engine::Image>("Content")->size.y, 190);
    EXPECT_FLOAT_EQ(h.find("Content/A")->local_position.y, 60);
    EXPECT_FLOAT_EQ(h.find("Content/B")->local_position.y, 0);
    EXPECT_FLOAT_EQ(h.find("Content/C")->local_position.y, -60);
    EXPECT_FLOAT_EQ(h.get<engine::Image>("Content/C")->size.x, 3);
    tidy::reset_class_state();
}

TEST(FpsCounterTest, ShowsTwoDecimalsYellowBelowTwentyFive) {
    struct Case {
        float fps;
        const char* label;
        bool yellow;
    };
    for (Case c : {Case{24.9f, "24.90 FPS", true}, Case{25.0f, "25.00 FPS", false}, Case{60, "60.00 FPS", false}}) {
        tidy::reset_class_state();
        engine::Harness h;
        h.dt = 1.0f / c.fps;
        ASSERT_TRUE(h.load_empty_scene());
        tidy::FPS_Counter::Show(h.engine());
        h.step_seconds(1.2f);
        auto* label = h.get<engine::Text>("FPS");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, c.label);
        EXPECT_EQ(label->color.r == 1 && label->color.g > 0.9f && label->color.b < 0.1f, c.yellow) << c.fps;
        h.load_empty_scene();  // it stays across scene switches
        h.step();
        EXPECT_NE(h.get<engine::Text>("FPS"), nullptr);
        tidy::reset_class_state();
    }
}

TEST(BackdropFitTest, TheScreensPictureCoversWindowsOfEveryShape) {
    struct Case {
        float w, h;   // window pixels
        float scale;  // of the 24 x 13.4 picture
    };
    // From 4:3 to 21:9 the picture is drawn to reach the window's edges and is
    // shown as drawn; a window taller still (upright) keeps the view's width and
    // shows more height, so the picture grows.
    for (Case c : {Case{1280, 720, 1}, Case{1920, 1080, 1}, Case{1024, 768, 1}, Case{2560, 1080, 1},
                   Case{2520, 1080, 1}, Case{720, 1280, 2.3483f}}) {
        tidy::reset_class_state();
        engine::Harness h(TIDY_ASSETS_DIR, {c.w, c.h});
        ASSERT_TRUE(h.load_scene("Home")) << h.last_error();
        h.step();
        engine::Node* bg = h.find("Background");
        ASSERT_NE(bg, nullptr);
        EXPECT_NEAR(bg->local_scale.x, c.scale, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(bg->local_scale.y, c.scale, 1e-3f) << c.w << "x" << c.h;
    }
    tidy::reset_class_state();
}

TEST(StringLoggingTest, WrapsTheMessageInRichText) {
    EXPECT_EQ(StringLoggingExtensions::Bold("hi"), "<b>hi</b>");
    EXPECT_EQ(StringLoggingExtensions::Italics("hi"), "<i>hi</i>");
    EXPECT_EQ(StringLoggingExtensions::Sized("hi", 14), "<size=14>hi</size>");
    EXPECT_EQ(StringLoggingExtensions::Colored("hi", "#ff0000"), "<color=#ff0000>hi</color>");
    struct Case {
        Colors c;
        const char* name;
    };
    for (Case c : {Case{Colors::aqua, "aqua"}, Case{Colors::darkblue, "darkblue"}, Case{Colors::lightblue, "lightblue"},
                   Case{Colors::yellow, "yellow"}})
        EXPECT_EQ(StringLoggingExtensions::Colored("x", c.c), std::string("<color=") + c.name + ">x</color>");
    EXPECT_EQ(static_cast<int>(Colors::yellow), 20);
}

}  // namespace
