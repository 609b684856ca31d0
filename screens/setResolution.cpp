#include "screens/setResolution.hpp"

#include "common/ScreenUtil.hpp"
#include "engine/Log.hpp"
#include "engine/Registry.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<setResolution>(
    "setResolution", [](engine::Fields<setResolution>& f) { f.add("canvasset", &setResolution::canvasset); });
}  // namespace

void setResolution::start() {
    auto* e = try_engine();
    if (!e) return;
    engine::Vec2 s = e->platform().screen_size();
    const int w = static_cast<int>(s.x), h = static_cast<int>(s.y);
    engine::Log::line(std::to_string(w) + " x " + std::to_string(h));
    engine::Log::line("Screen Width : " + std::to_string(w));
    engine::Log::line("Screen height : " + std::to_string(h));
    if (w == 1440 && h == 720) {
        if (engine::Node* n = canvasset.get()) n->local_scale.x = 0.022f;
        engine::Log::line("this is worked!!");
    }
}

}  // namespace tidy
