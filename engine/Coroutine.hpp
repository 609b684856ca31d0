#pragma once
// The coroutine types as std:: names, also with a standard library that has
// only the experimental header (the browser build's). The compiler then lowers
// co_await through std::experimental, so only the names used here are mapped.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
// Every coroutine of the file would warn that this header goes away in later compilers.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
