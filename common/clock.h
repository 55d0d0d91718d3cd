// The clock service: "now" and "today" for the whole process, fixed by tests.
#pragma once

#include <cstdint>
#include <optional>

#include "common/date.h"

namespace taviform {

// The current local date and time; the system clock unless a fixed moment is set.
Date Now();
// Now() without its time of day.
Date Today();

// Fixes Now() at a moment (nullopt returns to the system clock).
void set_fixed_now(std::optional<Date> moment);
// Moves a fixed Now() on by `ms` milliseconds, as a manual clock moves; the system clock moves by
// itself.
void advance_fixed_now(int64_t ms);

// Fixes the clock for a scope and restores the previous setting afterwards.
class FixedClockGuard {
public:
    explicit FixedClockGuard(Date moment);
    ~FixedClockGuard();
    FixedClockGuard(const FixedClockGuard&) = delete;
    FixedClockGuard& operator=(const FixedClockGuard&) = delete;

private:
    std::optional<Date> m_previous;
};

}  // namespace taviform
