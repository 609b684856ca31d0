#pragma once
// The device's local date and time as the game sees it, with an optional fixed
// start moment (--now) that then runs on with the unscaled game clock, so a
// session can be tried on any day. Also the one text form the game stores a
// moment in: ISO 8601 local time, "2026-05-14T09:30:00".
#include <optional>
#include <string>
#include <string_view>

#include "engine/Platform.hpp"

namespace engine {

class LocalClock {
public:
    // The platform's clock (nullptr: none, for tests) and the fixed start, if any.
    static void set_device(Device* device);
    static void set_start(std::optional<LocalTime> start);
    static LocalTime now();

    static std::string format(const LocalTime& t);
    // "YYYY-MM-DDTHH:MM" with optional ":SS"; nullopt for anything else or an
    // impossible date (30 February, hour 24).
    static std::optional<LocalTime> parse(std::string_view text);
    // t moved on by whole seconds (negative goes back), across days and months;
    // it stays within 0001-01-01T00:00:00 and 9999-12-31T23:59:59.
    static LocalTime add_seconds(const LocalTime& t, long long seconds);
    static bool valid(const LocalTime& t);
};

}  // namespace engine
