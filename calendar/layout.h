// Places and sizes of the calendar's parts, in twips, and the layout table of its navigation bar.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/ui/types.h"

namespace taviform::calendar_layout {

inline constexpr int control_width = 2145;
inline constexpr int control_height = 2415;

inline constexpr Rect left_arrow{0, 0, 300, 345};
inline constexpr Rect date_button{300, 0, 1530, 345};  // its place until the first layout
inline constexpr Rect right_arrow{1830, 0, 285, 345};

// Weekday header i (0 = Monday).
constexpr Rect header(int i) { return Rect{15 + 300.0 * i, 330, 300, 285}; }

// Day cell i: column i mod 7, row i div 7; the sixth row overlaps the fifth by 15 twips.
constexpr Rect day_cell(int i)
{
    const int row = i / 7;
    return Rect{15 + 300.0 * (i % 7), row < 5 ? 615 + 300.0 * row : 2100, 300, 300};
}

// Which navigation buttons show and where the date button lies.
struct NavBarLayout {
    bool is_left_arrow_shown = true;
    bool is_right_arrow_shown = true;
    int date_button_left = 0;
    int date_button_width = 0;
    friend constexpr bool operator==(const NavBarLayout&, const NavBarLayout&) = default;
};

// The layout for a `NavBar` value: 0 all buttons, 1 left arrow and date button, 2 right arrow and
// date button, 3 the date button alone; 4 to 7 lay out like 0 to 3. Any other value lays out
// nothing (nullopt). The right arrow never moves, so in layouts 0 and 2 the date button covers
// its first 30 twips.
std::optional<NavBarLayout> navbar_layout(int16_t nav_bar);

}  // namespace taviform::calendar_layout
