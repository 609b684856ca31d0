#include "screens/BackdropFit.hpp"

#include <algorithm>

#include "engine/Node.hpp"
#include "engine/Registry.hpp"
#include "engine/Render.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<BackdropFit>(
    "BackdropFit", [](engine::Fields<BackdropFit>& f) { f.add("size", &BackdropFit::size); });
}  // namespace

float BackdropFit::CoverScale(engine::Vec2 size, float view_w, float view_h) {
    if (size.x <= 0 || size.y <= 0 || view_w <= 0 || view_h <= 0) return 1;
    // A picture drawn past the view for other window shapes keeps its size;
    // only a window beyond all of them grows it.
    return std::max({1.0f, view_w / size.x, view_h / size.y});
}

void BackdropFit::fit() {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const float k = CoverScale(size, cam->view_width(), 2 * cam->view_half_height());
    node()->local_scale.x = k;
    node()->local_scale.y = k;
}

}  // namespace tidy
