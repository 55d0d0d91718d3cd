// The named formats of the format function ("Currency", "General Date", "Yes/No", ...).
#pragma once

#include <optional>

#include "common/format_detail.h"
#include "common/locale.h"

namespace taviform::detail {

enum class NamedFormat {
    GeneralNumber, Currency, Fixed, Standard, Percent, Scientific, YesNo, TrueFalse, OnOff,
    GeneralDate, LongDate, MediumDate, ShortDate, LongTime, MediumTime, ShortTime,
};

// The named format a format text names, without regard to case.
std::optional<NamedFormat> find_named_format(TextView format);

// True for "General Date" and the named date and time formats.
bool is_date_format(NamedFormat format);

Text format_named(const FormatValue& value, NamedFormat format, const Locale& locale);

}  // namespace taviform::detail
