/*
 * Runs particle systems on an engine stepped by hand at a fixed sixtieth of a second and checks
 * how many particles live, where they are and which triangles they give. play() emits the burst at
 * once, each step ages particles and emits more, and collect() turns the live ones into a draw
 * command. Because time moves only through these steps, expected counts follow from burst, rate,
 * lifetime and the number of frames.
 */
#include "engine/Particles.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.hpp"
#include "engine/headless/HeadlessPlatform.hpp"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

class ParticlesTest : public ::testing::Test {
protected:
    HeadlessPlatform platform;
    // The order of these members matters: the engine is built on the platform and the root node
    // comes from the scene, so each must be declared after what it uses.
    Engine eng{platform};
    Scene scene{"ParticlesTest"};
    Node* root = scene.create_root("Emitter");

    void SetUp() override { set_sorting_layers({"Default", "MOVE", "HINT", "UI", "TOOL"}); }

    // Leaves play() to the caller, because play() emits the burst and settings such as the cap
    // must be in place by then.
    ParticleSystem* make(int burst, float rate, float lifetime) {
        auto* ps = root->add_component<ParticleSystem>();
        ps->burst = burst;
        ps->rate = rate;
        ps->lifetime = lifetime;
        return ps;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng.step(kFrame);
    }
};

struct CountCase {
    const char* name;
    int burst;
    float rate;
    int max_particles;
    int frames;
    int expected;
};

class ParticleCountTest : public ParticlesTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ParticleCountTest, AliveCount) {
    const CountCase& c = GetParam();
    // The lifetime of 10 seconds is far longer than the longest case, 60 frames or one second, so
    // no particle dies and the count shows emission alone.
    auto* ps = make(c.burst, c.rate, 10);
    ps->max_particles = c.max_particles;
    ps->play();
    frames(c.frames);
    EXPECT_EQ(ps->alive_count(), c.expected);
}

// "RatePerSecond" emits half a particle per frame, so the fraction must carry over between frames
// to reach 30 after 60. "BurstPlusRate" gives 5 + 60 * 0.5 = 35, and "RateCapped" would reach 600
// but is held at 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleCountTest,
    ::testing::Values(CountCase{"BurstAtPlay", 12, 0, 200, 0, 12}, CountCase{"BurstOnlyOnce", 12, 0, 200, 30, 12},
                      CountCase{"RatePerSecond", 0, 30, 200, 60, 30}, CountCase{"BurstPlusRate", 5, 60, 200, 30, 35},
                      CountCase{"BurstCapped", 500, 0, 200, 0, 200}, CountCase{"RateCapped", 0, 600, 50, 60, 50},
                      CountCase{"ZeroCap", 10, 10, 0, 10, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticlesTest, ParticlesExpireAfterTheirLifetime) {
    auto* ps = make(10, 0, 0.5f);
    ps->play();
    // The lifetime is 30 frames. Checking at 29 and 31 leaves a frame on either side, so rounding
    // in the summed time can't change the result.
    frames(29);
    EXPECT_EQ(ps->alive_count(), 10);
    frames(2);
    EXPECT_EQ(ps->alive_count(), 0);
}

TEST_F(ParticlesTest, CapFreesUpAsParticlesDie) {
    // Ten particles a frame fill the cap of 20 in two frames, and each lives about 15 frames.
    // After 60 frames the first ones are long gone, so a full count means that emission started
    // again.
    auto* ps = make(0, 600, 0.25f);
    ps->max_particles = 20;
    ps->play();
    frames(60);
    EXPECT_EQ(ps->alive_count(), 20) << "emission goes on once old particles make room";
}

TEST_F(ParticlesTest, StopLetsLiveParticlesFinish) {
    auto* ps = make(0, 60, 1.0f);
    ps->play();
    frames(30);
    int alive = ps->alive_count();
    ASSERT_GT(alive, 0);
    ps->stop();
    EXPECT_FALSE(ps->is_playing());
    EXPECT_EQ(ps->alive_count(), alive) << "stop keeps live particles";
    for (int i = 0; i < 30; ++i) {
        frames(1);
        EXPECT_LE(ps->alive_count(), alive) << "no new particles after stop";
        // The limit moves down with the count, so each frame is compared with the one before and
        // not just with the count at the stop.
        alive = ps->alive_count();
    }
    EXPECT_GT(alive, 0);
    // The youngest particles were emitted around frame 30 and live 60 frames; this brings the
    // total to 91, just past their end.
    frames(31);
    EXPECT_EQ(ps->alive_count(), 0);
}

TEST_F(ParticlesTest, ClearRemovesAtOnce) {
    auto* ps = make(20, 0, 5);
    ps->play();
    ps->clear();
    EXPECT_EQ(ps->alive_count(), 0);
    // Clearing removes the particles but leaves the emitter playing, unlike stop(), which does the
    // reverse.
    EXPECT_TRUE(ps->is_playing());
}

TEST_F(ParticlesTest, NotLoopingStopsAfterItsDuration) {
    auto* ps = make(0, 60, 5);
    ps->loop = false;
    ps->duration = 0.5f;
    ps->play();
    frames(60);
    EXPECT_FALSE(ps->is_playing());
    // Half a second at 60 per second gives 30, and the lifetime of 5 seconds keeps them all alive
    // through the half second after emission ends.
    EXPECT_EQ(ps->alive_count(), 30);
}

TEST_F(ParticlesTest, PlayOnAwake) {
    auto* n = scene.create_root("Auto");
    // Built apart from the node because play_on_awake and the burst must be set before the
    // component is added, which is when it starts to play.
    auto ps = std::make_unique<ParticleSystem>();
    ps->play_on_awake = true;
    ps->burst = 3;
    // The node takes ownership here, so the raw pointer is only borrowed.
    auto* raw = static_cast<ParticleSystem*>(n->add_component(std::move(ps)));
    EXPECT_TRUE(raw->is_playing());
    EXPECT_EQ(raw->alive_count(), 3);
}

// Positions after a second of a spread-out emitter, from a fresh engine.
std::vector<Vec2> run_with_seed(std::uint64_t seed) {
    HeadlessPlatform platform;
    Engine eng(platform, seed);
    Scene scene("Seeded");
    Node* n = scene.create_root("Emitter");
    auto* ps = n->add_component<ParticleSystem>();
    ps->burst = 20;
    ps->rate = 20;
    ps->lifetime = 2;
    ps->lifetime_spread = 0.5f;
    ps->speed = 3;
    ps->speed_spread = 1;
    ps->spread_degrees = 120;
    ps->gravity = {0, -1};
    ps->play();
    for (int i = 0; i < 60; ++i) {
        n->local_position.x += 0.05f;
        eng.step(kFrame);
    }
    std::vector<Vec2> out;
    for (auto& p : ps->particles()) out.push_back(p.pos);
    return out;
}

TEST(ParticlesDeterminism, SameSeedSameParticles) {
    auto a = run_with_seed(7);
    auto b = run_with_seed(7);
    auto c = run_with_seed(8);
    // The burst of 20 and one second at 20 per second make 40, so none has expired in spite of the
    // lifetime spread.
    ASSERT_EQ(a.size(), 40u);
    // Exact comparison of floats is right here: both runs do the same operations in the same
    // order, so even the last bit must match.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c) << "the spread must come from the seeded generator";
}

TEST_F(ParticlesTest, WorldSpaceParticlesStayWhereEmitted) {
    for (bool world : {true, false}) {
        SCOPED_TRACE(world ? "world space" : "local space");
        auto* n = scene.create_root("Mover");
        auto* ps = n->add_component<ParticleSystem>();
        ps->world_space = world;
        ps->burst = 1;
        ps->rate = 0;
        ps->speed = 0;
        ps->play();
        // The node moves after the burst was emitted at the origin. World-space particles must
        // stay at (0, 0), while local ones follow the node to (4, 1).
        n->local_position = {4, 1, 0};
        frames(1);
        DrawList list;
        ps->collect(list, nullptr, 1);
        ASSERT_EQ(list.cmds.size(), 1u);
        // Centre of the quad: midpoint of its first diagonal.
        const auto& v = list.cmds[0].vertices;
        Vec2 centre = (v[0].pos + v[2].pos) * 0.5f;
        Vec2 expected = world ? Vec2{0, 0} : Vec2{4, 1};
        EXPECT_NEAR(centre.x, expected.x, 1e-5f);
        EXPECT_NEAR(centre.y, expected.y, 1e-5f);
    }
}

TEST_F(ParticlesTest, CollectsOneTriangleListOnItsLayer) {
    auto* ps = make(5, 0, 1);
    ps->sorting_layer = "TOOL";
    ps->order = 7;
    ps->size_start = 0.4f;
    ps->size_end = 0.4f;
    ps->color_start = {1, 0, 0, 1};
    ps->color_end = {1, 0, 0, 1};
    ps->image = Sprite{"art/ui/coin.svg", {1, 1}};
    root->local_position = {2, 3, 0};
    ps->play();
    DrawList list;
    ps->collect(list, nullptr, 0.5f);
    ASSERT_EQ(list.cmds.size(), 1u);
    const DrawCmd& cmd = list.cmds[0];
    EXPECT_EQ(cmd.kind, DrawKind::Triangles);
    EXPECT_EQ(cmd.image, "art/ui/coin.svg");
    EXPECT_EQ(cmd.sorting_layer, sorting_layer_index("TOOL"));
    EXPECT_EQ(cmd.order, 7);
    // Each particle is a quad of two triangles, which makes 6 vertices, and all five share one
    // command.
    ASSERT_EQ(cmd.vertices.size(), 5u * 6u);
    for (const auto& v : cmd.vertices) {
        // No frame has run since play(), so every quad is still centred on the emitter at (2, 3),
        // and each corner lies half of the size 0.4 away on both axes.
        EXPECT_NEAR(std::abs(v.pos.x - 2), 0.2f, 1e-5f);
        EXPECT_NEAR(std::abs(v.pos.y - 3), 0.2f, 1e-5f);
        EXPECT_FLOAT_EQ(v.color.a, 0.5f) << "the group's alpha reaches every vertex";
    }
    ps->clear();
    DrawList empty;
    ps->collect(empty, nullptr, 1);
    // Without live particles there must be no command at all, not one with an empty vertex list.
    EXPECT_TRUE(empty.cmds.empty());
}

TEST_F(ParticlesTest, FadesTowardsTheEndColour) {
    auto* ps = make(1, 0, 1);
    ps->color_start = {1, 1, 1, 1};
    ps->color_end = {1, 1, 1, 0};
    ps->size_start = 1;
    ps->size_end = 0;
    ps->play();
    frames(30);
    DrawList list;
    ps->collect(list, nullptr, 1);
    ASSERT_EQ(list.cmds.size(), 1u);
    const auto& v = list.cmds[0].vertices;
    // Thirty frames are half of the one-second lifetime, so alpha is halfway from 1 to 0 and the
    // size, read below as the quad's width, is 0.5 too.
    EXPECT_NEAR(v[0].color.a, 0.5f, 0.01f);
    EXPECT_NEAR(v[1].pos.x - v[0].pos.x, 0.5f, 0.01f);
}

TEST_F(ParticlesTest, HiddenEmitterDoesNotAdvance) {
    auto* ps = make(4, 60, 0.5f);
    ps->play();
    root->set_active(false);
    frames(60);
    // The burst came before the node was hidden. Sixty frames are twice the lifetime, so a count
    // of 4 shows that neither ageing nor emission went on.
    EXPECT_EQ(ps->alive_count(), 4);
}

TEST_F(ParticlesTest, DestroyedEmitterLeavesTheFrameLoop) {
    Node* child = root->create_child("Sparks");
    auto* ps = child->add_component<ParticleSystem>();
    ps->rate = 100;
    ps->play();
    frames(2);
    child->destroy();
    frames(5);  // the sanitizer build catches a stale emitter
    EXPECT_EQ(root->child_count(), 0u);
}

}  // namespace
