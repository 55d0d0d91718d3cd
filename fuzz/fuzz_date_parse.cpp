// Fuzzes the date reader: no crash, every date read lies in the valid range, and its text reads
// back as the same date within a second.
#include <cmath>
#include <cstdlib>

#include "common/date_parse.h"
#include "common/format.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace taviform;
    fuzz::Input input(data, size);
    const Locale& locale = input.locale();
    const Date today{45000.0};
    const auto date = parse_date(input.text(), locale, today);
    if (!date)
        return 0;
    if (!is_valid_date_serial(date->serial))
        std::abort();
    const auto back = parse_date(DateToText(*date, locale), locale, today);
    if (!back || std::fabs(back->serial - date->serial) > 1.0 / 86400)
        std::abort();
    return 0;
}
