// A game killed at any moment of a flush leaves the old file or the new one, whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/Log.hpp"
#include "engine/SettingsStore.hpp"

namespace fs = std::filesystem;
using engine::SettingsStore;

namespace {

// The padding makes a torn write show: it must match the count beside it.
std::string pad_for(int n) { return std::string(100 + n % 3000, static_cast<char>('a' + n % 26)); }

// Says on ready once its first flush is done, so every kill lands in a later one.
[[noreturn]] void flush_forever(const fs::path& file, int ready) {
    SettingsStore s(file);
    // Carries on from the number in the file, so the count keeps rising from one killed child to
    // the next. Number and padding are both set before the flush, so a whole file holds a matching
    // pair.
    for (int n = s.get_int("n") + 1;; ++n) {
        s.set_int("n", n);
        s.set_string("pad", pad_for(n));
        s.flush();
        if (ready >= 0) {
            char c = 1;
            (void)!::write(ready, &c, 1);
            ::close(ready);
            ready = -1;
        }
    }
}

int kills_wanted() {
    const char* v = std::getenv("TIDY_KILLS");
    // Unset gives 300 rounds. Text that atoi cannot read gives 0, which is raised to 1.
    return v ? std::max(1, std::atoi(v)) : 300;
}

TEST(SettingsKillTest, AKillAtAnyMomentLeavesTheOldOrTheNewFile) {
    fs::path dir = fs::temp_directory_path() / ("settings_kill_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::path file = dir / "settings.json";
    // The fixed seed repeats the same waits in each run, though the exact point the child has
    // reached still varies.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> wait_us(0, 4000);
    int last = 0;
    const int kills = kills_wanted();
    for (int k = 0; k < kills; ++k) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            flush_forever(file, ready[1]);
        }
        ::close(ready[1]);
        char c = 0;
        // Blocks until the child's first flush is over. The parent has closed its own write end,
        // so if the child dies early the read returns 0 and the check fails instead of hanging.
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(wait_us(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << k;

        engine::Log::clear();
        // Lives for one round, so the folder is released before the next child opens it.
        SettingsStore s(file);
        ASSERT_TRUE(engine::Log::lines().empty()) << "kill " << k << ": " << engine::Log::lines()[0];
        int n = s.get_int("n");
        // The child began at last + 1 and reported one finished flush before the kill, so the file
        // must hold at least that number.
        ASSERT_GT(n, last) << "kill " << k << ": the file lost a flush that had ended";
        if (n > 0) {
            // For n = 30 the padding is 130 letters 'e'; a number from one flush beside text from
            // another would not match.
            ASSERT_EQ(s.get_string("pad"), pad_for(n)) << "kill " << k << ": torn at " << n;
        }
        last = n;
    }
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".corrupt"), std::string::npos) << e.path();
    std::printf("kills %d, flushes reached %d, torn or lost 0\n", kills, last);
    fs::remove_all(dir);
}

}  // namespace
