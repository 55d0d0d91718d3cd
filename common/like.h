// Like: the Automation pattern match, without regard to case.
#pragma once

#include "common/text.h"

namespace taviform {

// True when the whole text matches the pattern: "*" any run of characters (also none), "?" one
// character, "#" one digit, "[a-c]" one character of the list, "[!a-c]" one outside it, "[[]" a
// literal bracket; any other character stands for itself. Letters match without regard to case,
// by the rule of TextEquals: a literal stands for its full folding and may end inside the folding
// of a character of the text, while "?", "#" and a list read one whole character (a surrogate
// pair is one), a list by its simple folding.
// Error 93 (invalid pattern string) for an unclosed bracket list or a descending range.
// The match runs in O(text x pattern) time whatever the pattern.
//   Like(u"Johannesburg", u"joh*")  -> true
//   Like(u"a1", u"[A-C]#")          -> true
//   Like(u"[x", u"[[]?")            -> true
//   Like(u"Straße", u"stras*")      -> true
bool Like(TextView text, TextView pattern);

// Like(text, beginning + "*"): whether the text begins with what the pattern `beginning` matches.
// A beginning without wildcards compiles no pattern: the foldings of the two are compared, up to
// the first unit that differs, so a long entry costs no more than a look at each of its units.
//   LikeBeginning(u"Johannesburg", u"JOH")  -> true
//   LikeBeginning(u"Johannesburg", u"j?h")  -> true
bool LikeBeginning(TextView text, TextView beginning);

}  // namespace taviform
