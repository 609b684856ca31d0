#include "engine/sdl/RendererChoice.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/FileRead.hpp"
#include "engine/Log.hpp"

namespace engine {
namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER, without pulling in GL headers
// Far above what the cache file holds: a display key and a renderer string.
constexpr std::size_t kMaxCacheBytes = 4096;
constexpr std::size_t kMaxGlName = 512;

RendererProbe& test_probe() {
    static RendererProbe probe;
    return probe;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

std::string display_key() {
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string key = driver ? driver : "none";
    for (const char* var : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* v = std::getenv(var);
        key += std::string(" ") + var + "=" + (v ? v : "");
    }
    return key;
}

#if defined(__linux__) && !defined(__ANDROID__)
// No render node and no NVIDIA device: whatever OpenGL there is runs on the CPU.
bool has_gpu_device() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
    return std::filesystem::exists("/dev/nvidia0", ec);
}
#endif

// Opens a hidden OpenGL window and asks for its renderer; empty when there is no
// OpenGL at all.
std::string probe_gl_renderer() {
    std::string name;
    SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) return name;
    if (SDL_GLContext ctx = SDL_GL_CreateContext(w)) {
        using GetString = const unsigned char* (*)(unsigned);
        auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        if (get)
            if (const unsigned char* s = get(kGlRenderer)) name = reinterpret_cast<const char*>(s);
        SDL_GL_DeleteContext(ctx);
    }
    SDL_DestroyWindow(w);
    return name;
}

RendererDecision from_gl(const std::string& gl, bool remembered) {
    RendererDecision d;
    std::string tail = remembered ? " (remembered)" : "";
    if (gl.empty()) {
        d.software = true;
        d.why = "auto: no OpenGL" + tail;
    } else if (is_software_gl(gl)) {
        d.software = true;
        d.why = "auto: OpenGL is " + gl + ", a software rasteriser" + tail;
    } else {
        d.why = "auto: OpenGL is " + gl + tail;
    }
    return d;
}

}  // namespace

std::optional<std::string> parse_renderer_cache(std::string_view text, const std::string& display) {
    if (text.size() > kMaxCacheBytes) return std::nullopt;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || j.size() != 2) return std::nullopt;
    auto d = j.find("display"), gl = j.find("gl");
    if (d == j.end() || gl == j.end() || !d->is_string() || !gl->is_string()) return std::nullopt;
    if (d->get_ref<const std::string&>() != display) return std::nullopt;
    const std::string& name = gl->get_ref<const std::string&>();
    if (name.size() > kMaxGlName) return std::nullopt;
    return name;
}

std::string format_renderer_cache(const std::string& display, const std::string& gl) {
    // Invalid UTF-8 (from an environment variable) is replaced, not thrown.
    return nlohmann::json{{"display", display}, {"gl", gl}}.dump(-1, ' ', false,
                                                                nlohmann::json::error_handler_t::replace) +
           "\n";
}

void set_renderer_probe(RendererProbe probe) { test_probe() = std::move(probe); }

std::optional<RendererMode> parse_renderer_mode(std::string_view text) {
    if (text == "auto") return RendererMode::Auto;
    if (text == "gpu") return RendererMode::Gpu;
    if (text == "software") return RendererMode::Software;
    return std::nullopt;
}

bool is_software_gl(std::string_view gl_renderer) {
    std::string s = lower(gl_renderer);
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe", "swiftshader"})
        if (s.find(name) != std::string::npos) return true;
    return false;
}

RendererDecision decide_renderer(RendererMode mode, const std::filesystem::path& cache_dir) {
    if (mode == RendererMode::Gpu) return {false, "asked for gpu"};
    if (mode == RendererMode::Software) return {true, "asked for software"};
    if (const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER); hint && *hint) {
        bool sw = lower(hint) == "software";
        return {sw, std::string("auto: SDL_RENDER_DRIVER is ") + hint};
    }
    const RendererProbe& probe = test_probe();
    const bool probed = probe.gpu_device && probe.gl_renderer;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!probed && driver && (SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "offscreen") == 0))
        return {true, std::string("auto: the ") + driver + " video driver has no GPU"};
#if defined(__linux__) && !defined(__ANDROID__)
    if (!(probed ? probe.gpu_device() : has_gpu_device())) return {true, "auto: no GPU device"};
#else
    if (probed && !probe.gpu_device()) return {true, "auto: no GPU device"};
#endif

    const std::string key = display_key();
    const std::filesystem::path file = cache_dir.empty() ? std::filesystem::path() : cache_dir / "renderer.json";
    std::error_code ec;
    if (!file.empty() && std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        std::string why;
        std::optional<std::string> text = read_file(file, &why, kMaxCacheBytes);
        if (text)
            if (std::optional<std::string> gl = parse_renderer_cache(*text, key)) return from_gl(*gl, true);
        // Another display's answer is a plain miss; anything else is worth a line.
        if (!text || !nlohmann::json::accept(*text))
            Log::once("video: " + file.filename().string() + " " + (text ? "is not what this game writes" : why) +
                      "; probing again");
    }
    std::string gl = probed ? probe.gl_renderer() : probe_gl_renderer();
    if (!file.empty()) {
        std::filesystem::create_directories(cache_dir, ec);
        remove_stale_temps(cache_dir);
        std::string why;
        if (!write_file_replacing(file, format_renderer_cache(key, gl), &why))
            Log::once("video: cannot remember the renderer: " + why);
    }
    return from_gl(gl, false);
}

}  // namespace engine
