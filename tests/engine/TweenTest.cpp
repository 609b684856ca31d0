#include "engine/Tween.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Engine.hpp"
#include "engine/Motion.hpp"
#include "engine/Render.hpp"
#include "engine/headless/HeadlessPlatform.hpp"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

class TweenTest : public ::testing::Test {
protected:
    HeadlessPlatform platform;
    Engine eng{platform};
    Scene scene{"TweenTest"};
    Node* panel = scene.create_root("Panel");

    void frames(int n) {
        for (int i = 0; i < n; ++i) eng.step(kFrame);
    }
};

TEST_F(TweenTest, ArrivesExactlyAtTheEnd) {
    panel->local_position = {1, 2, 3};
    tween::move_local_x(panel, -7.3f, 0.5f);
    EXPECT_TRUE(tween::is_tweening(panel));
    frames(29);
    EXPECT_NE(panel->local_position.x, -7.3f);
    EXPECT_TRUE(tween::is_tweening(panel));
    frames(1);
    EXPECT_EQ(panel->local_position.x, -7.3f);
    EXPECT_FALSE(tween::is_tweening(panel));
    EXPECT_EQ(panel->local_position.y, 2) << "only x slides";
    EXPECT_EQ(panel->local_position.z, 3);
    frames(10);
    EXPECT_EQ(panel->local_position.x, -7.3f);
}

TEST_F(TweenTest, EaseOutLeadsLinearAndNeverOvershoots) {
    tween::move_local_x(panel, 10, 1.0f);
    float last = 0;
    for (int i = 1; i <= 60; ++i) {
        frames(1);
        float x = panel->local_position.x;
        float linear = 10.0f * static_cast<float>(i) / 60;
        EXPECT_GE(x, last) << "frame " << i;
        EXPECT_LE(x, 10.0f) << "frame " << i;
        if (i < 60) {
            EXPECT_GT(x, linear) << "frame " << i;
        }
        if (i == 30) {
            EXPECT_NEAR(x, 10.0f * (1 - 0.125f), 1e-3f) << "cubic ease-out at half time";
        }
        last = x;
    }
}

TEST_F(TweenTest, EaseOutCurve) {
    struct Case {
        float t, expected;
    };
    for (Case c : {Case{0, 0}, Case{0.5f, 0.875f}, Case{1, 1}, Case{-1, 0}, Case{2, 1}})
        EXPECT_FLOAT_EQ(tween::ease_out(c.t), c.expected) << c.t;
}

TEST_F(TweenTest, NewTweenReplacesTheOldOne) {
    tween::move_local_x(panel, 10, 1.0f);
    frames(15);
    float from = panel->local_position.x;
    ASSERT_GT(from, 0);
    tween::move_local_x(panel, -2, 0.5f);
    frames(1);
    EXPECT_LT(panel->local_position.x, from) << "the new tween starts from where the node is";
    frames(29);
    EXPECT_EQ(panel->local_position.x, -2);
    frames(60);
    EXPECT_EQ(panel->local_position.x, -2) << "the old tween must not resume";
}

TEST_F(TweenTest, TweensOfDifferentNodesRunSideBySide) {
    Node* other = scene.create_root("Other");
    tween::move_local_x(panel, 4, 0.5f);
    tween::move_local_x(other, -4, 0.25f);
    frames(15);
    EXPECT_EQ(other->local_position.x, -4);
    EXPECT_TRUE(tween::is_tweening(panel));
    frames(15);
    EXPECT_EQ(panel->local_position.x, 4);
}

TEST_F(TweenTest, CancelLeavesTheNodeWhereItIs) {
    tween::move_local_x(panel, 10, 1.0f);
    frames(10);
    float x = panel->local_position.x;
    tween::cancel(panel);
    EXPECT_FALSE(tween::is_tweening(panel));
    frames(30);
    EXPECT_EQ(panel->local_position.x, x);
}

TEST_F(TweenTest, ZeroDurationSetsAtOnce) {
    tween::move_local_x(panel, 3, 0);
    EXPECT_EQ(panel->local_position.x, 3);
    EXPECT_FALSE(tween::is_tweening(panel));
}

TEST_F(TweenTest, DestroyedNodeEndsItsTweenSilently) {
    Node* child = panel->create_child("Page");
    Node* other = scene.create_root("Other");
    tween::move_local_x(child, 5, 0.5f);
    tween::move_local_x(other, 5, 0.5f);
    frames(5);
    child->destroy();
    frames(40);  // the sanitizer build catches a write to the freed node
    EXPECT_EQ(panel->child_count(), 0u);
    EXPECT_EQ(other->local_position.x, 5) << "other tweens go on";
}

// Each kind of tween with full and with calm motion: calm never puts the node
// anywhere between where it was and where it ends (no slide, turn or swell),
// fades where a motion would say something, and ends where full motion ends.
TEST_F(TweenTest, CalmMotionHoldsEveryTweenStillAndEndsItAlike) {
    struct Case {
        const char* what;
        void (*start)(Node*);
        bool fades_when_calm;
    };
    const Case cases[] = {
        {"a slide", [](Node* n) { tween::move_local_x(n, 6, 0.5f); }, true},
        {"a wobble", [](Node* n) { tween::wobble(n, 9, 3, 0.45f); }, false},
        {"a pop", [](Node* n) { tween::pop_in(n, 1.3f, 0.25f); }, true},
        {"a swell", [](Node* n) { tween::swell(n, 0.16f, 0.5f); }, true},
    };
    struct End {
        float x, rotation, scale, alpha;
    };
    for (const Case& c : cases) {
        End ends[2]{};
        for (bool calm : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (calm ? ", calm" : ", full"));
            motion::calm = calm;
            Node* n = scene.create_root("Moving");
            auto* picture = n->add_component<SpriteRenderer>();
            picture->color.a = 0.8f;
            n->local_rotation = 20;
            n->local_scale = {2, 2, 1};
            c.start(n);
            bool between = false, moved = false;
            float lowest_alpha = 1;
            for (int i = 0; i < 60; ++i) {
                frames(1);
                const float x = n->local_position.x;
                between |= x > 0 && x < 6;
                moved |= between || n->local_rotation != 20 || n->local_scale.x != 2;
                lowest_alpha = std::min(lowest_alpha, picture->color.a);
            }
            EXPECT_FALSE(tween::is_tweening(n));
            if (calm) {
                EXPECT_FALSE(moved);
                if (c.fades_when_calm) {
                    EXPECT_LT(lowest_alpha, 0.7f);
                }
            } else {
                EXPECT_TRUE(moved);
            }
            ends[calm] = {n->local_position.x, n->local_rotation, n->local_scale.x, picture->color.a};
            n->destroy();
            frames(1);
        }
        motion::calm = false;
        EXPECT_EQ(ends[0].x, ends[1].x) << c.what;
        EXPECT_EQ(ends[0].rotation, ends[1].rotation) << c.what;
        EXPECT_EQ(ends[0].scale, ends[1].scale) << c.what;
        EXPECT_FLOAT_EQ(ends[1].alpha, 0.8f) << c.what;
    }
}

// A tween started again before it ends comes back to where the node was first:
// a second wobble ends straight, a swell on a swell at the designed size.
TEST_F(TweenTest, ARestartedTweenEndsWhereTheNodeWasFirst) {
    panel->local_rotation = 5;
    panel->local_scale = {1.5f, 1.5f, 1};
    tween::wobble(panel, 9, 3, 0.45f);
    tween::swell(panel, 0.16f, 0.5f);
    frames(8);
    tween::wobble(panel, 9, 3, 0.45f);
    tween::swell(panel, 0.16f, 0.5f);
    frames(60);
    EXPECT_EQ(panel->local_rotation, 5);
    EXPECT_EQ(panel->local_scale.x, 1.5f);
}

TEST_F(TweenTest, FinishLandsEveryTweenOfTheNodeAtItsEnd) {
    panel->local_scale = {1.5f, 1.5f, 1};
    tween::swell(panel, 0.16f, 0.5f);
    tween::move_local_x(panel, 4, 0.5f);
    frames(8);
    ASSERT_NE(panel->local_scale.x, 1.5f);
    tween::finish(panel);
    EXPECT_FALSE(tween::is_tweening(panel));
    EXPECT_EQ(panel->local_scale.x, 1.5f);
    EXPECT_EQ(panel->local_position.x, 4);
}

TEST(TweenEngines, TweenWorksInEachNewEngine) {
    for (int run = 0; run < 2; ++run) {
        HeadlessPlatform platform;
        Engine eng(platform);
        Scene scene("Run");
        Node* n = scene.create_root("N");
        tween::move_local_x(n, 1, 0.1f);
        for (int i = 0; i < 10; ++i) eng.step(kFrame);
        EXPECT_EQ(n->local_position.x, 1) << "run " << run;
    }
}

}  // namespace
