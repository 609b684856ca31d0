/*
 * Turns a quit signal into a flag for the frame loop to poll. Outside the browser the handler also
 * wakes a watcher thread, which gives the run a grace period to call quit_signals_done(). If that
 * does not happen, the watcher runs the fallback's save, prints its line and ends the process
 * itself.
 */
#include "app/QuitSignals.hpp"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <thread>

#if !defined(__EMSCRIPTEN__)
#include <semaphore.h>
#endif

namespace tidy {
namespace {

volatile std::sig_atomic_t quit_signal = 0;
std::atomic<bool> done{false};

struct Fallback {
    std::mutex mutex;
    std::string line = "quit: ended by a signal before the game could stop";
    int code = 0;
    void (*save)() = nullptr;
};
Fallback& fallback() {
    static Fallback f;
    return f;
}

#if !defined(__EMSCRIPTEN__)
// The frame loop looks at the flag once a frame; this is for when it does not.
constexpr auto kGrace = std::chrono::milliseconds(600);

// Counts its posts, so a signal that comes before the watcher is waiting is not lost.
sem_t wake;

extern "C" void on_quit_signal(int) {
    quit_signal = 1;
    sem_post(&wake);  // async-signal-safe
}

void watch() {
    // sem_wait() can also return early when interrupted (EINTR); only 0 means a post was taken.
    while (sem_wait(&wake) != 0) {}
    const auto until = std::chrono::steady_clock::now() + kGrace;
    while (std::chrono::steady_clock::now() < until) {
        if (done) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Asked once more, as the run may have finished during the last sleep.
    if (done) return;
    Fallback& f = fallback();
    std::lock_guard<std::mutex> lock(f.mutex);
    if (f.save) f.save();
    std::fprintf(stderr, "tidy-rooms: %s\n", f.line.c_str());
    std::fflush(stderr);
    ::_exit(f.code);
}
#else
extern "C" void on_quit_signal(int) { quit_signal = 1; }
#endif

}  // namespace

void install_quit_signals() {
    static std::once_flag once;
    std::call_once(once, [] {
#if !defined(__EMSCRIPTEN__)
        // The semaphore must exist before the handlers are set, since the first signal posts to
        // it.
        sem_init(&wake, 0, 0);
        std::thread(watch).detach();
#endif
        struct sigaction action {};
        action.sa_handler = on_quit_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;  // a write under way finishes; the frame loop sees the flag
        for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
        // A reader that goes (`--log - | head -1`) fails the writes, not the game.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, nullptr);
    });
}

bool quit_signal_received() { return quit_signal != 0; }

void set_quit_fallback(std::string line, int code, void (*save)()) {
    Fallback& f = fallback();
    std::lock_guard<std::mutex> lock(f.mutex);
    f.line = std::move(line);
    f.code = code;
    // Replaced even when null, so a call without save removes the earlier one.
    f.save = save;
}

void quit_signals_done() { done = true; }

}  // namespace tidy
