// The clock service: the system's local time, or the moment a test fixed.
#include "common/clock.h"

#include <cmath>
#include <ctime>

namespace taviform {

namespace {

std::optional<Date>& fixed_moment()
{
    static std::optional<Date> moment;
    return moment;
}

constexpr double ms_per_day = 86'400'000.0;

Date system_now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const Date day = DateFromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return date_with_time(day, time_fraction(local.tm_hour, local.tm_min, local.tm_sec));
}

}  // namespace

Date Now() { return fixed_moment() ? *fixed_moment() : system_now(); }

Date Today() { return Date{date_part(Now())}; }

void set_fixed_now(std::optional<Date> moment) { fixed_moment() = moment; }

void advance_fixed_now(int64_t ms)
{
    std::optional<Date>& moment = fixed_moment();
    if (!moment || ms == 0)
        return;
    // A serial before 1899 counts its days back but its time forwards: move along the time line.
    const double line = date_part(*moment) + time_part(*moment) + static_cast<double>(ms) / ms_per_day;
    const double day = std::floor(line);
    moment = date_with_time(Date{day}, line - day);
}

FixedClockGuard::FixedClockGuard(Date moment) : m_previous(fixed_moment()) { set_fixed_now(moment); }

FixedClockGuard::~FixedClockGuard() { set_fixed_now(m_previous); }

}  // namespace taviform
