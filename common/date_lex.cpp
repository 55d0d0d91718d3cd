// The lexer of date texts: numbers, month and day names, AM/PM designators and separators.
#include "common/date_lex.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <initializer_list>

#include "common/case_fold.h"
#include "common/format_tokens.h"
#include "common/scan.h"

namespace taviform::detail {

namespace {

// Cuts a date text into labelled tokens and gives up with nullopt at the first piece that fits
// none. lex_date runs a DateLexer, whose step() looks at the character at m_pos and tries blank,
// digit, unit sign, designator, word and separator in that order; words go on to classify_word,
// which compares them with the locale's names and format literals. Nothing here decides which
// number is the day or the year. dot_roles answers separately what a Dot token may stand for in
// the locale.
char16_t first_or(const Text& text, char16_t fallback) { return text.empty() ? fallback : text[0]; }

// Names are matched by the locale's case folding: under tr-TR "EKİM" is "Ekim" and "KASIM" is
// "Kasım", while "NISAN" is no "Nisan".
bool equals_name(TextView word, TextView name, CaseRule rule)
{
    while (!name.empty() && name.back() == u'.')
        name.remove_suffix(1);
    return !name.empty() && detail::fold_equals(word, name, rule);
}

template<size_t N>
int index_of_name(TextView word, const std::array<Text, N>& full, const std::array<Text, N>& abbreviated,
                  CaseRule rule)
{
    for (size_t i = 0; i < N; ++i) {
        if (equals_name(word, full[i], rule) || equals_name(word, abbreviated[i], rule))
            return static_cast<int>(i);
    }
    return -1;
}

bool is_word_char(char16_t c)
{
    // u_isalpha covers letters only; without the two mark types, a word in a script with combining
    // vowel signs would be cut in its middle.
    const int8_t type = u_charType(c);
    return u_isalpha(c) || type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK || c == u'\'';
}

// True when the word is part of the literal text of one of the formats.
bool is_format_word(TextView word, std::initializer_list<const Text*> formats, CaseRule rule)
{
    for (const Text* format : formats) {
        const auto sections = tokenized_format(*format);
        for (const FormatToken& token : sections->front().tokens) {
            const TextView literal = token.text;
            for (size_t start = 0; token.kind == TokenKind::Literal && start < literal.size();) {
                size_t end = start;
                while (end < literal.size() && is_word_char(literal[end]))
                    ++end;
                if (end > start && equals_name(word, literal.substr(start, end - start), rule))
                    return true;
                start = end + 1;
            }
        }
    }
    return false;
}

std::optional<DateToken> classify_word(TextView word, const Locale& locale)
{
    const CaseRule rule = locale.case_rule;
    if (const int month = index_of_name(word, locale.month_names, locale.month_abbreviations, rule); month >= 0)
        return DateToken{DateTokenKind::Month, month + 1};
    if (index_of_name(word, locale.day_names, locale.day_abbreviations, rule) >= 0)
        return DateToken{DateTokenKind::DayName};
    if (equals_name(word, locale.am_designator, rule) || equals_name(word, u"AM", rule))
        return DateToken{DateTokenKind::Am};
    if (equals_name(word, locale.pm_designator, rule) || equals_name(word, u"PM", rule))
        return DateToken{DateTokenKind::Pm};
    if (equals_name(word, u"A", rule))
        return DateToken{DateTokenKind::Am};
    if (equals_name(word, u"P", rule))
        return DateToken{DateTokenKind::Pm};
    if (is_format_word(word, {&locale.long_date_format, &locale.medium_date_format}, rule))
        return DateToken{DateTokenKind::Filler};
    // Times written with unit words ("14 h 30 min 05 s") separate their parts with them.
    if (is_format_word(word, {&locale.long_time_format}, rule) ||
        equals_name(word, trim_blanks(locale.time_separator), rule))
        return DateToken{DateTokenKind::TimeSep, 1};
    return std::nullopt;
}

std::optional<DateToken> separator_token(char16_t c, const Locale& locale)
{
    // The point is tested before the locale's separators, so it stays a Dot even where the locale
    // separates dates or times with it.
    if (c == u'.')
        return DateToken{DateTokenKind::Dot};
    if (c == u'/' || c == u'-' || c == first_or(locale.date_separator, u'/'))
        return DateToken{DateTokenKind::DateSep};
    if (c == u':' || c == first_or(locale.time_separator, u':'))
        return DateToken{DateTokenKind::TimeSep};
    if (c == u',' || c == u'\u060C')
        return DateToken{DateTokenKind::Comma};
    return std::nullopt;
}

// Year, month and day signs that East Asian dates write after each number ("1998年6月12日").
bool is_unit_marker(char16_t c)
{
    return c == u'\u5E74' || c == u'\u6708' || c == u'\u65E5' || c == u'\uB144' || c == u'\uC6D4' || c == u'\uC77C';
}
bool is_month_marker(char16_t c) { return c == u'\u6708' || c == u'\uC6D4'; }

// The length of `designator` at text[i], any blank matching any blank; 0 when it is not there.
size_t designator_length(TextView text, size_t i, TextView designator)
{
    size_t n = 0;
    for (const char16_t d : designator) {
        if (i + n >= text.size())
            return 0;
        const char16_t c = text[i + n];
        const bool is_same = is_blank(d) ? is_blank(c) : fold_unit(c) == fold_unit(d);
        if (!is_same)
            return 0;
        ++n;
    }
    return n;
}

// Designators written with points or blanks ("p.m.", "p. m.") are matched whole, before the
// word they begin would be cut at the point.
std::optional<DateToken> designator_at(TextView text, size_t i, const Locale& locale, size_t& length)
{
    const std::array<std::pair<const Text*, DateTokenKind>, 2> designators{
        {{&locale.am_designator, DateTokenKind::Am}, {&locale.pm_designator, DateTokenKind::Pm}}};
    for (const auto& [designator, kind] : designators) {
        // A designator of one character is left to classify_word, which sees the whole word.
        const size_t n = designator->size() > 1 ? designator_length(text, i, *designator) : 0;
        // The designator must end where the word ends: "AM" is not taken from the start of "AMB".
        if (n > 0 && (i + n >= text.size() || !is_word_char(text[i + n]))) {
            length = n;
            return DateToken{kind};
        }
    }
    return std::nullopt;
}

class DateLexer {
public:
    DateLexer(TextView text, const Locale& locale) : m_text(text), m_locale(locale)
    {
        // Each token takes a character at least; a date has a dozen tokens or so.
        m_tokens.reserve(std::min<size_t>(text.size(), 24));
    }

    std::optional<std::vector<DateToken>> run()
    {
        // Every successful step moves m_pos on by at least one character, which ends this loop.
        while (m_pos < m_text.size()) {
            if (!step())
                return std::nullopt;
        }
        // Moves the tokens out, so a lexer serves for one run.
        return std::move(m_tokens);
    }

private:
    bool step()
    {
        const char16_t c = m_text[m_pos];
        size_t length = 0;
        if (is_blank(c)) {
            ++m_pos;
        } else if (is_digit(c)) {
            // Unit signs are letters too, so they must be tested before words. "1998年6月12日" gives
            // Number 1998, DateSep, Month 6, Number 12, DateSep: the month sign turns the number
            // before it into a Month and adds no token.
            number();
        } else if (is_unit_marker(c) && !m_tokens.empty() && m_tokens.back().kind == DateTokenKind::Number) {
            if (is_month_marker(c))
                m_tokens.back().kind = DateTokenKind::Month;
            else
                m_tokens.push_back(DateToken{DateTokenKind::DateSep});
            ++m_pos;
        } else if (const auto designator = designator_at(m_text, m_pos, m_locale, length)) {
            m_tokens.push_back(*designator);
            m_pos += length;
        } else if (is_word_char(c)) {
            return word();
        } else if (const auto sep = separator_token(c, m_locale)) {
            m_tokens.push_back(*sep);
            ++m_pos;
        } else {
            return false;
        }
        return true;
    }

    void number()
    {
        DateToken token{DateTokenKind::Number};
        // The value keeps the first six digits, which rules out overflow, while digits counts them
        // all: "12345678" gives value 123456 and digits 8. The count also tells "05" from "5".
        for (; m_pos < m_text.size() && is_digit(m_text[m_pos]); ++m_pos, ++token.digits)
            token.value = token.digits < 6 ? token.value * 10 + (m_text[m_pos] - u'0') : token.value;
        m_tokens.push_back(token);
    }

    size_t word_end(size_t from) const
    {
        while (from < m_text.size() && is_word_char(m_text[from]))
            ++from;
        return from;
    }

    bool take_word(size_t start, size_t end)
    {
        // On failure neither m_pos nor the tokens change, so word() can try another cut from the
        // same start.
        const auto token = classify_word(m_text.substr(start, end - start), m_locale);
        if (!token)
            return false;
        m_tokens.push_back(*token);
        m_pos = end;
        return true;
    }

    // A word; or a hyphenated name ("sexta-feira"); or an abbreviation with its own sign
    // ("जन॰") when the locale has one.
    bool word()
    {
        const size_t start = m_pos;
        const size_t end = word_end(start);
        // The joined form goes first, or "sexta" would be looked up alone. If it is unknown, the
        // part before the hyphen is tried and the hyphen is read as a DateSep in the next step.
        const bool is_hyphenated = end + 1 < m_text.size() && m_text[end] == u'-' && is_word_char(m_text[end + 1]);
        if (is_hyphenated && take_word(start, word_end(end + 1)))
            return true;
        if (take_word(start, end))
            return true;
        // The last attempt takes in one punctuation character; if it fails too, the whole text is
        // refused.
        return end < m_text.size() && u_ispunct(m_text[end]) && take_word(start, end + 1);
    }

    // A view and a reference: the text and the locale must outlive the lexer.
    TextView m_text;
    const Locale& m_locale;
    size_t m_pos = 0;
    std::vector<DateToken> m_tokens;
};

}  // namespace

DotRoles dot_roles(const Locale& locale)
{
    // A point may separate times unless the locale uses it for dates only: separators "/" and ":"
    // give {false, true}, "." and ":" give {true, false}, and "." for both gives {true, true}.
    const bool is_date = first_or(locale.date_separator, u'/') == u'.';
    return {is_date, !is_date || first_or(locale.time_separator, u':') == u'.'};
}

std::optional<std::vector<DateToken>> lex_date(TextView text, const Locale& locale)
{
    return DateLexer(text, locale).run();
}

}  // namespace taviform::detail
