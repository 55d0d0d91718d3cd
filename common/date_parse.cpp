// Reading dates from text under a locale, as the Automation conversion does.
#include "common/date_parse.h"

#include <unicode/uchar.h>

#include <array>
#include <vector>

#include "common/clock.h"
#include "common/scan.h"

namespace taviform {

namespace {

using detail::is_blank;
using detail::is_digit;

enum class TokenKind { Number, Month, DayName, Am, Pm, DateSep, TimeSep, Dot, Comma };

struct DateToken {
    TokenKind kind;
    int value = 0;   // the number, or the month 1..12
    int digits = 0;  // how many digits the number was written with
};

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

bool equals_name(TextView word, TextView name)
{
    while (!name.empty() && name.back() == u'.')
        name.remove_suffix(1);
    return !name.empty() && word.size() == name.size() && detail::matches_at(word, 0, name);
}

template<size_t N>
int index_of_name(TextView word, const std::array<Text, N>& full, const std::array<Text, N>& abbreviated)
{
    for (size_t i = 0; i < N; ++i) {
        if (equals_name(word, full[i]) || equals_name(word, abbreviated[i]))
            return static_cast<int>(i);
    }
    return -1;
}

std::optional<DateToken> classify_word(TextView word, const Locale& locale)
{
    if (const int month = index_of_name(word, locale.month_names, locale.month_abbreviations); month >= 0)
        return DateToken{TokenKind::Month, month + 1};
    if (index_of_name(word, locale.day_names, locale.day_abbreviations) >= 0)
        return DateToken{TokenKind::DayName};
    if (equals_name(word, locale.am_designator) || equals_name(word, u"AM"))
        return DateToken{TokenKind::Am};
    if (equals_name(word, locale.pm_designator) || equals_name(word, u"PM"))
        return DateToken{TokenKind::Pm};
    return std::nullopt;
}

std::optional<DateToken> separator_token(char16_t c, const Locale& locale)
{
    const char16_t date_sep = locale.date_separator.size() == 1 ? locale.date_separator[0] : u'/';
    const char16_t time_sep = locale.time_separator.size() == 1 ? locale.time_separator[0] : u':';
    if (c == u'.')
        return DateToken{date_sep == u'.' ? TokenKind::DateSep : TokenKind::Dot};
    if (c == u'/' || c == u'-' || c == date_sep)
        return DateToken{TokenKind::DateSep};
    if (c == u':' || c == time_sep)
        return DateToken{TokenKind::TimeSep};
    if (c == u',')
        return DateToken{TokenKind::Comma};
    return std::nullopt;
}

bool is_word_char(char16_t c) { return u_isalpha(c) || c == u'\''; }

// Year, month and day signs that East Asian dates write after each number ("1998年6月12日").
bool is_unit_marker(char16_t c)
{
    return c == u'\u5E74' || c == u'\u6708' || c == u'\u65E5' || c == u'\uB144' || c == u'\uC6D4' || c == u'\uC77C';
}

std::optional<std::vector<DateToken>> lex(TextView text, const Locale& locale)
{
    std::vector<DateToken> tokens;
    size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (is_blank(c)) {
            ++i;
        } else if (is_digit(c)) {
            DateToken number{TokenKind::Number};
            for (; i < text.size() && is_digit(text[i]); ++i, ++number.digits)
                number.value = number.digits < 6 ? number.value * 10 + (text[i] - u'0') : number.value;
            tokens.push_back(number);
        } else if (is_unit_marker(c) && !tokens.empty() && tokens.back().kind == TokenKind::Number) {
            // The month sign makes its number the month; the year and day signs only separate.
            if (c == u'\u6708' || c == u'\uC6D4')
                tokens.back().kind = TokenKind::Month;
            else
                tokens.push_back(DateToken{TokenKind::DateSep});
            ++i;
        } else if (is_word_char(c)) {
            const size_t start = i;
            while (i < text.size() && is_word_char(text[i]))
                ++i;
            const auto word = classify_word(text.substr(start, i - start), locale);
            if (!word)
                return std::nullopt;
            tokens.push_back(*word);
        } else if (const auto sep = separator_token(c, locale)) {
            tokens.push_back(*sep);
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return tokens;
}

bool is_kind(const std::vector<DateToken>& t, size_t i, TokenKind kind) { return i < t.size() && t[i].kind == kind; }

// A time is hour, separator, minute [, separator, second] [AM/PM], or an hour with AM/PM alone.
// It is cut out of the tokens; what remains must be the date.
std::optional<std::optional<TimeOfDay>> take_time(std::vector<DateToken>& t)
{
    auto is_time_sep = [&](size_t i) { return is_kind(t, i, TokenKind::TimeSep) || is_kind(t, i, TokenKind::Dot); };
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != TokenKind::Number)
            continue;
        size_t end = i + 1;
        std::array<int, 3> parts{t[i].value, 0, 0};
        int count = 1;
        while (count < 3 && is_time_sep(end) && is_kind(t, end + 1, TokenKind::Number)) {
            parts[static_cast<size_t>(count++)] = t[end + 1].value;
            end += 2;
        }
        const bool has_am = is_kind(t, end, TokenKind::Am);
        const bool has_pm = is_kind(t, end, TokenKind::Pm);
        if (count == 1 && !has_am && !has_pm)
            continue;
        TimeOfDay time{parts[0], parts[1], parts[2]};
        if (has_am || has_pm) {
            if (time.hour > 12)
                return std::nullopt;
            time.hour = time.hour % 12 + (has_pm ? 12 : 0);
            ++end;
        }
        if (time.hour > 23 || time.minute > 59 || time.second > 59)
            return std::nullopt;
        t.erase(t.begin() + static_cast<long>(i), t.begin() + static_cast<long>(end));
        return std::optional<TimeOfDay>(time);
    }
    return std::optional<TimeOfDay>();
}

struct Written {
    int value;
    int digits;
    bool is_year_like() const { return digits >= 3 || value > 31; }
};

int full_year(Written y)
{
    if (y.digits > 2)
        return y.value;
    return y.value < 50 ? 2000 + y.value : 1900 + y.value;
}

struct Ymd {
    int year;
    int month;
    int day;
    bool is_valid() const
    {
        return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
               day <= days_in_month(year, month);
    }
};

// Numeric dates in the locale's order; an order that gives no date is tried with day and month
// exchanged, as the platform's conversion does ("13/12/1998" is 13 December under en-US).
std::optional<Ymd> numeric_date(const std::vector<Written>& n, DateOrder order, int this_year)
{
    std::vector<Ymd> tries;
    if (n.size() == 2) {
        if (n[1].is_year_like() || (n[0].is_year_like() && n[1].value <= 12)) {
            const bool is_year_first = n[0].is_year_like();
            const Written year = is_year_first ? n[0] : n[1];
            tries.push_back({full_year(year), is_year_first ? n[1].value : n[0].value, 1});
        } else {
            const bool is_day_first = order == DateOrder::DayMonthYear;
            tries.push_back({this_year, n[is_day_first ? 1 : 0].value, n[is_day_first ? 0 : 1].value});
        }
    } else if (n[0].is_year_like() || order == DateOrder::YearMonthDay) {
        tries.push_back({full_year(n[0]), n[1].value, n[2].value});
    } else {
        const bool is_day_first = order == DateOrder::DayMonthYear;
        tries.push_back({full_year(n[2]), n[is_day_first ? 1 : 0].value, n[is_day_first ? 0 : 1].value});
    }
    tries.push_back({tries[0].year, tries[0].day, tries[0].month});
    for (const Ymd& ymd : tries) {
        if (ymd.is_valid())
            return ymd;
    }
    return std::nullopt;
}

// A date with a month name: the numbers are the day and the year, in their written order unless
// the first one can only be a year.
std::optional<Ymd> named_month_date(const std::vector<Written>& n, int month, int this_year)
{
    Ymd ymd{this_year, month, 1};
    if (n.size() == 1) {
        if (n[0].is_year_like())
            ymd.year = full_year(n[0]);
        else
            ymd.day = n[0].value;
    } else if (n.size() == 2) {
        const bool is_year_first = n[0].is_year_like();
        ymd.year = full_year(is_year_first ? n[0] : n[1]);
        ymd.day = (is_year_first ? n[1] : n[0]).value;
    } else {
        return std::nullopt;
    }
    return ymd.is_valid() ? std::optional<Ymd>(ymd) : std::nullopt;
}

std::optional<Ymd> take_date(const std::vector<DateToken>& t, const Locale& locale, int this_year)
{
    std::vector<Written> numbers;
    int month = 0;
    int day_names = 0;
    for (const DateToken& token : t) {
        if (token.kind == TokenKind::Number)
            numbers.push_back({token.value, token.digits});
        else if (token.kind == TokenKind::Month && month == 0)
            month = token.value;
        else if (token.kind == TokenKind::DayName)
            ++day_names;
        else if (token.kind != TokenKind::DateSep && token.kind != TokenKind::Dot && token.kind != TokenKind::Comma)
            return std::nullopt;
    }
    for (const Written& w : numbers) {
        if (w.digits > 4)
            return std::nullopt;
    }
    if (day_names > 1)
        return std::nullopt;
    if (month != 0)
        return named_month_date(numbers, month, this_year);
    if (numbers.size() < 2 || numbers.size() > 3)
        return std::nullopt;
    return numeric_date(numbers, locale.date_order, this_year);
}

bool has_meaning(const std::vector<DateToken>& t)
{
    for (const DateToken& token : t) {
        if (token.kind == TokenKind::Number || token.kind == TokenKind::Month)
            return true;
    }
    return false;
}

}  // namespace

std::optional<Date> parse_date(TextView text, const Locale& locale, Date today)
{
    auto tokens = lex(text, locale);
    if (!tokens)
        return std::nullopt;
    const auto time = take_time(*tokens);
    if (!time)
        return std::nullopt;
    const double fraction = *time ? time_fraction((*time)->hour, (*time)->minute, (*time)->second) : 0.0;
    if (!has_meaning(*tokens)) {
        if (!*time || !tokens->empty())
            return std::nullopt;
        return Date{fraction};
    }
    const auto ymd = take_date(*tokens, locale, date_parts(today).year);
    if (!ymd)
        return std::nullopt;
    const Date day{static_cast<double>(day_number(ymd->year, ymd->month, ymd->day))};
    const Date result = date_with_time(day, fraction);
    if (!is_valid_date_serial(result.serial))
        return std::nullopt;
    return result;
}

bool IsDateText(TextView text) { return parse_date(text, user_locale(), Today()).has_value(); }

}  // namespace taviform
