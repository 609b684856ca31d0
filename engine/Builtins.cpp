// Designer fields of the engine's own component types.
#include <nlohmann/json.hpp>

#include "engine/Audio.hpp"
#include "engine/Physics.hpp"
#include "engine/Registry.hpp"
#include "engine/UI.hpp"

namespace engine {
namespace {

const bool registered = [] {
    register_component<Camera>("Camera", [](Fields<Camera>& f) {
        f.add("half_height", &Camera::half_height)
            .add("min_view_width", &Camera::min_view_width)
            .add("background", &Camera::background);
    });
    register_component<SpriteRenderer>("SpriteRenderer", [](Fields<SpriteRenderer>& f) {
        f.add("sprite", &SpriteRenderer::sprite)
            .add("color", &SpriteRenderer::color)
            .add("sorting_layer", &SpriteRenderer::sorting_layer)
            .add("order", &SpriteRenderer::order)
            .add("flip_x", &SpriteRenderer::flip_x);
    });
    register_component<Canvas>("Canvas", [](Fields<Canvas>& f) {
        f.add("sorting_layer", &Canvas::sorting_layer).add("order", &Canvas::order);
    });
    register_component<UIAnchor>(
        "UIAnchor", [](Fields<UIAnchor>& f) { f.add("anchor", &UIAnchor::anchor).add("offset", &UIAnchor::offset); });
    register_component<Image>("Image", [](Fields<Image>& f) {
        f.add("sprite", &Image::sprite)
            .add("size", &Image::size)
            .add("pivot", &Image::pivot)
            .add("color", &Image::color)
            .add("raycast_target", &Image::raycast_target)
            .add("fill_amount", &Image::fill_amount)
            .add("fill_method", &Image::fill_method)
            .add("fill_origin", &Image::fill_origin)
            .add("preserve_aspect", &Image::preserve_aspect);
    });
    register_component<Text>("Text", [](Fields<Text>& f) {
        f.add("text", &Text::text)
            .add("font_size", &Text::font_size)
            .add("align", &Text::align)
            .add("size", &Text::size)
            .add("pivot", &Text::pivot)
            .add("color", &Text::color)
            .add("raycast_target", &Text::raycast_target);
    });
    register_component<Button>("Button", [](Fields<Button>& f) {
        f.add("interactable", &Button::interactable);
        // "on_click": [{"target": "Main Camera", "method": "btnPlayClick", "arg": 1}]
        f.custom("on_click", [](Button& b, const nlohmann::json& j, LoadContext& ctx) {
            if (!j.is_array()) throw LoadError("expected an array of {target, method}");
            b.on_click.clear();
            b.on_click.resize(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                auto& e = j[i];
                if (!e.is_object() || !e.contains("method") || !e["method"].is_string())
                    throw LoadError("entry " + std::to_string(i) + ": expected {target, method}");
                b.on_click[i].method = e["method"].get<std::string>();
                if (e.contains("arg")) read_value(e["arg"], b.on_click[i].arg);
                read_field(e.value("target", nlohmann::json(".")), b.on_click[i].node, ctx);
            }
        });
    });
    register_component<InputBlocker>("InputBlocker", [](Fields<InputBlocker>& f) {
        f.add("alpha", &InputBlocker::alpha)
            .add("blocking", &InputBlocker::blocking)
            .add("interactable", &InputBlocker::interactable)
            .add("full_screen", &InputBlocker::full_screen);
    });
    register_component<Mask>("Mask", [](Fields<Mask>& f) { f.add("size", &Mask::size).add("pivot", &Mask::pivot); });
    register_component<Collider2D>("Collider2D", [](Fields<Collider2D>& f) {
        f.add("size", &Collider2D::size).add("offset", &Collider2D::offset).add("radius", &Collider2D::radius);
        f.custom("shape", [](Collider2D& c, const nlohmann::json& j, LoadContext&) {
            std::string s;
            read_value(j, s);
            if (s == "box")
                c.shape = Collider2D::Shape::Box;
            else if (s == "circle")
                c.shape = Collider2D::Shape::Circle;
            else
                throw LoadError("expected \"box\" or \"circle\", got \"" + s + "\"");
        });
    });
    register_component<AudioSource>("AudioSource", [](Fields<AudioSource>& f) {
        f.add("clip", &AudioSource::clip)
            .add("volume", &AudioSource::volume)
            .add("mute", &AudioSource::mute)
            .add("loop", &AudioSource::loop)
            .add("play_on_awake", &AudioSource::play_on_awake);
    });
    return true;
}();

}  // namespace

// Referenced from the engine so the linker keeps this file.
bool builtins_registered() { return registered; }

}  // namespace engine
