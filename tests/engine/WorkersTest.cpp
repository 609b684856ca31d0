#include "engine/Workers.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(WorkersTest, RunParallelRunsEveryTaskOnceAndTheFirstOnTheCaller) {
    for (unsigned count : {0u, 1u, 2u, 7u}) {
        std::vector<std::atomic<int>> runs(count);
        std::atomic<int> ends{0};
        std::thread::id first;
        engine::run_parallel(
            count,
            [&](unsigned i) {
                ++runs[i];
                if (i == 0) first = std::this_thread::get_id();
            },
            [&] { ++ends; });
        for (unsigned i = 0; i < count; ++i) EXPECT_EQ(runs[i], 1) << count << " tasks, task " << i;
        if (count > 0) {
            EXPECT_EQ(first, std::this_thread::get_id()) << count;
        }
        // Each started thread ends with thread_end; the caller's task does not.
        EXPECT_EQ(ends, count > 0 ? static_cast<int>(count) - 1 : 0) << count;
    }
}

TEST(WorkersTest, RunOnWorkerGivesTheResultAndItsException) {
    EXPECT_EQ(engine::run_on_worker([] { return 42; }).get(), 42);
    auto failing = engine::run_on_worker([]() -> int { throw std::runtime_error("unreadable"); });
    EXPECT_THROW(failing.get(), std::runtime_error);
}

TEST(WorkersTest, WorkerCountStaysWithinItsLimit) {
    for (unsigned limit : {0u, 1u, 3u, 64u}) {
        unsigned n = engine::worker_count(limit);
        EXPECT_GE(n, 1u);
        EXPECT_LE(n, std::max(1u, limit));
    }
}

}  // namespace
