// The tokenizer of format texts: sections of tokens that the number, date and string formatters
// consume.
#pragma once

#include <memory>
#include <vector>

#include "common/format_number_layout.h"
#include "common/text.h"

namespace taviform::detail {

enum class TokenKind {
    Literal,     // text shown as it stands: plain characters, "\x" escapes, quoted strings
    Zero,        // 0: a digit, or a zero where there is none
    Hash,        // #: a digit, or nothing
    Point,       // .: the decimal separator
    Comma,       // ,: grouping, or scaling by a thousand just before the point
    Percent,     // %: the number times 100, and the sign itself
    Exponent,    // E+ E- e+ e-
    DatePart,    // one of DatePart
    AmPm,        // AM/PM am/pm A/P a/p AMPM: twelve-hour clock and its designator
    DateSep,     // /: the locale's date separator
    TimeSep,     // :: the locale's time separator
    CharOrBlank, // @: a character, or a blank
    CharOrNone,  // &: a character, or nothing
    Lower,       // <: lower case
    Upper,       // >: upper case
    LeftToRight, // !: fill the placeholders from the left
};

enum class DatePart {
    General,      // c
    Day,          // d
    Day2,         // dd
    DayAbbrev,    // ddd
    DayName,      // dddd
    ShortDate,    // ddddd
    LongDate,     // dddddd
    Weekday,      // w
    Week,         // ww
    Month,        // m  (minute after an hour)
    Month2,       // mm (minute after an hour)
    MonthAbbrev,  // mmm
    MonthName,    // mmmm
    Quarter,      // q
    DayOfYear,    // y
    Year2,        // yy
    Year4,        // yyyy
    Hour,         // h
    Hour2,        // hh
    Minute,       // n
    Minute2,      // nn
    Second,       // s
    Second2,      // ss
    LongTime,     // ttttt
};

enum class AmPmForm { UpperAmPm, LowerAmPm, UpperAP, LowerAP, LocaleAmPm };

struct FormatToken {
    TokenKind kind = TokenKind::Literal;
    Text text;                           // Literal: the characters shown
    DatePart part = DatePart::General;   // DatePart
    AmPmForm am_pm = AmPmForm::UpperAmPm;  // AmPm
    bool is_exponent_plus = false;       // Exponent: E+ always shows the sign
    char16_t exponent_letter = u'E';     // Exponent: the letter as written

    friend bool operator==(const FormatToken&, const FormatToken&) = default;
};

// What a section holds, so the caller can pick its formatter.
enum class SectionKind { Number, Date, String, LiteralOnly };

struct FormatSection {
    std::vector<FormatToken> tokens;
    bool is_empty = true;  // nothing at all was written between the semicolons
    SectionKind kind = SectionKind::LiteralOnly;  // what the tokens make, set when they are complete
    NumberLayout number;                          // what they ask of a number, set with the kind

    friend bool operator==(const FormatSection&, const FormatSection&) = default;
};

// Splits a format text at the semicolons that stand outside quotes and escapes and tokenizes each
// section. Never fails: a character that is no placeholder is a literal.
std::vector<FormatSection> tokenize_format(TextView format);
// The same, kept for the next call with that format text: formats come from a few properties and
// the locale's patterns, so each is tokenized once. The cache holds at most 256 texts and starts
// afresh when full; it is shared by all threads, and each thread also keeps the last it asked for.
std::shared_ptr<const std::vector<FormatSection>> tokenized_format(TextView format);

}  // namespace taviform::detail
