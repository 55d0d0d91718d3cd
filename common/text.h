// Text: the Automation string (UTF-16), its conversions at the edges, and case-blind comparison.
#pragma once

#include <string>
#include <string_view>

namespace taviform {

// Every string inside the library is UTF-16, as Automation strings are. UTF-8 appears only at the
// edges: files, JSON and the terminal.
using Text = std::u16string;
using TextView = std::u16string_view;

// UTF-8 to UTF-16. Invalid or truncated sequences become U+FFFD; this never fails.
Text to_text(std::string_view utf8);
// UTF-16 to UTF-8. Unpaired surrogates become U+FFFD.
std::string to_utf8(TextView text);

// Whether every part of the text reads as a well-formed code point.
bool is_well_formed_utf8(std::string_view utf8);

// True when the texts are equal under the user locale's case folding: full folding ("Straße"
// equals "STRASSE"), and under tr-TR "istanbul" equals "İSTANBUL" while "I" and "i" differ.
bool TextEquals(TextView a, TextView b);
// The user locale's case folding of a text ("Straße" folds to "strasse"); TextEquals holds
// exactly when two foldings are equal.
Text text_fold(TextView text);

// Orders two texts by the user locale's collation, ignoring case: negative, zero or positive;
// zero exactly when TextEquals holds.
int TextCompare(TextView a, TextView b);

// Key and member names: full case folding that does not depend on the locale, so that a name
// written "ListIndex" is found as "listindex" under tr-TR as well.
bool name_equals(TextView a, TextView b);
Text name_fold(TextView text);

// Case mapping under the user locale (full mappings: "ß" upper-cases to "SS").
Text text_upper(TextView text);
Text text_lower(TextView text);

// Removes leading and trailing blanks (U+0020 only, as the Automation Trim does).
TextView trim_blanks(TextView text);

}  // namespace taviform
