#include "engine/headless/Harness.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/Log.hpp"
#include "engine/Render.hpp"
#include "engine/Resources.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {
fs::path make_temp_dir() {
    std::string pattern = (fs::temp_directory_path() / "tidy-harness-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}
}  // namespace

Harness::Harness(fs::path assets, Vec2 screen)
    : base_assets_(std::move(assets)), temp_dir_(make_temp_dir()), platform_(screen) {
    Log::clear();
    clear_sounds_played();
    Resources::set_root(base_assets_);
    load_layers();
    data_dir_ = temp_dir_ / "data";
    std::error_code ec;
    fs::create_directories(data_dir_, ec);
    store_ = std::make_unique<SettingsStore>(data_dir_ / "settings.json");
    SettingsStore::install(store_.get());
    engine_ = std::make_unique<Engine>(platform_);
}

Harness::~Harness() {
    engine_.reset();
    SettingsStore::install(nullptr);
    store_.reset();
    Resources::set_root(TIDY_ASSETS_DIR);
    std::error_code ec;
    if (!temp_dir_.empty()) fs::remove_all(temp_dir_, ec);  // links go, their targets stay
}

// A copy of the assets root made of links, with real "scenes" and "resources"
// folders so tests can add files without touching the real content.
const fs::path& Harness::private_root() {
    if (!own_root_.empty()) return own_root_;
    own_root_ = temp_dir_ / "assets";
    std::error_code ec;
    fs::create_directories(own_root_, ec);
    for (auto& entry : fs::directory_iterator(base_assets_, ec)) {
        auto name = entry.path().filename();
        if (name == "scenes" || name == "resources") {
            fs::create_directories(own_root_ / name, ec);
            for (auto& inner : fs::directory_iterator(entry.path(), ec))
                fs::create_symlink(inner.path(), own_root_ / name / inner.path().filename(), ec);
        } else {
            fs::create_symlink(entry.path(), own_root_ / name, ec);
        }
    }
    fs::create_directories(own_root_ / "scenes", ec);
    fs::create_directories(own_root_ / "resources", ec);
    Resources::set_root(own_root_);
    return own_root_;
}

fs::path Harness::write_asset(const std::string& relative_path, const std::string& text) {
    fs::path file = private_root() / relative_path;
    std::error_code ec;
    // A folder on the way that links to the real content becomes a real folder of
    // links first, so nothing is ever written through into the shipped assets.
    fs::path dir = private_root();
    for (const auto& part : fs::path(relative_path).parent_path()) {
        dir /= part;
        if (!fs::is_symlink(dir, ec)) continue;
        fs::path target = fs::read_symlink(dir, ec);
        fs::remove(dir, ec);
        fs::create_directories(dir, ec);
        for (auto& inner : fs::directory_iterator(target, ec))
            fs::create_symlink(inner.path(), dir / inner.path().filename(), ec);
    }
    fs::create_directories(file.parent_path(), ec);
    fs::remove(file, ec);  // a link to the real file must not be written through
    std::ofstream(file, std::ios::binary) << text;
    Resources::reload();
    return file;
}

bool Harness::load_scene(const std::string& name) { return engine_->scenes().load_now(name); }

bool Harness::load_scene_json(const nlohmann::json& scene, const std::string& name) {
    write_asset("scenes/" + name + ".json", scene.dump(2));
    return load_scene(name);
}

nlohmann::json Harness::camera_node() {
    return {
        {"name", "Main Camera"}, {"tag", "MainCamera"}, {"pos", {0, 0, -10}}, {"components", {{{"type", "Camera"}}}}};
}

bool Harness::load_empty_scene() { return load_scene_json({{"nodes", {camera_node()}}}, "HarnessEmpty"); }

Node* Harness::add_node(const std::string& name, Node* parent) {
    if (parent) return parent->create_child(name);
    Scene* s = scene();
    return s ? s->create_root(name) : nullptr;
}

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->step(dt);
}

void Harness::step_seconds(float seconds) {
    int frames = static_cast<int>(std::ceil(seconds / dt - 1e-3f));
    step(std::max(frames, 1));
}

// --- touches --------------------------------------------------------------------

Vec2 Harness::world_to_screen(Vec2 world) const {
    Camera* cam = Camera::main();
    return cam ? cam->world_to_screen(world) : world;
}

Vec2 Harness::screen_to_world(Vec2 screen) const {
    Camera* cam = Camera::main();
    return cam ? cam->screen_to_world(screen) : screen;
}

std::optional<Vec2> Harness::screen_of(const std::string& node_path) const {
    Node* n = find(node_path);
    if (!n) return std::nullopt;
    return world_to_screen(n->world_position().xy());
}

void Harness::pointer(int id, PointerPhase phase, Vec2 screen) {
    platform_.queue_pointer(id, static_cast<int>(phase), screen);
    step();
}

void Harness::press_screen(Vec2 s, int id) { pointer(id, PointerPhase::Down, s); }
void Harness::move_screen(Vec2 s, int id) { pointer(id, PointerPhase::Move, s); }
void Harness::release_screen(Vec2 s, int id) { pointer(id, PointerPhase::Up, s); }
void Harness::press(Vec2 w, int id) { press_screen(world_to_screen(w), id); }
void Harness::move(Vec2 w, int id) { move_screen(world_to_screen(w), id); }
void Harness::release(Vec2 w, int id) { release_screen(world_to_screen(w), id); }

void Harness::tap_screen(Vec2 s) {
    press_screen(s);
    release_screen(s);
}

void Harness::tap_world(Vec2 w) { tap_screen(world_to_screen(w)); }

bool Harness::tap(const std::string& node_path) {
    auto s = screen_of(node_path);
    if (!s) return false;
    tap_screen(*s);
    return true;
}

void Harness::drag(Vec2 from, Vec2 to, float seconds) {
    Vec2 a = world_to_screen(from), b = world_to_screen(to);
    int frames = std::max(1, static_cast<int>(std::lround(seconds / dt)));
    press_screen(a);
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        move_screen(a + (b - a) * t);
    }
    release_screen(b);
}

bool Harness::drag(const std::string& from_path, Vec2 to, float seconds) {
    Node* n = find(from_path);
    if (!n) return false;
    drag(n->world_position().xy(), to, seconds);
    return true;
}

bool Harness::drag(const std::string& from_path, const std::string& to_path, float seconds) {
    Node* to = find(to_path);
    return to && drag(from_path, to->world_position().xy(), seconds);
}

// --- keys, log, sounds --------------------------------------------------------------

void Harness::key_down(Key k) {
    platform_.queue_key(static_cast<int>(k), true);
    step();
}

void Harness::key_up(Key k) {
    platform_.queue_key(static_cast<int>(k), false);
    step();
}

void Harness::key(Key k) {
    key_down(k);
    key_up(k);
}

std::vector<std::string> Harness::log() const { return Log::lines(); }
bool Harness::logged(std::string_view text) const { return Log::contains(text); }

bool Harness::played(std::string_view clip_part) const {
    for (auto& s : sounds_played())
        if (s.clip.find(clip_part) != std::string::npos) return true;
    return false;
}

}  // namespace engine
