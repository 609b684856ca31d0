#pragma once
// Work off the calling thread where the build has threads. A build without them
// (the browser's) runs the same work in place, in the same order of results.
#include <functional>
#include <future>
#include <type_traits>
#include <utility>

namespace engine {

// True where threads can be started.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

// Threads worth running at once (at least 1, at most `limit`).
unsigned worker_count(unsigned limit);

// Runs fn on a worker; without threads it runs when the result is first asked for.
template <typename F>
std::future<std::invoke_result_t<std::decay_t<F>>> run_on_worker(F&& fn) {
    return std::async(kHasThreads ? std::launch::async : std::launch::deferred, std::forward<F>(fn));
}

// Runs task(0) .. task(count - 1) at once and returns when all are done: task(0)
// on the calling thread, the others on threads of their own, each calling
// thread_end as its last step. A task whose thread cannot start runs in place.
void run_parallel(unsigned count, const std::function<void(unsigned)>& task,
                  const std::function<void()>& thread_end = {});

// Marks a stretch where the main thread only waits for workers (a join, a
// future) and touches nothing shared. A quit that cannot wait for the frame loop
// saves only while one is open: while_main_waits(fn) runs fn then, and the main
// thread does not go on until fn has returned. Open one on the main thread only.
class MainWait {
public:
    MainWait();
    ~MainWait();
    MainWait(const MainWait&) = delete;
    MainWait& operator=(const MainWait&) = delete;
};
// Runs fn and gives true when the main thread is inside a MainWait; else false.
bool while_main_waits(const std::function<void()>& fn);

}  // namespace engine
