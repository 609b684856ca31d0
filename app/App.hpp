#pragma once
// The program: reads the command line, sets up the run and drives its frames
// (PlatformChoice picks the platform, FrameClock is one frame of the run).
namespace tidy {

int run_app(int argc, char** argv);

}  // namespace tidy
