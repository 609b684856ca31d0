#include "app/QuitSignals.hpp"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace tidy {
namespace {

volatile std::sig_atomic_t quit_signal = 0;

extern "C" void on_quit_signal(int) { quit_signal = 1; }

}  // namespace

void install_quit_signals() {
    struct sigaction action {};
    action.sa_handler = on_quit_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a write under way finishes; the frame loop sees the flag
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}

bool quit_signal_received() { return quit_signal != 0; }

}  // namespace tidy
