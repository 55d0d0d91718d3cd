// The lexer of date texts: numbers, month and day names, AM/PM designators and separators.
#pragma once

#include <optional>
#include <vector>

#include "common/locale.h"
#include "common/text.h"

namespace taviform::detail {

enum class DateTokenKind {
    Number,
    Month,    // a month name, or a number with an East Asian month sign
    DayName,  // ignored where it stands
    Am,
    Pm,
    DateSep,  // "/", "-", the locale's date separator, the year and day signs
    TimeSep,  // ":" and the locale's time separator; value 1: a unit word of the locale's long time
    Dot,      // ".": a date or a time separator, as the locale decides
    Comma,
    Filler,   // a word of the locale's own date formats ("de" in "12 de junio de 1998")
};

struct DateToken {
    DateTokenKind kind;
    int value = 0;   // Number: the number; Month: 1..12
    int digits = 0;  // Number: how many digits it was written with
};

// Where "." belongs under a locale: to dates where the date separator is "."; to times where it
// is not, or where the time separator is "." too.
struct DotRoles {
    bool is_date_separator;
    bool is_time_separator;
};
DotRoles dot_roles(const Locale& locale);

// The tokens of a text; nullopt when it holds a character or a word that no date has.
std::optional<std::vector<DateToken>> lex_date(TextView text, const Locale& locale);

}  // namespace taviform::detail
