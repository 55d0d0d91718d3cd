// Where an edit may stand in a text: whole characters (grapheme clusters) and words, by ICU's
// break rules for the user locale.
#pragma once

#include <cstdint>

#include "common/text.h"

namespace taviform::detail {

// Positions count UTF-16 units. A character is a grapheme cluster: "e" with a combining accent,
// an emoji with its skin tone or a joined family, a surrogate pair. A lone surrogate is a
// character of its own, so ill-formed text can still be stepped through.

// The character boundary after position (the end when none); position itself need not be one.
int32_t next_character(TextView text, int32_t position);
// The character boundary before position (0 when none).
int32_t previous_character(TextView text, int32_t position);
bool is_character_boundary(TextView text, int32_t position);
// The last character boundary at or before position: where a text that must not exceed position
// units is cut.
int32_t character_floor(TextView text, int32_t position);
// The start of the code point before position: what Backspace removes, never half a pair.
int32_t previous_code_point(TextView text, int32_t position);
// The start of the code point that holds position (position when it starts one).
int32_t code_point_floor(TextView text, int32_t position);
// The end of the code point that holds position (position when it starts one).
int32_t code_point_ceiling(TextView text, int32_t position);

// Word moves, as desktop text fields make them: to the start of the next word (the end when
// none), to the start of the word before (0 when none). Blanks and punctuation are no words.
int32_t next_word(TextView text, int32_t position);
int32_t previous_word(TextView text, int32_t position);

// The word (or the run of blanks or punctuation) that holds position: what a double-click
// selects. At the end of the text, the last one.
struct Span {
    int32_t start = 0;
    int32_t end = 0;
};
Span word_at(TextView text, int32_t position);

// Whether the text is well formed: no lone surrogate.
bool is_well_formed(TextView text);

}  // namespace taviform::detail
