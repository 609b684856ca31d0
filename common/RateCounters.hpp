#pragma once
// The rate prompt's counters, read by the pop-up manager's check at the Home
// screen's first start and set by the prompt. They live below both so that the
// manager need not include the prompt; Rate inherits them, and they read as
// Rate::appStartedNumber and Rate::alreadyRated.
namespace tidy {

struct RateCounters {
    static inline int appStartedNumber = 0;
    static inline int alreadyRated = 0;
};

}  // namespace tidy
