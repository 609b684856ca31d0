#pragma once
// Pictures as pixels, for checks that look at what a player sees (contrast,
// coverage). The platform that can draw supplies the rasteriser; the core
// only holds the result.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.hpp"

namespace engine {

// Straight (not premultiplied) RGBA, 8 bits a channel, rows top to bottom.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    Color at(int x, int y) const {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
};

class Rasteriser {
public:
    virtual ~Rasteriser() = default;
    // image: a picture path under the assets root ("art/ui/trash.svg"), drawn
    // to width x height pixels. Nothing when it cannot be read or drawn; the
    // reason goes to *error.
    virtual std::optional<RgbaImage> rasterise(const std::string& image, int width, int height,
                                               std::string* error) const = 0;
};

}  // namespace engine
