// Locale: what the data services need to know of the user's locale, read from ICU.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/case_fold.h"
#include "common/text.h"

namespace taviform {

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

struct Locale {
    std::string name;  // BCP 47, "en-US"
    CaseRule case_rule = CaseRule::Default;  // which letters are cases of one another

    // Numbers.
    Text decimal_separator;   // "."
    Text grouping_separator;  // ","
    int grouping_size = 3;
    Text minus_sign;          // "-"

    // Currency: the symbol and the ICU patterns in which "¤" stands for the symbol and
    // "#,##0.00" for the amount, e.g. "¤#,##0.00" and "(¤#,##0.00)" for en-US.
    Text currency_symbol;
    int currency_digits = 2;
    Text currency_positive_pattern;
    Text currency_negative_pattern;

    // Dates, as formats of the Automation format function (where "/" and ":" stand for the
    // separators below). The short date always has a four-digit year.
    DateOrder date_order = DateOrder::MonthDayYear;
    Text date_separator;     // "/"
    Text short_date_format;  // "m/d/yyyy"
    Text long_date_format;   // "dddd, mmmm d, yyyy"
    Text medium_date_format; // "dd-mmm-yy"

    // Times.
    bool time_24_hour = false;
    Text time_separator;     // ":"
    Text am_designator;      // "AM"
    Text pm_designator;      // "PM"
    Text long_time_format;   // "h:nn:ss AMPM" or "hh:nn:ss"

    // Names in the locale's language, January and Sunday first.
    std::array<Text, 12> month_names;
    std::array<Text, 12> month_abbreviations;
    std::array<Text, 7> day_names;
    std::array<Text, 7> day_abbreviations;
};

// The data of a locale by name ("en-US", "de_DE.UTF-8", "fr"); unknown names fall back to en-US.
Locale locale_named(std::string_view name);

// The process's user locale: set_user_locale's choice; else TAVIFORM_LOCALE; else LC_ALL,
// LC_MESSAGES or LANG; "C", "POSIX" or nothing mean en-US.
const Locale& user_locale();
void set_user_locale(std::string_view name);

// Sets the user locale for a scope and restores the previous one afterwards.
class LocaleGuard {
public:
    explicit LocaleGuard(std::string_view name);
    ~LocaleGuard();
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

private:
    std::string m_previous;
};

}  // namespace taviform
