#pragma once
// Flies a burst of particles from a completed item to the task counter; three
// emitters let up to three flights overlap. The end of a flight is where
// RoomScene::bTaskAnim drops once nothing else is playing.
#include <string_view>

#include "engine/Component.hpp"
#include "engine/Registry.hpp"

namespace engine {
class ParticleSystem;
}

namespace tidy {

class ParticlesController : public engine::Component {
public:
    engine::NodeRef PS1, PS2, PS3;
    bool bPS1Active = false, bPS2Active = false, bPS3Active = false;

    void start() override;
    void ShootPS(engine::Vec3 startPos, engine::Vec3 endPos);
    engine::Routine MovePS1(engine::Vec3 startPos, engine::Vec3 endPos);
    engine::Routine MovePS2(engine::Vec3 startPos, engine::Vec3 endPos);
    engine::Routine MovePS3(engine::Vec3 startPos, engine::Vec3 endPos);
    int FlightsInAir() const { return bPS1Active + bPS2Active + bPS3Active; }

    std::string_view type_name() const override { return "ParticlesController"; }

private:
    engine::Routine Fly(int which, engine::Vec3 startPos, engine::Vec3 endPos);
    bool& Flag(int which);
    engine::NodeRef& Emitter(int which);
};

}  // namespace tidy
