#pragma once
// SIGTERM, SIGINT and SIGHUP end the run at the next frame, saving as any end
// does, with exit code 0. Install before the platform is made: SDL only sets its
// own handlers where none are set, so both platforms end the same way.
namespace tidy {

void install_quit_signals();
bool quit_signal_received();

}  // namespace tidy
