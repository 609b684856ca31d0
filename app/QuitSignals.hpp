#pragma once
// SIGTERM, SIGINT and SIGHUP end the run at the next frame, saving as any end
// does, with exit code 0. Install before the platform is made: SDL only sets its
// own handlers where none are set, so both platforms end the same way.
//
// A run whose main thread does not come back to its frame loop (a validation, a
// long load, a call the system keeps waiting) still ends: a second after the
// signal at the latest, with the fallback's line and code. SIGPIPE is ignored, so
// a log or an output piped into a reader that has gone only fails its writes.
#include <string>

namespace tidy {

void install_quit_signals();
bool quit_signal_received();

// What the late end says (on standard error) and its exit code.
// save, when set, runs first; it must be safe on another thread.
void set_quit_fallback(std::string line, int code, void (*save)() = nullptr);
// The run is ending by its own path: the fallback stands down.
void quit_signals_done();

}  // namespace tidy
