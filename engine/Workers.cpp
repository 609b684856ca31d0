#include "engine/Workers.hpp"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {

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
