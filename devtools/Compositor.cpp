#include "devtools/Compositor.hpp"

#include <algorithm>
#include <cmath>

namespace tidy {

using engine::Color;
using engine::DrawCmd;
using engine::DrawKind;
using engine::Vec2;

namespace {

float linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

}  // namespace

float luminance(Color c) { return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b); }

float contrast_ratio(Color a, Color b) {
    float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color over(Color a, Color b) {
    float t = std::clamp(a.a, 0.0f, 1.0f);
    float out_a = t + b.a * (1 - t);
    if (out_a <= 0) return {0, 0, 0, 0};
    auto ch = [&](float x, float y) { return (x * t + y * b.a * (1 - t)) / out_a; };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), out_a};
}

const engine::RgbaImage* PictureCache::get(const std::string& image, Vec2 world_size) {
    int w = std::clamp(static_cast<int>(std::lround(std::abs(world_size.x) * px_)), 1, 4096);
    int h = std::clamp(static_cast<int>(std::lround(std::abs(world_size.y) * px_)), 1, 4096);
    std::string key = image + "@" + std::to_string(w) + "x" + std::to_string(h);
    auto it = pictures_.find(key);
    if (it != pictures_.end()) return it->second.get();
    std::string err;
    std::unique_ptr<engine::RgbaImage> pic;
    if (auto got = raster_.rasterise(image, w, h, &err))
        pic = std::make_unique<engine::RgbaImage>(std::move(*got));
    else
        errors_.push_back("picture " + err);
    return pictures_.emplace(key, std::move(pic)).first->second.get();
}

Compositor::Compositor(const engine::DrawList& list, PictureCache& pictures) : clear_(list.clear) {
    layers_.reserve(list.cmds.size());
    for (const DrawCmd& c : list.cmds) {
        Layer l;
        l.cmd = &c;
        l.inverse = c.transform.inverse();
        l.w = c.size.x;
        l.h = c.size.y;
        l.x0 = -c.pivot.x * l.w;
        l.y0 = -c.pivot.y * l.h;
        const engine::Affine& m = c.transform;
        float xs[4], ys[4];
        int k = 0;
        for (float lx : {l.x0, l.x0 + l.w})
            for (float ly : {l.y0, l.y0 + l.h}) {
                Vec2 p = m.apply({lx, ly});
                xs[k] = p.x;
                ys[k++] = p.y;
            }
        l.box = {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4),
                 *std::max_element(ys, ys + 4)};
        if (c.kind == DrawKind::Sprite && !c.image.empty()) {
            Vec2 world{std::hypot(m.a, m.b) * l.w, std::hypot(m.c, m.d) * l.h};
            l.image = pictures.get(c.image, world);
            l.draws = l.image != nullptr;
        } else if (c.kind == DrawKind::Rect) {
            l.draws = true;
        }
        if (c.color.a <= 0 || c.fill <= 0 || l.w == 0 || l.h == 0) l.draws = false;
        layers_.push_back(l);
    }
}

Color Compositor::own(std::size_t i, Vec2 world) const {
    const Layer& l = layers_[i];
    if (!l.draws || !l.box.contains(world)) return {0, 0, 0, 0};
    const DrawCmd& c = *l.cmd;
    if (c.has_clip && !c.clip.contains(world)) return {0, 0, 0, 0};
    Vec2 p = l.inverse.apply(world);
    float u = (p.x - l.x0) / l.w, v = (p.y - l.y0) / l.h;  // v from the bottom
    if (u < 0 || u > 1 || v < 0 || v > 1) return {0, 0, 0, 0};
    if (c.fill < 1 && c.fill_method != engine::FillMethod::Radial) {
        float along = c.fill_method == engine::FillMethod::Horizontal ? u : v;
        if (c.fill_origin == 1) along = 1 - along;
        if (along > c.fill) return {0, 0, 0, 0};
    }
    Color t = c.color;
    if (!l.image) return t;
    if (c.flip_x) u = 1 - u;
    const engine::RgbaImage& img = *l.image;
    int x = std::clamp(static_cast<int>(u * img.width), 0, img.width - 1);
    int y = std::clamp(static_cast<int>((1 - v) * img.height), 0, img.height - 1);
    Color s = img.at(x, y);
    return {s.r * t.r, s.g * t.g, s.b * t.b, s.a * t.a};
}

Color Compositor::below(std::size_t i, Vec2 world) const {
    Color out = clear_;
    out.a = 1;
    for (std::size_t k = 0; k < i && k < layers_.size(); ++k) {
        Color c = own(k, world);
        if (c.a > 0) out = over(c, out);
    }
    return out;
}

}  // namespace tidy
