#include "engine/Workers.hpp"

#include <algorithm>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct MainWaitState {
    std::mutex mutex;
    int open = 0;
};
MainWaitState& main_wait() {
    static MainWaitState s;
    return s;
}

}  // namespace

MainWait::MainWait() {
    std::lock_guard<std::mutex> lock(main_wait().mutex);
    ++main_wait().open;
}

MainWait::~MainWait() {
    std::lock_guard<std::mutex> lock(main_wait().mutex);
    --main_wait().open;
}

bool while_main_waits(const std::function<void()>& fn) {
    std::lock_guard<std::mutex> lock(main_wait().mutex);
    if (main_wait().open == 0) return false;
    fn();
    return true;
}

unsigned worker_count(unsigned limit) {
    if (!kHasThreads) return 1;
    return std::clamp(std::thread::hardware_concurrency(), 1u, std::max(1u, limit));
}

void run_parallel(unsigned count, const std::function<void(unsigned)>& task, const std::function<void()>& thread_end) {
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < count; ++i) {
        if (kHasThreads) {
            try {
                pool.emplace_back([&task, &thread_end, i] {
                    task(i);
                    if (thread_end) thread_end();
                });
                continue;
            } catch (const std::system_error&) {
                // no thread to be had: run it here
            }
        }
        task(i);
    }
    if (count > 0) task(0);
    for (auto& t : pool) t.join();
}

}  // namespace engine
