// Where the characters of a one-line text box stand: the toolkit's measure of its text.
#pragma once

#include <cstdint>

#include "common/text.h"
#include "platform/ui/types.h"

namespace taviform::detail {

// The toolkit draws no glyphs, so it measures every character (grapheme cluster) as half an em
// of the font: 8.25 points make 82.5 twips. A display that draws real glyphs turns its own
// positions into character offsets and these twips before it reports the mouse.
Twips character_width(const Font& font);

// The character boundary nearest the offset x twips from the text's start (0 to the length).
int32_t position_at_offset(TextView text, Twips x, Twips character_width);

}  // namespace taviform::detail
