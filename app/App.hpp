#pragma once
// The program: reads the command line, picks a platform, runs the frame loop.
namespace tidy {

int run_app(int argc, char** argv);

}  // namespace tidy
