#pragma once
// Narrows one canvas on screens of exactly 1440 x 720 pixels.
#include <string_view>

#include "engine/Component.hpp"

namespace tidy {

class setResolution : public engine::Component {
public:
    engine::NodeRef canvasset;
    void start() override;
    std::string_view type_name() const override { return "setResolution"; }
};

}  // namespace tidy
