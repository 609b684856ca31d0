#pragma once
// Scales a screen's backdrop so its picture covers the whole view, whatever the
// window's shape. The pictures are drawn past a 16:9 view on every side, for
// windows from 4:3 to 21:9, and are shown as drawn there; only a window of a
// shape beyond them grows the picture rather than leaving bare bands.
#include <string_view>

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace tidy {

class BackdropFit : public engine::Component {
public:
    engine::Vec2 size{20, 10};  // the picture's size in world units at scale 1

    void start() override { fit(); }
    void update() override { fit(); }  // the window may change shape
    // The uniform scale, at least 1, that makes size cover a view of view_w by view_h.
    static float CoverScale(engine::Vec2 size, float view_w, float view_h);
    std::string_view type_name() const override { return "BackdropFit"; }

private:
    void fit();
};

}  // namespace tidy
