#pragma once
// Pictures drawn to pixels with SDL_image, the same reader the renderer uses,
// so a check sees what the screen shows.
#include "engine/Raster.hpp"

namespace engine {

class SdlRasteriser : public Rasteriser {
public:
    std::optional<RgbaImage> rasterise(const std::string& image, int width, int height,
                                       std::string* error) const override;
};

}  // namespace engine
