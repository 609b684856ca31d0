// The same room drawn by the accelerated renderer and by the software one, in a
// real window on a private X server.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Draw.hpp"
#include "engine/sdl/SdlPlatform.hpp"
#include "engine/sdl/SdlRenderer.hpp"

namespace {

namespace fs = std::filesystem;

// Xvfb on a display number of its own choosing, stopped with the test.
class PrivateX {
public:
    PrivateX() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            int devnull = ::open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                ::dup2(devnull, 1);
                ::dup2(devnull, 2);
            }
            std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char ch;
        while (pid_ > 0 && ::read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
        ::close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~PrivateX() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& display() const { return display_; }  // empty: no Xvfb

private:
    pid_t pid_ = -1;
    std::string display_;
};

SDL_Surface* load_argb(const fs::path& png) {
    SDL_Surface* s = IMG_Load(png.c_str());
    if (!s) return nullptr;
    SDL_Surface* out = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return out;
}

TEST(RendererMatch, BothRenderersDrawTheRoomAlike) {
    PrivateX x;
    if (x.display().empty()) GTEST_SKIP() << "no Xvfb to open windows on";
    fs::path dir = fs::temp_directory_path() / ("tidy-renderers-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    SDL_Surface* shot[2] = {nullptr, nullptr};
    const char* modes[2] = {"gpu", "software"};
    for (int i = 0; i < 2; ++i) {
        fs::path png = dir / (std::string(modes[i]) + ".png");
        // Room 1 just after it opened: play is still paused, nothing moves.
        std::string cmd = "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy DISPLAY=" + x.display() + " " + TIDY_BINARY +
                          " --room 1 --window 960x540 --at 0.5 --renderer " + modes[i] + " --data-dir " +
                          (dir / "data").string() + " --screenshot " + png.string() + " >" +
                          (dir / (std::string(modes[i]) + ".log")).string() + " 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        shot[i] = load_argb(png);
        ASSERT_TRUE(shot[i]) << png;
    }
    ASSERT_EQ(shot[0]->w, shot[1]->w);
    ASSERT_EQ(shot[0]->h, shot[1]->h);
    // Edges may round a pixel apart; the picture may not.
    long total = 0, far = 0;
    const long n = static_cast<long>(shot[0]->w) * shot[0]->h;
    for (int y = 0; y < shot[0]->h; ++y) {
        auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shot[0]->pixels) + y * shot[0]->pitch);
        auto* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shot[1]->pixels) + y * shot[1]->pitch);
        for (int px = 0; px < shot[0]->w; ++px) {
            int worst = 0;
            for (int sh : {0, 8, 16}) {
                int d = std::abs(static_cast<int>((a[px] >> sh) & 0xff) - static_cast<int>((b[px] >> sh) & 0xff));
                total += d;
                worst = std::max(worst, d);
            }
            far += worst > 48;
        }
    }
    double mean = static_cast<double>(total) / (3.0 * static_cast<double>(n));
    EXPECT_LT(mean, 2.0) << mean << "mean difference per channel (of 255)";
    EXPECT_LT(static_cast<double>(far) / static_cast<double>(n), 0.01) << "share of pixels far apart";
    SDL_FreeSurface(shot[0]);
    SDL_FreeSurface(shot[1]);
    fs::remove_all(dir);
}

// As a window manager or the player's hand does it: straight through X, so SDL
// only hears of it from the server.
void resize_from_outside(SDL_Window* w, unsigned width, unsigned height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    void* x11 = ::dlopen("libX11.so.6", RTLD_NOW);
    if (!x11 || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) ::_exit(4);
    auto resize = reinterpret_cast<int (*)(Display*, Window, unsigned, unsigned)>(::dlsym(x11, "XResizeWindow"));
    auto sync = reinterpret_cast<int (*)(Display*, int)>(::dlsym(x11, "XSync"));
    if (!resize || !sync) ::_exit(4);
    resize(info.info.x11.display, info.info.x11.window, width, height);
    sync(info.info.x11.display, 0);
}

// The software renderer sends the window only what changed; a window made
// smaller between drawing and showing must get the whole new surface, not the
// old size's rectangles (X refuses those and ends the program).
TEST(RendererMatch, ASoftwareWindowResizedBeforeItsFrameIsShownKeepsGoing) {
    PrivateX x;
    if (x.display().empty()) GTEST_SKIP() << "no Xvfb to open windows on";
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("DISPLAY", x.display().c_str(), 1);
        engine::SdlConfig cfg;
        cfg.audio = false;
        cfg.renderer = engine::RendererMode::Software;
        std::string err;
        auto p = engine::SdlPlatform::create(cfg, &err);
        if (!p || !p->drawer().incremental() || SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) ::_exit(3);
        engine::DrawList list;
        engine::DrawCmd box;
        box.kind = engine::DrawKind::Rect;
        box.size = {3, 2};
        list.cmds.push_back(box);
        for (int frame = 0; frame < 20; ++frame) {
            list.cmds[0].transform.tx = 0.5f * static_cast<float>(frame);
            p->render(list);
            if (frame == 5) resize_from_outside(SDL_RenderGetWindow(p->sdl_renderer()), 640, 360);
            p->present();
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
