// A game killed at any moment of a flush leaves the old file or the new one, whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

// The kills come in rounds of kLanes flushing children side by side, each on its
// own file; each is killed at its own random moment of the round.
constexpr int kLanes = 4;

TEST(SettingsKillTest, AKillAtAnyMomentLeavesTheOldOrTheNewFile) {
    fs::path dir = fs::temp_directory_path() / ("settings_kill_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> wait_us(0, 4000);
    int last[kLanes] = {};
    const int kills = kills_wanted();
    for (int k = 0; k < kills; k += kLanes) {
        const int lanes = std::min(kLanes, kills - k);
        pid_t child[kLanes];
        int ready[kLanes][2];
        for (int l = 0; l < lanes; ++l) {
            ASSERT_EQ(::pipe(ready[l]), 0);
            child[l] = ::fork();
            ASSERT_GE(child[l], 0);
            if (child[l] == 0) {
                ::close(ready[l][0]);
                flush_forever(dir / std::to_string(l) / "settings.json", ready[l][1]);
            }
            ::close(ready[l][1]);
        }
        for (int l = 0; l < lanes; ++l) {
            char c = 0;
            ASSERT_EQ(::read(ready[l][0], &c, 1), 1);
            ::close(ready[l][0]);
        }
        // Each lane's kill at its own moment after the round is ready, soonest first.
        std::vector<std::pair<int, int>> at;  // microseconds, lane
        for (int l = 0; l < lanes; ++l) at.emplace_back(wait_us(rng), l);
        std::sort(at.begin(), at.end());
        const auto round = std::chrono::steady_clock::now();
        for (const auto& [us, l] : at) {
            std::this_thread::sleep_until(round + std::chrono::microseconds(us));
            ::kill(child[l], SIGKILL);
        }
        for (int l = 0; l < lanes; ++l) {
            const int kill = k + l;
            int status = 0;
            ASSERT_EQ(::waitpid(child[l], &status, 0), child[l]);
            ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << kill;

            engine::Log::clear();
            SettingsStore s(dir / std::to_string(l) / "settings.json");
            ASSERT_TRUE(engine::Log::lines().empty()) << "kill " << kill << ": " << engine::Log::lines()[0];
            int n = s.get_int("n");
            ASSERT_GT(n, last[l]) << "kill " << kill << ": the file lost a flush that had ended";
            if (n > 0) {
                ASSERT_EQ(s.get_string("pad"), pad_for(n)) << "kill " << kill << ": torn at " << n;
            }
            last[l] = n;
        }
    }
    for (const auto& e : fs::recursive_directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".corrupt"), std::string::npos) << e.path();
    int flushes = 0;
    for (int n : last) flushes += n;
    std::printf("kills %d, flushes reached %d, torn or lost 0\n", kills, flushes);
    fs::remove_all(dir);
}

}  // namespace
