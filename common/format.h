// The Automation format function and the conversion of a date to text.
#pragma once

#include "common/locale.h"
#include "common/variant.h"

namespace taviform {

// The locale's short date with a four-digit year, then a blank and the long time when the time of
// day is not zero; a date part of 0 shows the time alone (0 gives "12:00:00 AM" under en-US).
Text DateToText(Date date, const Locale& locale);
Text DateToText(Date date);  // under the user locale

// The value formatted by a format text in the syntax of the Automation format function.
Text FormatText(const Variant& value, TextView format, const Locale& locale);
Text FormatText(const Variant& value, TextView format);  // under the user locale

}  // namespace taviform
