// The toolkit's measure of one-line text.
#include "platform/ui/text_layout.h"

#include <cmath>

#include "platform/ui/text_boundaries.h"

namespace taviform::detail {

Twips character_width(const Font& font) { return font.size * 20.0 / 2.0; }

int32_t position_at_offset(TextView text, Twips x, Twips width)
{
    // A zero width or a negative x gives column 0, the start of the text.
    const double column = width > 0 ? std::max(0.0, x / width) : 0.0;
    // Rounding picks the nearer boundary: at 82.5 twips a character, x = 120 gives 1.45 and so 1,
    // x = 130 gives 1.58 and so 2.
    const auto characters = static_cast<int64_t>(std::lround(column));
    int32_t position = 0;
    for (int64_t i = 0; i < characters && position < static_cast<int32_t>(text.size()); ++i)
        position = next_character(text, position);
    return position;
}

}  // namespace taviform::detail
