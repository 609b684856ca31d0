#include "engine/sdl/RendererChoice.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER, without pulling in GL headers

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
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "offscreen") == 0))
        return {true, std::string("auto: the ") + driver + " video driver has no GPU"};
#if defined(__linux__) && !defined(__ANDROID__)
    if (!has_gpu_device()) return {true, "auto: no GPU device"};
#endif

    const std::string key = display_key();
    const std::filesystem::path file = cache_dir.empty() ? std::filesystem::path() : cache_dir / "renderer.json";
    if (!file.empty()) {
        std::ifstream in(file);
        auto j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_object() && j.value("display", "") == key && j.contains("gl") && j["gl"].is_string())
            return from_gl(j["gl"].get<std::string>(), true);
    }
    std::string gl = probe_gl_renderer();
    if (!file.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(cache_dir, ec);
        std::filesystem::path tmp = file;
        tmp += ".tmp";
        std::ofstream out(tmp, std::ios::trunc);
        out << nlohmann::json{{"display", key}, {"gl", gl}}.dump() << "\n";
        out.close();
        if (out) std::filesystem::rename(tmp, file, ec);
        if (ec || !out) std::filesystem::remove(tmp, ec);
    }
    return from_gl(gl, false);
}

}  // namespace engine
