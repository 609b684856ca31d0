#include "devtools/LegibilityCheck.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/PlaySettings.hpp"
#include "common/GameData.hpp"
#include "common/catalogue/ItemsData.hpp"
#include "devtools/Compositor.hpp"
#include "devtools/StateReport.hpp"
#include "engine/Animator.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Physics.hpp"
#include "engine/Registry.hpp"
#include "engine/Resources.hpp"
#include "engine/UI.hpp"
#include "engine/headless/HeadlessPlatform.hpp"
#include "room/Item.hpp"
#include "room/RoomScene.hpp"

namespace tidy {
namespace {

using engine::ClipRect;
using engine::Color;
using engine::Node;
using engine::Vec2;

constexpr float kPxPerUnit = 40;       // pictures drawn for measuring
constexpr float kSamplesPerUnit = 24;  // contrast samples across a thing

struct Screen {
    const char* name;
    Vec2 size;
    bool pixels;  // contrast is measured on this one
};
constexpr Screen kScreens[] = {{"4:3", {1024, 768}, false}, {"16:9", {1280, 720}, true}, {"21:9", {2520, 1080}, false}};

std::string fmt(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

std::string hex(Color c) {
    char b[16];
    auto ch = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    std::snprintf(b, sizeof b, "#%02x%02x%02x", ch(c.r), ch(c.g), ch(c.b));
    return b;
}

struct Touchable;
std::string at(const Touchable& t);

float area(const ClipRect& r) { return std::max(0.0f, r.x1 - r.x0) * std::max(0.0f, r.y1 - r.y0); }

ClipRect intersect(const ClipRect& a, const ClipRect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

ClipRect shifted(const ClipRect& r, Vec2 d) { return {r.x0 + d.x, r.y0 + d.y, r.x1 + d.x, r.y1 + d.y}; }

ClipRect world_box(const engine::Affine& m, Vec2 lo, Vec2 hi) {
    ClipRect r{1e9f, 1e9f, -1e9f, -1e9f};
    for (float x : {lo.x, hi.x})
        for (float y : {lo.y, hi.y}) {
            Vec2 p = m.apply({x, y});
            r.x0 = std::min(r.x0, p.x);
            r.y0 = std::min(r.y0, p.y);
            r.x1 = std::max(r.x1, p.x);
            r.y1 = std::max(r.y1, p.y);
        }
    return r;
}

ClipRect graphic_box(const engine::Graphic& g) {
    Vec2 lo{-g.pivot.x * g.size.x, -g.pivot.y * g.size.y};
    return world_box(g.node()->world_matrix(), lo, lo + g.size);
}

std::string path_of(const Node* n) {
    std::string p = n->name;
    for (const Node* a = n->parent(); a; a = a->parent()) p = a->name + "/" + p;
    return p;
}

void walk(Node& n, const std::function<void(Node&)>& fn) {
    fn(n);
    for (auto& c : n.children()) walk(*c, fn);
}

Node* root_named(engine::Scene& s, const std::string& name) {
    for (auto& r : s.roots())
        if (r->name == name) return r.get();
    return nullptr;
}

// The draw command a node's picture or text made this frame.
std::optional<std::size_t> cmd_of(const Compositor& comp, engine::DrawKind kind, const std::string& what,
                                  const engine::Affine& m) {
    for (std::size_t i = 0; i < comp.size(); ++i) {
        const engine::DrawCmd& c = comp.cmd(i);
        if (c.kind != kind) continue;
        if ((kind == engine::DrawKind::Text ? c.text : c.image) != what) continue;
        if (std::abs(c.transform.tx - m.tx) < 1e-3f && std::abs(c.transform.ty - m.ty) < 1e-3f) return i;
    }
    return std::nullopt;
}

float percentile(std::vector<float> v, float q) {
    if (v.empty()) return 0;
    std::size_t k = static_cast<std::size_t>(q * static_cast<float>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

struct Touchable {
    Node* node = nullptr;
    Item* item = nullptr;
    const ItemData* rec = nullptr;
    std::string name;
    bool dirt = false;
    float across = 0;
    ClipRect box;             // touch area where it stands now
    std::vector<Vec2> moves;  // to each start the room may pick, from where it stands
};

std::string at(const Touchable& t) {
    char b[64];
    std::snprintf(b, sizeof b, "(%.2f, %.2f)", (t.box.x0 + t.box.x1) / 2, (t.box.y0 + t.box.y1) / 2);
    return b;
}

struct Hud {
    std::string name;
    ClipRect box;
};

class Run {
public:
    Run(std::ostream& out, PictureCache& pics, LegibilityReport& rep) : out_(out), pics_(pics), rep_(rep) {}
    int problems = 0;

    void fail(const std::string& what) {
        out_ << what << '\n';
        ++problems;
    }

    void room(engine::Engine& eng, int n, const Screen& screen, bool trayRight) {
        const std::string where =
            "room " + std::to_string(n) + " at " + screen.name + (trayRight ? " with the tray on the right" : "");
        reset_class_state();
        PlaySettings::TrayRightForThisRun(trayRight);
        RoomScene::selectedRoom = n;
        GameData::CurrentLevel = n;
        if (!eng.scenes().load_now("Room")) {
            fail(where + ": the Room scene does not load: " + eng.scenes().last_error());
            return;
        }
        for (int i = 0; i < 3; ++i) eng.step(1.0f / 60);
        engine::Scene* scene = eng.scenes().current();
        Node* bg = scene ? root_named(*scene, "ImageBG") : nullptr;
        Node* container = bg ? bg->find_child("Room" + std::to_string(n)) : nullptr;
        if (!container) {
            fail(where + ": no ImageBG/Room" + std::to_string(n));
            return;
        }
        std::vector<Touchable> things = touchables(*container, n);
        geometry(eng, *scene, where, things);
        // The other hand moves only the tray and the trash: their places are geometry.
        if (!screen.pixels || trayRight) return;
        Compositor comp(eng.draw_list(), pics_);
        RoomLegibility fig;
        fig.room = n;
        fig.smallest_target = 1e9f;
        fig.lowest_contrast = fig.lowest_dirt = 1e9f;
        for (const Touchable& t : things) {
            if (t.across < fig.smallest_target) {
                fig.smallest_target = t.across;
                fig.smallest_item = t.name;
            }
            float c = item_contrast(comp, t);
            if (c <= 0) continue;
            if (c < fig.lowest_contrast) {
                fig.lowest_contrast = c;
                fig.lowest_item = t.name;
            }
            if (t.dirt && c < fig.lowest_dirt) {
                fig.lowest_dirt = c;
                fig.lowest_dirt_item = t.name;
            }
            const float need = t.dirt ? kDirtContrast : kItemContrast;
            if (c < need)
                fail("room " + std::to_string(n) + ": " + t.name + (t.dirt ? " (dirt)" : "") + " at " + at(t) +
                     ": contrast " + fmt(c) + ":1 against what it lies on, under " + fmt(need) + ":1");
        }
        if (fig.lowest_dirt > 1e8f) fig.lowest_dirt = 0;
        rep_.rooms.push_back(fig);
        engine::Log::line("legibility: room " + std::to_string(n) + ": smallest touch area " +
                          fmt(fig.smallest_target) + " (" + fig.smallest_item + "), lowest contrast " +
                          fmt(fig.lowest_contrast) + ":1 (" + fig.lowest_item + "), lowest dirt contrast " +
                          fmt(fig.lowest_dirt) + ":1 (" + fig.lowest_dirt_item + ")");
        texts(comp, *scene, "room " + std::to_string(n), nullptr);
        if (n == 1) popups(eng, "room 1");
    }

private:
    std::vector<Touchable> touchables(Node& container, int n) {
        std::vector<Touchable> out;
        const RoomMap& map = ItemsData::Room(n);
        walk(container, [&](Node& node) {
            Item* it = node.get_component<Item>();
            auto* col = node.get_component<engine::Collider2D>();
            if (!it || !col || !it->enabled() || !col->enabled() || !node.active_in_hierarchy()) return;
            Touchable t;
            t.node = &node;
            t.item = it;
            t.name = node.name;
            const std::string anchor = node.parent() ? node.parent()->name : "";
            for (const auto& [key, r] : map) {
                if (key.substr(0, key.find('*')) != node.name) continue;
                const auto starts = split_semicolons(r.START_POS_ANCHORS);
                if (std::find(starts.begin(), starts.end(), anchor) != starts.end()) {
                    t.rec = &r;
                    break;
                }
            }
            t.dirt = t.rec && t.rec->ACTION == ItemActionType::clean;
            const engine::Affine m = node.world_matrix();
            const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
            if (col->shape == engine::Collider2D::Shape::Circle) {
                float r = col->radius * std::max(sx, sy);
                t.across = 2 * r;
                Vec2 c = m.apply(col->offset);
                t.box = {c.x - r, c.y - r, c.x + r, c.y + r};
            } else {
                t.across = std::min(col->size.x * sx, col->size.y * sy);
                t.box = world_box(m, col->offset - col->size * 0.5f, col->offset + col->size * 0.5f);
            }
            t.moves.push_back({0, 0});
            if (t.rec && node.parent() && node.parent()->parent()) {
                const Vec2 here = node.parent()->world_position().xy();
                for (const std::string& p : split_semicolons(t.rec->START_POS_ANCHORS)) {
                    Node* a = node.parent()->parent()->find_child(p);
                    if (a && p != anchor) t.moves.push_back(a->world_position().xy() - here);
                }
            }
            out.push_back(std::move(t));
        });
        return out;
    }

    static bool held(const Touchable& a, const Touchable& b) {
        auto names = [](const Item* it, const std::string& other) {
            if (it->itemHolder == other) return true;
            for (const std::string& s : split_semicolons(it->DepnedentItemsList))
                if (s == other) return true;
            return false;
        };
        return names(a.item, b.name) || names(b.item, a.name);
    }

    void geometry(engine::Engine& eng, engine::Scene& scene, const std::string& where,
                  const std::vector<Touchable>& things) {
        engine::Camera* cam = engine::Camera::main();
        Node* level = engine::find_path_any(root_named(scene, "ImageBG"), "BG");
        auto* pic = level ? level->get_component<engine::SpriteRenderer>() : nullptr;
        if (!cam || !pic) {
            fail(where + ": no main camera or room picture");
            return;
        }
        const Vec2 cc = cam->node()->world_position().xy();
        const float hw = cam->view_width() / 2, hh = cam->view_half_height();
        Vec2 lo{-pic->sprite.pivot.x * pic->sprite.size.x, -pic->sprite.pivot.y * pic->sprite.size.y};
        const ClipRect visible = intersect({cc.x - hw, cc.y - hh, cc.x + hw, cc.y + hh},
                                           world_box(level->world_matrix(), lo, lo + pic->sprite.size));
        std::vector<Hud> hud;
        if (Node* bar = engine::find_path_any(root_named(scene, "Canvas"), "TopBar"))
            for (auto& c : bar->children())
                if (auto* g = c->get_component<engine::Image>(); g && c->active_in_hierarchy())
                    hud.push_back({path_of(c.get()), graphic_box(*g)});
        if (Node* tray = engine::find_path_any(root_named(scene, "Canvas"), "ToolTray"))
            for (auto& c : tray->children()) {
                // A slot may sit in a marker node of its own (the tutorial's F1Start).
                Node* slot = c.get();
                if (!slot->get_component<engine::Image>() && slot->child_count() == 1) slot = slot->child(0);
                if (auto* g = slot->get_component<engine::Image>()) hud.push_back({path_of(slot), graphic_box(*g)});
            }
        if (Node* trash = root_named(scene, "Trash"))
            if (auto* sr = trash->get_component<engine::SpriteRenderer>()) {
                Vec2 tl{-sr->sprite.pivot.x * sr->sprite.size.x, -sr->sprite.pivot.y * sr->sprite.size.y};
                hud.push_back({"Trash", world_box(trash->world_matrix(), tl, tl + sr->sprite.size)});
            }
        (void)eng;
        for (std::size_t i = 0; i < things.size(); ++i) {
            const Touchable& t = things[i];
            if (t.across < kMinTouchSize)
                fail(where + ": " + t.name + ": touch area " + fmt(t.across) + " across, under " + fmt(kMinTouchSize));
            for (Vec2 d : t.moves) {
                ClipRect b = shifted(t.box, d);
                const float eps = 1e-3f;
                if (b.x0 < visible.x0 - eps || b.y0 < visible.y0 - eps || b.x1 > visible.x1 + eps ||
                    b.y1 > visible.y1 + eps)
                    fail(where + ": " + t.name + ": touch area reaches outside the visible room");
                for (const Hud& h : hud)
                    if (area(intersect(b, h.box)) > 1e-3f) fail(where + ": " + t.name + ": lies under " + h.name);
            }
            for (std::size_t j = i + 1; j < things.size(); ++j) {
                const Touchable& u = things[j];
                if (held(t, u)) continue;
                float worst_overlap = 0, nearest = 1e9f;
                for (Vec2 d : t.moves)
                    for (Vec2 e : u.moves) {
                        ClipRect a = shifted(t.box, d), b = shifted(u.box, e);
                        float small = std::min(area(a), area(b));
                        if (small > 0) worst_overlap = std::max(worst_overlap, area(intersect(a, b)) / small);
                        Vec2 ca{(a.x0 + a.x1) / 2, (a.y0 + a.y1) / 2}, cb{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
                        nearest = std::min(nearest, std::hypot(ca.x - cb.x, ca.y - cb.y));
                    }
                if (worst_overlap > kMaxTouchOverlap)
                    fail(where + ": " + t.name + " and " + u.name + ": touch areas overlap by " +
                         std::to_string(static_cast<int>(std::lround(worst_overlap * 100))) + "% of the smaller");
                else if (nearest < kFingerGap)
                    fail(where + ": " + t.name + " and " + u.name + ": " + fmt(nearest) +
                         " apart, closer than a finger (" + fmt(kFingerGap) + ")");
            }
        }
    }

    // Median contrast of the thing's visible pixels against what is under them,
    // at the worst of the starts the room may pick.
    float item_contrast(const Compositor& comp, const Touchable& t) {
        auto* sr = t.node->get_component<engine::SpriteRenderer>();
        if (!sr || sr->sprite.empty()) return 0;
        const engine::Affine m = t.node->world_matrix();
        auto idx = cmd_of(comp, engine::DrawKind::Sprite, sr->sprite.image, m);
        if (!idx) return 0;
        const ClipRect box = comp.bounds(*idx);
        const int nx = std::max(8, static_cast<int>((box.x1 - box.x0) * kSamplesPerUnit));
        const int ny = std::max(8, static_cast<int>((box.y1 - box.y0) * kSamplesPerUnit));
        float worst = 1e9f;
        for (Vec2 d : t.moves) {
            std::vector<float> ratios;
            for (int yi = 0; yi < ny; ++yi)
                for (int xi = 0; xi < nx; ++xi) {
                    Vec2 p{box.x0 + (xi + 0.5f) * (box.x1 - box.x0) / nx,
                           box.y0 + (yi + 0.5f) * (box.y1 - box.y0) / ny};
                    Color fg = comp.own(*idx, p);
                    if (fg.a < 0.5f) continue;
                    Color under = comp.below(*idx, p + d);
                    ratios.push_back(contrast_ratio(over(fg, under), under));
                }
            if (!ratios.empty()) worst = std::min(worst, percentile(std::move(ratios), 0.5f));
        }
        return worst > 1e8f ? 0 : worst;
    }

    // The text as read, rich-text tags left out.
    static std::string without_tags(const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::size_t close = text[i] == '<' ? text.find('>', i) : std::string::npos;
            if (close != std::string::npos) {
                i = close;
                continue;
            }
            out += text[i];
        }
        return out;
    }

    static std::vector<Color> text_colours(const engine::Text& t) {
        std::vector<Color> out{t.color};
        static constexpr std::string_view open = "<color=#";
        for (std::size_t at = t.text.find(open); at != std::string::npos; at = t.text.find(open, at + 1)) {
            const std::size_t hex = at + open.size();
            if (hex + 7 > t.text.size() || t.text[hex + 6] != '>') continue;
            const std::string digits = t.text.substr(hex, 6);
            if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) continue;
            unsigned v = static_cast<unsigned>(std::stoul(digits, nullptr, 16));
            out.push_back({((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, t.color.a});
        }
        // Colours an animator gives the text (a blink has two).
        for (const Node* a = t.node(); a; a = a->parent()) {
            auto* anim = a->get_component<engine::Animator>();
            if (!anim || anim->controller.empty()) continue;
            std::string rel;
            for (const Node* s = t.node(); s && s != a; s = s->parent())
                rel = rel.empty() ? s->name : s->name + "/" + rel;
            nlohmann::json ctl;
            try {
                ctl = engine::read_json_file(engine::Resources::root() / anim->controller);
            } catch (const std::exception&) {
                continue;
            }
            if (!ctl.contains("states") || !ctl["states"].is_object()) continue;
            for (const auto& [_, st] : ctl["states"].items()) {
                if (!st.is_object() || !st.contains("clip") || !st["clip"].is_object()) continue;
                for (const auto& tr : st["clip"].value("tracks", nlohmann::json::array())) {
                    if (tr.value("property", "") != "color" || tr.value("path", "") != rel) continue;
                    for (const auto& k : tr.value("keys", nlohmann::json::array()))
                        if (k.is_array() && k.size() == 2 && k[1].is_array() && k[1].size() >= 3) {
                            const auto& v = k[1];
                            out.push_back({v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                                           v.size() > 3 ? v[3].get<float>() : 1.0f});
                        }
                }
            }
        }
        return out;
    }

    void texts(const Compositor& comp, engine::Scene& scene, const std::string& where, Node* under) {
        Node* canvas = under ? under : root_named(scene, "Canvas");
        if (!canvas) return;
        walk(*canvas, [&](Node& node) {
            auto* t = node.get_component<engine::Text>();
            if (!t || !t->enabled() || !node.active_in_hierarchy()) return;
            const std::string plain = without_tags(t->text);
            if (plain.find_first_not_of(" ") == std::string::npos) return;
            const engine::Affine m = node.world_matrix();
            auto idx = cmd_of(comp, engine::DrawKind::Text, t->text, m);
            if (!idx) return;
            // Where the letters are: a line of about half an em a letter, aligned in the box.
            const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
            const float w = std::min(t->size.x, 0.55f * t->font_size * static_cast<float>(plain.size()));
            const float h = std::min(t->size.y, 0.7f * t->font_size);
            float x0 = -t->pivot.x * t->size.x;
            if (t->align == engine::TextAlign::Center) x0 += (t->size.x - w) / 2;
            if (t->align == engine::TextAlign::Right) x0 += t->size.x - w;
            const float yc = -t->pivot.y * t->size.y + t->size.y / 2;
            const int nx = std::max(6, static_cast<int>(w * sx * kSamplesPerUnit));
            const int ny = std::max(4, static_cast<int>(h * sy * kSamplesPerUnit));
            std::vector<Color> backs;
            for (int yi = 0; yi < ny; ++yi)
                for (int xi = 0; xi < nx; ++xi)
                    backs.push_back(
                        comp.below(*idx, m.apply({x0 + (xi + 0.5f) * w / nx, yc - h / 2 + (yi + 0.5f) * h / ny})));
            float worst = 1e9f;
            Color worst_colour;
            for (Color c : text_colours(*t)) {
                std::vector<float> ratios;
                for (Color b : backs) ratios.push_back(contrast_ratio(over(c, b), b));
                float r = percentile(std::move(ratios), 0.1f);
                if (r < worst) {
                    worst = r;
                    worst_colour = c;
                }
            }
            if (rep_.lowest_text == 0 || worst < rep_.lowest_text) {
                rep_.lowest_text = worst;
                rep_.lowest_text_node = path_of(&node);
            }
            if (worst < kTextContrast)
                fail(where + ": " + path_of(&node) + " \"" + plain + "\": text contrast " + fmt(worst) + ":1 (" +
                     hex(worst_colour) + "), under " + fmt(kTextContrast) + ":1");
        });
    }

    void popups(engine::Engine& eng, const std::string& where) {
        Node* list = eng.find("Canvas/PopUps");
        if (!list) return;
        std::vector<Node*> all;
        for (auto& c : list->children()) all.push_back(c.get());
        for (Node* p : all) {
            p->set_active(true);
            for (int i = 0; i < 45; ++i) eng.step(1.0f / 60);
            Compositor comp(eng.draw_list(), pics_);
            texts(comp, *eng.scenes().current(), where, p);
            p->set_active(false);
            eng.step(1.0f / 60);
        }
    }

    std::ostream& out_;
    PictureCache& pics_;
    LegibilityReport& rep_;
};

}  // namespace

int check_legibility(std::ostream& out, const engine::Rasteriser& raster, LegibilityReport* report) {
    LegibilityReport local;
    LegibilityReport& rep = report ? *report : local;
    // A global lookup: the check runs from the command line and from tests, before
    // any scene, so no node can hand it an engine; it uses the app's if one runs.
    engine::Engine* eng = engine::Engine::current();
    auto* hp = eng ? dynamic_cast<engine::HeadlessPlatform*>(&eng->platform()) : nullptr;
    std::unique_ptr<engine::HeadlessPlatform> own_platform;
    std::unique_ptr<engine::Engine> own;
    if (!hp) {
        if (eng) {
            out << "legibility: needs a headless engine\n";
            return 1;
        }
        own_platform = std::make_unique<engine::HeadlessPlatform>();
        own = std::make_unique<engine::Engine>(*own_platform);
        eng = own.get();
        hp = own_platform.get();
    }
    const Vec2 screen_before = hp->screen_size();
    const int room_before = RoomScene::selectedRoom;
    PictureCache pics(raster, kPxPerUnit);
    Run run(out, pics, rep);
    for (const Screen& s : kScreens) {
        hp->set_screen_size(s.size);
        // Both hands: the tray and the trash where they were designed, and mirrored.
        for (bool right : {false, true})
            for (int n = 1; n <= ItemsData::RoomsWithData(); ++n) run.room(*eng, n, s, right);
    }
    for (const std::string& e : pics.errors()) run.fail(e);
    engine::Log::line("legibility: lowest text contrast " + fmt(rep.lowest_text) + ":1 (" + rep.lowest_text_node + ")");
    hp->set_screen_size(screen_before);
    reset_class_state();
    RoomScene::selectedRoom = room_before;
    return run.problems;
}

}  // namespace tidy
