#include "engine/LocalClock.hpp"

#include <charconv>
#include <cstdio>

#include "engine/Engine.hpp"

namespace engine {
namespace {

Device* g_device = nullptr;
std::optional<LocalTime> g_start;
double g_start_at = 0;  // unscaled game time when the start was set

// Days since 1970-01-01 of a civil date, and back (Howard Hinnant's algorithms).
long long days_from_civil(int y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civil_from_days(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

int days_in_month(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return days[m - 1];
}

bool read_int(std::string_view s, std::size_t at, std::size_t len, int& out) {
    if (at + len > s.size()) return false;
    for (std::size_t i = at; i < at + len; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    auto r = std::from_chars(s.data() + at, s.data() + at + len, out);
    return r.ec == std::errc();
}

}  // namespace

void LocalClock::set_device(Device* device) { g_device = device; }

void LocalClock::set_start(std::optional<LocalTime> start) {
    g_start = start;
    g_start_at = Time::unscaled_time;
}

LocalTime LocalClock::now() {
    if (g_start) return add_seconds(*g_start, static_cast<long long>(Time::unscaled_time - g_start_at));
    if (g_device) return g_device->local_time();
    return LocalTime{};
}

bool LocalClock::valid(const LocalTime& t) {
    return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= days_in_month(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
           t.second >= 0 && t.second <= 59;
}

std::string LocalClock::format(const LocalTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

std::optional<LocalTime> LocalClock::parse(std::string_view s) {
    if (s.size() != 16 && s.size() != 19) return std::nullopt;
    if (s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':') return std::nullopt;
    LocalTime t;
    t.second = 0;
    if (!read_int(s, 0, 4, t.year) || !read_int(s, 5, 2, t.month) || !read_int(s, 8, 2, t.day) ||
        !read_int(s, 11, 2, t.hour) || !read_int(s, 14, 2, t.minute))
        return std::nullopt;
    if (s.size() == 19 && (s[16] != ':' || !read_int(s, 17, 2, t.second))) return std::nullopt;
    if (!valid(t)) return std::nullopt;
    return t;
}

LocalTime LocalClock::add_seconds(const LocalTime& t, long long seconds) {
    // Saturates at the first and the last moment the text form holds, so whatever
    // is stored can be read back: 9999-12-31T23:59 plus a minute stays in 9999.
    static const long long first = days_from_civil(1, 1, 1) * 86400LL;
    static const long long last = days_from_civil(9999, 12, 31) * 86400LL + 86399;
    const long long from =
        days_from_civil(t.year, t.month, t.day) * 86400LL + t.hour * 3600LL + t.minute * 60LL + t.second;
    long long total = seconds > last - from ? last : seconds < first - from ? first : from + seconds;
    long long days = total >= 0 ? total / 86400 : (total - 86399) / 86400;
    long long rest = total - days * 86400;
    LocalTime out;
    civil_from_days(days, out.year, out.month, out.day);
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest / 60 % 60);
    out.second = static_cast<int>(rest % 60);
    return out;
}

}  // namespace engine
