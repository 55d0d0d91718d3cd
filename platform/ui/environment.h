// Environment: what the toolkit takes from the world it runs in, given to an Application once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/date.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/types.h"

namespace taviform {

// Manual: time moves only by advance_time (tests, a scripted host); Monotonic: the system's
// steady clock (a live host).
enum class ClockMode { Manual, Monotonic };

// What a modal loop does when it has nothing left to dispatch and its window is still open.
// Fail: throw ModalStalled (tests: an unanswered box fails the test instead of hanging).
// Wait: block until an event is posted or a timer falls due (a live host).
enum class StallPolicy { Fail, Wait };

// The screen: size in twips, twips per pixel, the cursor in pixels; set by the display or tests.
struct Screen {
    Twips width = 15360;   // 1024 pixels
    Twips height = 11520;  // 768 pixels
    Twips twips_per_pixel_x = 15;
    Twips twips_per_pixel_y = 15;
    int32_t cursor_x = 0;  // pixels
    int32_t cursor_y = 0;
};

// The clock drives the timers and "now" alike: on a manual clock with a fixed moment, moving time
// on moves Now() by as much. The screen is where the application starts; the display may change
// it later. The locale, when named, is the user locale while the application lives.
struct Environment {
    ClockMode clock = ClockMode::Manual;
    StallPolicy stall_policy = StallPolicy::Fail;
    Screen screen;
    std::string locale;
    // Now() at the start; nullopt keeps the system's local time.
    std::optional<Date> now;
    // Shared by the environment's copies, so that a host may keep it and read what was copied.
    std::shared_ptr<Clipboard> clipboard = std::make_shared<MemoryClipboard>();

    // Where a deterministic environment's clock starts: Saturday 1 January 2000, 12:00 noon, so
    // that nothing it runs depends on the day it runs on.
    static constexpr Date deterministic_start{36526.5};

    // Time only moves when told to, starting at deterministic_start, and an unanswered box fails:
    // for tests and scripted hosts.
    static Environment deterministic()
    {
        Environment environment;
        environment.now = deterministic_start;
        return environment;
    }
    // The system's clocks, and modal loops that wait for the person: for a live host.
    static Environment live()
    {
        Environment environment;
        environment.clock = ClockMode::Monotonic;
        environment.stall_policy = StallPolicy::Wait;
        return environment;
    }
};

}  // namespace taviform
