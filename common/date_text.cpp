// DateToText: the Automation conversion of a date to text under a locale.
#include "common/format.h"
#include "common/format_detail.h"

namespace taviform {

Text DateToText(Date date, const Locale& locale) { return detail::general_date(date, locale); }

Text DateToText(Date date) { return DateToText(date, user_locale()); }

}  // namespace taviform
