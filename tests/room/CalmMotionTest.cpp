// Every moving effect of a room, played with full and with calm motion: with
// calm nothing turns, swells, pops or flies, and where a fade stands in for a
// motion it still plays. Each effect is set off the way play sets it off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "RoomTestSupport.hpp"
#include "engine/Animator.hpp"
#include "engine/Particles.hpp"
#include "engine/Physics.hpp"
#include "engine/Render.hpp"
#include "engine/UI.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;
using tidy::CleaningTool;
using tidy::GameData;
using tidy::Item;
using tidy::ItemActionType;

// Both modes write the setting, so the full run does not lean on a default. The signature is the
// one RoomRun takes for its fourth argument.
void full(engine::Harness& h) { h.settings().set_int("CalmMotion", 0); }
void calm(engine::Harness& h) { h.settings().set_int("CalmMotion", 1); }

template <class T>
std::vector<T*> all(engine::Harness& h) {
    std::vector<T*> out;
    // One vector goes through each root in turn, so the finds of all roots gather in it.
    h.engine().for_each_root([&](engine::Node& r) { r.get_components_in_children(out); });
    // Anything destroyed or on its way out is dropped, so callers can take a result and use it at
    // once.
    std::erase_if(out, [](T* c) { return c->destroyed() || c->node()->destroying(); });
    return out;
}

// Gives the first unfinished item of one of the kinds, or null; the effects below turn null into
// an empty list, which the test reports as a room without a fitting item.
Item* item_of(engine::Harness& h, std::initializer_list<ItemActionType> kinds) {
    for (Item* it : all<Item>(h))
        if (!it->bTaskCompleted && std::find(kinds.begin(), kinds.end(), it->itemActionType) != kinds.end()) return it;
    return nullptr;
}

engine::PointerEvent at(Vec2 from, Vec2 to) {
    engine::PointerEvent e;
    e.world = to;
    e.press_world = from;
    return e;
}

// A drag handed to the thing itself, as the input routing hands it on.
template <class T>
void drag(T& thing, Vec2 to) {
    // Taken once before the first call, because the handlers may move the node and the press point
    // has to stay the same through the whole drag.
    const Vec2 from = thing.node()->world_position().xy();
    thing.on_pointer_down(at(from, from));
    thing.on_begin_drag(at(from, from));
    thing.on_drag(at(from, to));
    thing.on_end_drag(at(from, to));
}

// A place where a tool finds nothing of its own to clean.
Vec2 bare_floor(const CleaningTool& t) {
    // Tries up to 11 rows of 21 points, half a unit apart, and takes the first with nothing of the
    // tool's own layer within one unit. Steps of 0.5 are exact in a float, so the last row and
    // column are included.
    for (float y = -2; y <= 3; y += 0.5f)
        for (float x = -5; x <= 5; x += 0.5f)
            if (engine::physics::overlap_circle_all({x, y}, 1.0f, engine::physics::layer_mask({t.InteractLayer()}))
                    .empty())
                return {x, y};
    ADD_FAILURE() << "no bare floor";
    return {};
}

// The first of the three components found decides. A node with none of them reads as 1 and so
// never counts as faded.
float alpha_of(const engine::Node& n) {
    if (auto* s = n.get_component<engine::SpriteRenderer>()) return s->color.a;
    if (auto* g = n.get_component<engine::Image>()) return g->color.a;
    if (auto* b = n.get_component<engine::InputBlocker>()) return b->alpha;
    return 1;
}

// References rather than pointers, because a watched node may be destroyed before the watching
// ends. A path that is not found fails the test but leaves the others watched.
std::vector<engine::NodeRef> canvas_nodes(engine::Harness& h, std::initializer_list<const char*> paths) {
    std::vector<engine::NodeRef> out;
    for (const char* p : paths) {
        engine::Node* n = engine::find_path_any(h.find("Canvas"), p);
        EXPECT_NE(n, nullptr) << p;
        if (n) out.emplace_back(n);
    }
    return out;
}

struct Seen {
    // Dividing degrees by 10 lets one limit serve both: 0.05 stands for half a degree of turn or
    // 0.05 of scale. A change of position is not measured.
    float motion = 0;  // widest turn (degrees / 10) or swell away from where it ends
    float lowest_alpha = 1;
    int particles = 0;
};

// Samples the watched nodes while they are shown, then compares each sample
// with where the node ends.
Seen watch(engine::Harness& h, const std::vector<engine::NodeRef>& nodes, float seconds) {
    struct Sample {
        std::size_t which;
        float rotation, scale, alpha;
    };
    std::vector<Sample> samples;
    Seen seen;
    for (float t = 0; t < seconds; t += h.dt) {
        // The step comes before the sample, so a value that calm motion sets at once is already in
        // the first sample and does not count as movement.
        h.step();
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (engine::Node* n = nodes[i].get(); n && n->active_in_hierarchy())
                samples.push_back({i, n->local_rotation, n->local_scale.x, alpha_of(*n)});
        int alive = 0;
        // Adds up the particles of all systems in this frame; the result keeps the fullest frame.
        for (auto* ps : all<engine::ParticleSystem>(h)) alive += ps->alive_count();
        seen.particles = std::max(seen.particles, alive);
    }
    // A second pass is needed because the resting values are known only after the last step: a
    // sample at scale 1.2 on a node that ends at 1 counts 0.2. The time given must therefore
    // outlast the effect.
    for (const Sample& s : samples) {
        engine::Node* n = nodes[s.which].get();
        if (!n) continue;
        seen.motion = std::max(
            {seen.motion, std::abs(s.rotation - n->local_rotation) / 10, std::abs(s.scale - n->local_scale.x)});
        seen.lowest_alpha = std::min(seen.lowest_alpha, s.alpha);
    }
    return seen;
}

struct Effect {
    const char* what;
    // Sets the effect off in a room that plays; returns the paths to watch.
    std::function<std::vector<engine::NodeRef>(engine::Harness&)> start;
    // Asked only of the full run; with calm, no effect may show a particle.
    bool flies;            // particles with full motion
    bool fades_when_calm;  // a fade stands in for the motion
};

const std::vector<Effect> kEffects = {
    {"a refused drop wobbles",
     [](engine::Harness& h) -> std::vector<engine::NodeRef> {
         Item* it = item_of(h, {ItemActionType::dispose});
         if (!it) return {};
         // The case rests on this being a spot that does not accept the item.
         drag(*it, {-3, 1});
         return {it->node()};
     },
     false, false},
    {"a tool on the bare floor wobbles",
     [](engine::Harness& h) -> std::vector<engine::NodeRef> {
         CleaningTool* t = all<CleaningTool>(h).front();
         drag(*t, bare_floor(*t));
         return {t->node()};
     },
     false, false},
    {"a tap item dragged swells",
     [](engine::Harness& h) -> std::vector<engine::NodeRef> {
         Item* it = item_of(h, {ItemActionType::rotate, ItemActionType::changeSprite, ItemActionType::eraseSprite});
         if (!it) return {};
         const Vec2 p = it->node()->world_position().xy();
         // Only the start of a drag is sent, with no press and no end: that alone must set off the
         // swell.
         it->on_begin_drag(at(p, p));
         return {it->node()};
     },
     false, true},
    {"a task flies to the counter, which bumps",
     [](engine::Harness& h) -> std::vector<engine::NodeRef> {
         // Sent straight to the receiver, so no item has to be cleaned first.
         h.find("Main Camera")->send_message("TaskCompleted", Vec3{-3, 0, 0});
         return canvas_nodes(h, {"TopBar/TaskCounter"});
     },
     true, false},
    {"the last task: the counter bursts, the stars pop, confetti",
     [](engine::Harness& h) -> std::vector<engine::NodeRef> {
         // One short of the total, so the message that follows completes the room.
         GameData::CompletedTasks = GameData::TotalTasks - 1;
         h.find("Main Camera")->send_message("TaskCompleted", Vec3{-3, 0, 0});
         // These can be listed before they appear, since watch() samples a node only while it is
         // active.
         return canvas_nodes(h, {"TopBar/TaskCounter", "PopUps/PopUpLevelCompleted", "PopUps/PopUpLevelCompleted/Star1",
                                 "PopUps/PopUpLevelCompleted/Star2", "PopUps/PopUpLevelCompleted/Star3"});
     },
     true, true},
    {"a pop-up opens",
     [](engine::Harness& h) -> std::vector<engine::NodeRef> {
         h.tap("Canvas/TopBar/BtnPause");
         return canvas_nodes(h, {"PopUps/PopUpPause"});
     },
     false, true},
};

TEST(CalmMotion, NothingMovesButFadesWhileEveryEffectKeepsItsEnd) {
    for (const Effect& e : kEffects) {
        for (bool quiet : {false, true}) {
            SCOPED_TRACE(std::string(e.what) + (quiet ? ", calm" : ", full"));
            // A room of its own for each effect and mode, so the tasks and pop-ups of one effect
            // do not reach the next.
            roomtest::RoomRun run(1, 1, {1280, 720}, quiet ? &calm : &full);
            ASSERT_TRUE(run.loaded);
            run->step_seconds(2.2f);  // the start-up pause
            const std::vector<engine::NodeRef> nodes = e.start(*run);
            ASSERT_FALSE(nodes.empty()) << "room 1 has nothing for this effect";
            const Seen seen = watch(*run, nodes, 4.0f);
            if (quiet) {
                EXPECT_LT(seen.motion, 1e-4f);
                EXPECT_EQ(seen.particles, 0);
                if (e.fades_when_calm) {
                    EXPECT_LT(seen.lowest_alpha, 0.9f) << "no fade in its place";
                }
            } else {
                // The full run is the control: an effect that was never set off would pass the
                // calm checks unnoticed.
                EXPECT_GT(seen.motion, 0.05f) << "the effect did not play";
                if (e.flies) {
                    EXPECT_GT(seen.particles, 0);
                }
            }
        }
    }
}

}  // namespace
