// The calendar's navigation-bar layout table.
#include "calendar/layout.h"

#include <array>

namespace taviform::calendar_layout {

std::optional<NavBarLayout> navbar_layout(int16_t nav_bar)
{
    // A value of 6 becomes 2 and shares its row; 8 becomes 4 and -1 stays -1, so the check below
    // refuses both.
    const int v = nav_bar > 3 ? nav_bar - 4 : nav_bar;
    if (v < 0 || v > 3)
        return std::nullopt;
    constexpr int w = control_width;
    constexpr int left = left_arrow.width;
    constexpr int right = right_arrow.width;
    // The row index is the folded value; row 0 makes the date button 2145 - 300 - 285 = 1560 wide.
    static constexpr std::array<NavBarLayout, 4> table{{
        {true, true, left, w - left - right},
        {true, false, left, w - left},
        {false, true, 0, w - right},
        {false, false, 0, w},
    }};
    return table[static_cast<size_t>(v)];
}

}  // namespace taviform::calendar_layout
