#pragma once
// Runs the built game as a separate process and collects what it prints, for tests
// that need the real command line, exit codes or signals.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace tidy::test {

struct RunResult {
    int code = -1;    // exit code; -1 when the process did not exit normally
    std::string out;  // standard output, and standard error unless it was dropped
};

inline RunResult run_game(const std::string& args, bool with_stderr = true) {
    const std::string cmd = std::string(TIDY_BINARY) + " " + args + (with_stderr ? " 2>&1" : " 2>/dev/null");
    RunResult r;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe.get())) r.out += buf.data();
    const int status = pclose(pipe.release());
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace tidy::test
