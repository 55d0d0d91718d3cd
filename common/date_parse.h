// Reading dates from text under a locale, as the Automation conversion does.
#pragma once

#include <optional>

#include "common/date.h"
#include "common/locale.h"
#include "common/text.h"

namespace taviform {

// The date a text reads as; `today` supplies the year of a day and month given alone.
// nullopt when the text is no date, names an impossible day, or lies outside the valid range.
std::optional<Date> parse_date(TextView text, const Locale& locale, Date today);
// The same on today's date, read only when the text leaves its year out.
std::optional<Date> parse_date(TextView text, const Locale& locale);

// True when the text converts to a date under the user locale.
bool IsDateText(TextView text);

}  // namespace taviform
