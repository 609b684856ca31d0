#pragma once
// Scales a screen's backdrop so its picture covers the whole view, whatever the
// window's shape: a 4:3 tablet shows more height than a 16:9 phone, and the
// picture grows rather than leaving bare bands above and below it.
#include <string_view>

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace tidy {

class BackdropFit : public engine::Component {
public:
    engine::Vec2 size{20, 10};  // the picture's size in world units at scale 1

    void start() override { fit(); }
    void update() override { fit(); }  // the window may change shape
    // The uniform scale that makes size cover a view of view_w by view_h.
    static float CoverScale(engine::Vec2 size, float view_w, float view_h);
    std::string_view type_name() const override { return "BackdropFit"; }

private:
    void fit();
};

}  // namespace tidy
