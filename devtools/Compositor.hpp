#pragma once
// What a frame shows at a world point, worked out from its draw list and the
// pictures drawn to pixels: enough to measure contrast the way a player sees it.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.hpp"
#include "engine/Raster.hpp"
#include "engine/Render.hpp"

namespace tidy {

// Relative luminance of an sRGB colour (0 black .. 1 white).
float luminance(engine::Color c);
// (lighter + 0.05) / (darker + 0.05): 1 for the same colour, 21 for black on white.
float contrast_ratio(engine::Color a, engine::Color b);
// a drawn over b with a's alpha; the result is opaque when b is.
engine::Color over(engine::Color a, engine::Color b);

// Pictures drawn once per size and kept.
class PictureCache {
public:
    PictureCache(const engine::Rasteriser& raster, float px_per_unit) : raster_(raster), px_(px_per_unit) {}
    // The picture drawn for a world size; nullptr when it cannot be drawn.
    const engine::RgbaImage* get(const std::string& image, engine::Vec2 world_size);
    // Pictures that could not be drawn, one line each.
    const std::vector<std::string>& errors() const { return errors_; }

private:
    const engine::Rasteriser& raster_;
    float px_;
    std::map<std::string, std::unique_ptr<engine::RgbaImage>> pictures_;
    std::vector<std::string> errors_;
};

class Compositor {
public:
    Compositor(const engine::DrawList& list, PictureCache& pictures);

    std::size_t size() const { return layers_.size(); }
    const engine::DrawCmd& cmd(std::size_t i) const { return *layers_[i].cmd; }
    // The colour of everything drawn before command i, at a world point.
    engine::Color below(std::size_t i, engine::Vec2 world) const;
    // Command i's own colour there (alpha 0 outside it; texts and particles
    // count as nothing).
    engine::Color own(std::size_t i, engine::Vec2 world) const;
    // World bounds of command i.
    engine::ClipRect bounds(std::size_t i) const { return layers_[i].box; }

private:
    struct Layer {
        const engine::DrawCmd* cmd = nullptr;
        engine::Affine inverse;
        float x0 = 0, y0 = 0, w = 0, h = 0;  // local rectangle
        engine::ClipRect box;
        const engine::RgbaImage* image = nullptr;
        bool draws = false;
    };
    std::vector<Layer> layers_;
    engine::Color clear_;
};

}  // namespace tidy
