// The clock service: the system's local time, or the moment a test fixed.
#include "common/clock.h"

#include <ctime>

namespace taviform {

namespace {

std::optional<Date>& fixed_moment()
{
    static std::optional<Date> moment;
    return moment;
}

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

FixedClockGuard::FixedClockGuard(Date moment) : m_previous(fixed_moment()) { set_fixed_now(moment); }

FixedClockGuard::~FixedClockGuard() { set_fixed_now(m_previous); }

}  // namespace taviform
