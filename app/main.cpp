/*
 * Hands the command line to run_app and returns its exit code.
 */
#include "app/App.hpp"

int main(int argc, char** argv) { return tidy::run_app(argc, argv); }
