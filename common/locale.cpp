// Locale: the user locale's separators, currency, date and time formats and names, read from ICU.
#include "common/locale.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

namespace taviform {

namespace {

// canonical_name returns this without checking it and build_locale then parses it, so it has to be
// a well-formed language tag.
constexpr const char* fallback_name = "en-US";

// The length is passed along because ICU's buffer need not end in a null.
Text to_text(const icu::UnicodeString& s) { return Text(s.getBuffer(), static_cast<size_t>(s.length())); }

// One piece of an ICU date pattern: a run of one pattern letter, or literal text.
struct PatternPiece {
    char16_t letter = 0;  // 0 for literal text
    int count = 0;
    Text literal;
};

// Letters outside quotes become fields; quoted text and punctuation next to each other share one
// literal piece. So "d 'de' MMMM" gives the field d with count 1, the literal " de " and the field
// M with count 4.
std::vector<PatternPiece> split_pattern(const icu::UnicodeString& pattern)
{
    std::vector<PatternPiece> pieces;
    const auto literal = [&pieces](char16_t c) {
        if (pieces.empty() || pieces.back().letter != 0)
            pieces.push_back({});
        // The narrow and the plain no-break space before a day period read as a blank here.
        pieces.back().literal.push_back(c == u'\u202F' || c == u'\u00A0' ? u' ' : c);
    };
    bool quoted = false;
    for (int32_t i = 0; i < pattern.length(); ++i) {
        const char16_t c = pattern.charAt(i);
        if (c == u'\'') {
            // A doubled quote stands for one quote character, inside and outside quoted text.
            // Without the look ahead the two would only toggle the quoting and the character would
            // be lost.
            if (i + 1 < pattern.length() && pattern.charAt(i + 1) == u'\'') {
                literal(u'\'');
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (!quoted && ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) {
            if (!pieces.empty() && pieces.back().letter == c)
                ++pieces.back().count;
            else
                pieces.push_back({c, 1, {}});
        } else {
            literal(c);
        }
    }
    return pieces;
}

// The format-function token for an ICU date or time field; empty for fields it has no token for
// (era, time zone, ...).
Text field_token(char16_t letter, int count)
{
    // ICU tells month from minute by case, M and m. The target syntax has "m" for the month, so
    // minutes become "n". Names longer than four letters are cut to "mmmm".
    switch (letter) {
    case u'y':
    case u'u':
        // Only a count of exactly two means a two-digit year; ICU's single "y" is the full year
        // and so becomes "yyyy".
        return count == 2 ? u"yy" : u"yyyy";
    case u'M':
    case u'L':
        return Text(static_cast<size_t>(std::min(count, 4)), u'm');
    case u'd':
        return count >= 2 ? u"dd" : u"d";
    case u'E':
    case u'c':
    case u'e':
        return count >= 4 ? u"dddd" : u"ddd";
    case u'h':
    case u'H':
    case u'k':
    case u'K':
        return count >= 2 ? u"hh" : u"h";
    case u'm':
        return count >= 2 ? u"nn" : u"n";
    case u's':
        return count >= 2 ? u"ss" : u"s";
    case u'a':
    case u'b':
    case u'B':
        return u"AMPM";
    default:
        return {};
    }
}

// Literal text in the format-function syntax: runs of letters would read as tokens, so they go in
// quotes; a quote or backslash of their own is escaped.
Text quote_literal(const Text& literal)
{
    const auto is_letter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    Text out;
    bool in_quotes = false;
    for (char16_t c : literal) {
        // A quote is written at each change between letters and other characters, so " de "
        // becomes a blank, "de" in quotes and a blank. Quotes and backslashes are not letters, so
        // their escapes land outside the quoted runs.
        if (is_letter(c) != in_quotes) {
            out.push_back(u'"');
            in_quotes = !in_quotes;
        }
        if (c == u'"' || c == u'\\')
            out.push_back(u'\\');
        out.push_back(c);
    }
    if (in_quotes)
        out.push_back(u'"');
    return out;
}

// An ICU date or time pattern in the format-function syntax; literal text equal to `separator`
// becomes `separator_token`, and fields without a token drop together with the blank before them.
Text convert_pattern(const std::vector<PatternPiece>& pieces, const Text& separator = {},
                     const Text& separator_token = {})
{
    Text out;
    for (const auto& piece : pieces) {
        if (piece.letter == 0) {
            // The whole literal piece has to equal the separator; one with an extra blank or word
            // goes through quote_literal instead. With the default empty separator every literal
            // is quoted.
            out += !separator.empty() && piece.literal == separator ? separator_token
                                                                    : quote_literal(piece.literal);
            continue;
        }
        const Text token = field_token(piece.letter, piece.count);
        // Takes away the blank that led up to the dropped field: "h:mm:ss a zzzz" has become
        // "h:nn:ss AMPM " by the time the zone is reached, and ends as "h:nn:ss AMPM".
        if (token.empty() && !out.empty() && out.back() == u' ')
            out.pop_back();
        out += token;
    }
    // Blanks can still be left at the end, when several stood before a dropped field or the
    // pattern itself ends in one.
    while (!out.empty() && out.back() == u' ')
        out.pop_back();
    return out;
}

// The pattern is empty when ICU gives no format or one that is not a SimpleDateFormat. The callers
// then find no pieces and use their fallbacks for field order and separators.
icu::UnicodeString date_pattern(icu::DateFormat::EStyle style, const icu::Locale& locale, bool time)
{
    std::unique_ptr<icu::DateFormat> format(time ? icu::DateFormat::createTimeInstance(style, locale)
                                                 : icu::DateFormat::createDateInstance(style, locale));
    icu::UnicodeString pattern;
    if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get()))
        simple->toPattern(pattern);
    return pattern;
}

// The literal between the first two fields of the given letters, e.g. "." in "dd.MM.yy".
Text separator_between(const std::vector<PatternPiece>& pieces, std::u16string_view letters,
                       const Text& fallback)
{
    // Literals before the first listed field are passed over, and the one after it is returned
    // whole, blanks included: "d. M. yyyy" gives ". ". Two listed fields with nothing between them
    // give the fallback.
    bool seen_field = false;
    for (const auto& piece : pieces) {
        const bool is_field = piece.letter != 0 && letters.find(piece.letter) != std::u16string_view::npos;
        if (is_field && seen_field)
            break;
        if (is_field)
            seen_field = true;
        else if (seen_field && piece.letter == 0)
            return piece.literal;
    }
    return fallback;
}

void read_numbers(Locale& out, const icu::Locale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(locale, status);
    out.decimal_separator = to_text(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
    out.grouping_separator = to_text(symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
    out.minus_sign = to_text(symbols.getSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol));
    out.currency_symbol = to_text(symbols.getSymbol(icu::DecimalFormatSymbols::kCurrencySymbol));

    // ICU calls do nothing when handed a status that already holds a failure, so it is reset
    // before each independent use.
    status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> decimal(icu::NumberFormat::createInstance(locale, UNUM_DECIMAL, status));
    // If the cast fails, the default of 3 from the struct stays. A size of zero or less is
    // replaced by 3 too, so the grouping size is positive on every path.
    if (auto* format = dynamic_cast<icu::DecimalFormat*>(decimal.get()))
        out.grouping_size = format->getGroupingSize() > 0 ? format->getGroupingSize() : 3;
}

// The positive and negative halves of an ICU number pattern; without a negative half the
// negative form is the minus sign before the positive one.
std::pair<Text, Text> pattern_halves(UNumberFormatStyle style, const icu::Locale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(locale, style, status));
    icu::UnicodeString pattern;
    if (auto* decimal = dynamic_cast<icu::DecimalFormat*>(format.get()))
        decimal->toPattern(pattern);
    const Text whole = to_text(pattern);
    const size_t semicolon = whole.find(u';');
    // The "-" here is ICU pattern syntax for the minus sign, not the locale's own sign: "#,##0.00
    // ¤" gets the negative form "-#,##0.00 ¤".
    if (semicolon == Text::npos)
        return {whole, u"-" + whole};
    return {whole.substr(0, semicolon), whole.substr(semicolon + 1)};
}

void read_currency(Locale& out, const icu::Locale& locale)
{
    out.currency_positive_pattern = pattern_halves(UNUM_CURRENCY, locale).first;
    // The negative form comes from the accounting style, which is where the parentheses of
    // "(¤#,##0.00)" come from; the positive form comes from the ordinary currency style.
    out.currency_negative_pattern = pattern_halves(UNUM_CURRENCY_ACCOUNTING, locale).second;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(locale, UNUM_CURRENCY, status));
    if (format)
        out.currency_digits = format->getMaximumFractionDigits();
}

void read_short_date(Locale& out, const icu::Locale& locale)
{
    const auto pieces = split_pattern(date_pattern(icu::DateFormat::kShort, locale, false));
    std::vector<Text> fields;
    // Collects the fields in the order of the pattern, with the year widened to four digits.
    // "dd.MM.yy" yields dd, mm, yyyy, hence day-month-year order, the separator "." and the format
    // "dd/mm/yyyy".
    for (const auto& piece : pieces) {
        if (piece.letter == u'y' || piece.letter == u'u')
            fields.push_back(u"yyyy");
        else if (piece.letter == u'M' || piece.letter == u'L')
            fields.push_back(piece.count >= 2 ? u"mm" : u"m");
        else if (piece.letter == u'd')
            fields.push_back(piece.count >= 2 ? u"dd" : u"d");
    }
    // The lines below index three fields, so any other number is replaced as a whole by the
    // month-day-year set.
    if (fields.size() != 3)
        fields = {u"m", u"d", u"yyyy"};
    const char16_t first = fields[0][0];
    out.date_order = first == u'y'   ? DateOrder::YearMonthDay
                     : first == u'd' ? DateOrder::DayMonthYear
                                     : DateOrder::MonthDayYear;
    out.date_separator = separator_between(pieces, u"yuMLd", u"/");
    out.short_date_format = fields[0] + u"/" + fields[1] + u"/" + fields[2];
    out.medium_date_format = u"dd-mmm-yy";
    out.long_date_format = convert_pattern(split_pattern(date_pattern(icu::DateFormat::kFull, locale, false)));
}

void read_time(Locale& out, const icu::Locale& locale)
{
    const auto pieces = split_pattern(date_pattern(icu::DateFormat::kMedium, locale, true));
    out.time_24_hour = false;
    // H and k are ICU's 24-hour letters (0 to 23 and 1 to 24); h and K belong to the 12-hour
    // clock.
    for (const auto& piece : pieces)
        out.time_24_hour = out.time_24_hour || piece.letter == u'H' || piece.letter == u'k';
    out.time_separator = separator_between(pieces, u"hHkKms", u":");
    // The locale's separator is written as ":", the placeholder for time_separator. "H.mm.ss" thus
    // gives the separator "." and the format "h:nn:ss".
    out.long_time_format = convert_pattern(pieces, out.time_separator, u":");

    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(locale, status);
    int32_t count = 0;
    // The array belongs to `symbols`, so the strings are converted while it is still in scope.
    const icu::UnicodeString* am_pm = symbols.getAmPmStrings(count);
    out.am_designator = count > 0 ? to_text(am_pm[0]) : u"AM";
    out.pm_designator = count > 1 ? to_text(am_pm[1]) : u"PM";
}

template<size_t N>
void copy_names(std::array<Text, N>& out, const icu::UnicodeString* names, int32_t count, int32_t first)
{
    // Names past `count` stay empty. For weekdays `first` is 1, so out[0] takes names[1], Sunday,
    // and out[6] takes names[7], the last of ICU's eight entries.
    for (size_t i = 0; i < N; ++i)
        if (first + static_cast<int32_t>(i) < count)
            out[i] = to_text(names[first + static_cast<int32_t>(i)]);
}

void read_names(Locale& out, const icu::Locale& locale)
{
    using Symbols = icu::DateFormatSymbols;
    UErrorCode status = U_ZERO_ERROR;
    const Symbols symbols(locale, status);
    int32_t count = 0;
    const icu::UnicodeString* names = symbols.getMonths(count, Symbols::FORMAT, Symbols::WIDE);
    copy_names(out.month_names, names, count, 0);
    names = symbols.getMonths(count, Symbols::FORMAT, Symbols::ABBREVIATED);
    copy_names(out.month_abbreviations, names, count, 0);
    // ICU's weekday arrays start at index 1 with Sunday.
    names = symbols.getWeekdays(count, Symbols::FORMAT, Symbols::WIDE);
    copy_names(out.day_names, names, count, 1);
    names = symbols.getWeekdays(count, Symbols::FORMAT, Symbols::ABBREVIATED);
    copy_names(out.day_abbreviations, names, count, 1);
}

bool is_known_language(const icu::Locale& locale)
{
    // Built on the first call and kept, since listing ICU's locales is costly. Only languages are
    // compared, so a known language with an unusual region still passes.
    static const std::set<std::string> languages = [] {
        std::set<std::string> all;
        int32_t count = 0;
        const icu::Locale* available = icu::Locale::getAvailableLocales(count);
        for (int32_t i = 0; i < count; ++i)
            all.insert(available[i].getLanguage());
        return all;
    }();
    return languages.count(locale.getLanguage()) > 0;
}

// "de_DE.UTF-8" -> "de-DE"; "C", "POSIX", empty and unknown languages -> en-US.
std::string canonical_name(std::string_view name)
{
    // Cuts off the encoding and the modifier; without either, find_first_of gives npos and the
    // whole name is kept.
    std::string tag(name.substr(0, name.find_first_of(".@")));
    for (char& c : tag)
        if (c == '_')
            c = '-';
    if (tag.empty() || tag == "C" || tag == "POSIX")
        return fallback_name;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
    if (U_FAILURE(status) || locale.isBogus() || !is_known_language(locale))
        return fallback_name;
    status = U_ZERO_ERROR;
    // ICU's own spelling is returned, so "de_de" and "de-DE" both become "de-DE" and share one
    // cache entry.
    const std::string canonical = locale.toLanguageTag<std::string>(status);
    return U_SUCCESS(status) && !canonical.empty() ? canonical : fallback_name;
}

Locale build_locale(const std::string& name)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(name, status);
    // Without a region ICU knows no currency; the likely region ("fr" -> France) supplies it.
    if (locale.getCountry()[0] == '\0') {
        status = U_ZERO_ERROR;
        locale.addLikelySubtags(status);
    }
    Locale out;
    // Keeps the name as passed in, not the one with likely subtags added: "fr" stays "fr" although
    // its currency is read for France.
    out.name = name;
    out.case_rule = case_rule_of(name);
    read_numbers(out, locale);
    read_currency(out, locale);
    read_short_date(out, locale);
    read_time(out, locale);
    read_names(out, locale);
    return out;
}

// Entries are never removed or replaced, and each Locale sits in its own allocation, so the
// returned reference outlives later insertions. Other code here keeps such pointers without
// holding the lock.
const Locale& cached_locale(std::string_view name)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<Locale>> cache;
    const std::string canonical = canonical_name(name);
    std::lock_guard lock(mutex);
    // The lock is held while building, so two threads cannot build the same locale. If building
    // throws, the slot stays null and the next call tries again.
    auto& slot = cache[canonical];
    if (!slot)
        slot = std::make_unique<Locale>(build_locale(canonical));
    return *slot;
}

std::string environment_locale_name()
{
    // The first variable that is set and not empty decides, even if its language turns out to be
    // unknown; the later ones are then not consulted.
    for (const char* variable : {"TAVIFORM_LOCALE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return fallback_name;
}

// Null until set_user_locale is first called, then a pointer into the cache; nothing sets it back
// to null.
std::atomic<const Locale*> chosen_locale{nullptr};

}  // namespace

Locale locale_named(std::string_view name) { return cached_locale(name); }

// The reference stays valid after the user locale changes, but goes on describing the locale that
// was current at the call.
const Locale& user_locale()
{
    const Locale* chosen = chosen_locale.load();
    if (chosen == nullptr) {
        // Read the environment once: the process's locale does not change under it.
        static const Locale& from_environment = cached_locale(environment_locale_name());
        return from_environment;
    }
    return *chosen;
}

// The locale is looked up and built before the store, so if that throws, the earlier choice
// stands.
void set_user_locale(std::string_view name) { chosen_locale.store(&cached_locale(name)); }

// The previous name is saved in the initializer, before the body changes the locale. The change
// applies to the whole process, not just to this thread.
LocaleGuard::LocaleGuard(std::string_view name) : m_previous(user_locale().name) { set_user_locale(name); }

// Restores by name, which leaves an explicit choice behind even where the environment had decided
// before. Nested guards must end in reverse order, as scoped objects do.
LocaleGuard::~LocaleGuard() { set_user_locale(m_previous); }

}  // namespace taviform
