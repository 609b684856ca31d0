#include "room/ParticlesController.hpp"

#include "engine/Engine.hpp"
#include "engine/Particles.hpp"
#include "names/Names.hpp"
#include "room/Glide.hpp"
#include "room/RoomFlags.hpp"

namespace tidy {
namespace {
const bool registered =
    engine::register_component<ParticlesController>("ParticlesController", [](engine::Fields<ParticlesController>& f) {
        f.add("PS1", &ParticlesController::PS1)
            .add("PS2", &ParticlesController::PS2)
            .add("PS3", &ParticlesController::PS3);
    });

engine::ParticleSystem* system_of(engine::Node* n) { return n ? n->get_component<engine::ParticleSystem>() : nullptr; }

void set_layer(engine::Node* n, const char* layer) {
    if (!n) return;
    if (auto* ps = n->get_component<engine::ParticleSystem>()) ps->sorting_layer = layer;
    if (auto* sr = n->get_component<engine::SpriteRenderer>()) sr->sorting_layer = layer;
}

// An emitter and its child emitters play and stop together.
void play_all(engine::Node* n, bool on) {
    if (!n) return;
    if (auto* ps = system_of(n)) on ? ps->play() : ps->stop();
    for (const auto& ch : n->children())
        if (auto* ps = system_of(ch.get())) on ? ps->play() : ps->stop();
}
}  // namespace

bool& ParticlesController::Flag(int which) { return which == 1 ? bPS1Active : which == 2 ? bPS2Active : bPS3Active; }

engine::NodeRef& ParticlesController::Emitter(int which) { return which == 1 ? PS1 : which == 2 ? PS2 : PS3; }

void ParticlesController::start() {
    for (int i = 1; i <= 3; ++i) set_layer(Emitter(i).get(), "TOOL");
    if (engine::Node* first = PS1.get()) {
        for (std::size_t c = 0; c < first->child_count(); ++c)
            for (int i = 1; i <= 3; ++i)
                if (engine::Node* e = Emitter(i).get()) set_layer(e->child(c), "TOOL");
    }
    for (int i = 1; i <= 3; ++i) play_all(Emitter(i).get(), false);
}

void ParticlesController::ShootPS(engine::Vec3 startPos, engine::Vec3 endPos) {
    startPos.z = -1;
    endPos.z = -1;
    if (!bPS1Active)
        start_routine(MovePS1(startPos, endPos), names::MovePS1);
    else if (!bPS2Active)
        start_routine(MovePS2(startPos, endPos), names::MovePS2);
    else if (!bPS3Active)
        start_routine(MovePS3(startPos, endPos), names::MovePS3);
}

engine::Routine ParticlesController::MovePS1(engine::Vec3 s, engine::Vec3 e) { return Fly(1, s, e); }
engine::Routine ParticlesController::MovePS2(engine::Vec3 s, engine::Vec3 e) { return Fly(2, s, e); }
engine::Routine ParticlesController::MovePS3(engine::Vec3 s, engine::Vec3 e) { return Fly(3, s, e); }

engine::Routine ParticlesController::Fly(int which, engine::Vec3 startPos, engine::Vec3 endPos) {
    Flag(which) = true;
    co_await engine::end_of_frame();
    if (engine::Node* n = Emitter(which).get()) {
        n->set_world_position(startPos);
        play_all(n, true);
    }
    co_await Glide::Move(Emitter(which), endPos, Glide::Pace::Flight(startPos, 2));
    if (engine::Node* n = Emitter(which).get()) {
        n->set_world_position(endPos);
        play_all(n, false);
    }
    Flag(which) = false;
    co_await engine::wait_seconds(ToolFlags::bCleaning ? 0.7f : 0.3f);
    RoomSceneFlags::bTaskAnim = bPS1Active || bPS2Active || bPS3Active || ToolFlags::bCleaning || ItemFlags::bCleaning;
}

}  // namespace tidy
