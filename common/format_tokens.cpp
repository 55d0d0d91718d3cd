// The tokenizer of format texts: sections of tokens that the number, date and string formatters
// consume.
#include "common/format_tokens.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <mutex>
#include <unordered_map>

#include "common/scan.h"

namespace taviform::detail {

namespace {

// Splits a format into sections of tokens, classifies each section and keeps the result for reuse.
// The tokenizer walks the text with one position, and each step adds to the last section or opens
// a new one. The first digit placeholder or date token of a section is remembered, because it
// decides whether later letters are date tokens or plain text. Kinds and number layouts follow
// once the whole text is read. Cached results are immutable and shared, looked for first in the
// thread's own last entry, then in a map under a lock.
struct Run {
    char16_t letter;
    std::array<DatePart, 6> parts;  // by run length 1..max; a longer run starts a new token
    // Caps the run length, so the unfilled entries of parts, which are General by default, are
    // never picked.
    size_t max;
};

// Letters whose runs are date tokens; a run longer than the longest token splits greedily.
constexpr std::array<Run, 8> date_runs{{
    {u'd', {DatePart::Day, DatePart::Day2, DatePart::DayAbbrev, DatePart::DayName, DatePart::ShortDate, DatePart::LongDate}, 6},
    {u'w', {DatePart::Weekday, DatePart::Week}, 2},
    {u'm', {DatePart::Month, DatePart::Month2, DatePart::MonthAbbrev, DatePart::MonthName}, 4},
    {u'q', {DatePart::Quarter}, 1},
    {u'h', {DatePart::Hour, DatePart::Hour2}, 2},
    {u'n', {DatePart::Minute, DatePart::Minute2}, 2},
    {u's', {DatePart::Second, DatePart::Second2}, 2},
    {u'c', {DatePart::General}, 1},
}};

FormatToken token_of(TokenKind kind)
{
    FormatToken token;
    token.kind = kind;
    return token;
}

bool is_date_token(TokenKind kind) { return kind == TokenKind::DatePart || kind == TokenKind::AmPm; }
bool is_digit_token(TokenKind kind) { return kind == TokenKind::Zero || kind == TokenKind::Hash; }
bool is_string_token(TokenKind kind)
{
    return kind == TokenKind::CharOrBlank || kind == TokenKind::CharOrNone || kind == TokenKind::Lower ||
           kind == TokenKind::Upper || kind == TokenKind::LeftToRight;
}

// A date token settles the kind wherever it stands, and digits outrank string placeholders: "0@"
// is a number. Separators, points, commas and percent signs alone leave the section literal only.
SectionKind kind_of(const std::vector<FormatToken>& tokens)
{
    bool has_digit = false;
    bool has_string = false;
    for (const FormatToken& t : tokens) {
        if (is_date_token(t.kind))
            return SectionKind::Date;
        has_digit = has_digit || is_digit_token(t.kind);
        has_string = has_string || is_string_token(t.kind);
    }
    if (has_digit)
        return SectionKind::Number;
    return has_string ? SectionKind::String : SectionKind::LiteralOnly;
}

class Tokenizer {
public:
    explicit Tokenizer(TextView format) : m_format(format) {}

    // Good for one call, as it moves the sections out and leaves the position at the end. An empty
    // format still gives one section, marked empty; "0;;0" gives three, the middle one empty.
    std::vector<FormatSection> run()
    {
        m_sections.emplace_back();
        while (m_pos < m_format.size())
            step();
        for (FormatSection& section : m_sections) {
            section.kind = kind_of(section.tokens);
            section.number = read_number_layout(section.tokens);
        }
        return std::move(m_sections);
    }

private:
    // Adjacent literals merge, so plain text read a character at a time becomes one token. Even a
    // literal without characters marks the section as written, which sets a pair of quotes apart
    // from nothing between two semicolons.
    void push(FormatToken token)
    {
        FormatSection& section = m_sections.back();
        section.is_empty = false;
        if (token.kind == TokenKind::Literal && !section.tokens.empty() &&
            section.tokens.back().kind == TokenKind::Literal) {
            section.tokens.back().text += token.text;
            return;
        }
        section.tokens.push_back(std::move(token));
    }
    void push_kind(TokenKind kind, size_t length = 1)
    {
        push(token_of(kind));
        m_pos += length;
    }
    void push_literal(TextView text, size_t length)
    {
        FormatToken token = token_of(TokenKind::Literal);
        token.text = Text(text);
        push(std::move(token));
        m_pos += length;
    }
    void push_digit(TokenKind kind)
    {
        if (m_lead == Lead::None)
            m_lead = Lead::Digit;
        push_kind(kind);
    }
    void push_date(FormatToken token, size_t length)
    {
        if (m_lead == Lead::None)
            m_lead = Lead::Date;
        push(std::move(token));
        m_pos += length;
    }
    void push_part(DatePart part, size_t length)
    {
        FormatToken token = token_of(TokenKind::DatePart);
        token.part = part;
        push_date(std::move(token), length);
    }

    size_t run_length(char16_t letter, size_t max) const
    {
        size_t n = 0;
        while (m_pos + n < m_format.size() && n < max && fold_unit(m_format[m_pos + n]) == letter)
            ++n;
        return n;
    }

    // The order counts: fixed symbols, then the exponent, which is tried whatever the lead, then
    // date tokens, and last a single literal character. Every path moves the position on by at
    // least one, so the loop in run ends.
    void step()
    {
        const char16_t c = m_format[m_pos];
        switch (c) {
        case u';':
            m_sections.emplace_back();
            m_sections.back().is_empty = true;
            // The lead belongs to one section: in "0 d;d" the first d is text and the second a
            // day.
            m_lead = Lead::None;
            ++m_pos;
            return;
        case u'"': return quoted();
        // A backslash at the very end escapes nothing; it adds an empty literal and is passed
        // over.
        case u'\\': return m_pos + 1 < m_format.size() ? push_literal(m_format.substr(m_pos + 1, 1), 2) : push_literal(u"", 1);
        case u'0': return push_digit(TokenKind::Zero);
        case u'#': return push_digit(TokenKind::Hash);
        case u'.': return push_kind(TokenKind::Point);
        case u',': return push_kind(TokenKind::Comma);
        case u'%': return push_kind(TokenKind::Percent);
        case u'/': return push_kind(TokenKind::DateSep);
        case u':': return push_kind(TokenKind::TimeSep);
        case u'@': return push_kind(TokenKind::CharOrBlank);
        case u'&': return push_kind(TokenKind::CharOrNone);
        case u'<': return push_kind(TokenKind::Lower);
        case u'>': return push_kind(TokenKind::Upper);
        case u'!': return push_kind(TokenKind::LeftToRight);
        default: break;
        }
        if (exponent())
            return;
        // Once a digit placeholder has made the section a number one, the letters of date tokens
        // stand for themselves ("0 days", "##dmy").
        if (m_lead != Lead::Digit && (am_pm() || letter_run()))
            return;
        push_literal(m_format.substr(m_pos, 1), 1);
    }

    // An unclosed quote runs to the end of the format. With "ab" at position 0 the closing quote
    // is at 3, so two characters are shown and four passed; without that quote, three are passed.
    // A backslash inside is plain text.
    void quoted()
    {
        const size_t close = m_format.find(u'"', m_pos + 1);
        const size_t end = close == TextView::npos ? m_format.size() : close;
        push_literal(m_format.substr(m_pos + 1, end - m_pos - 1), end - m_pos + (close == TextView::npos ? 0 : 1));
    }

    // An E at the end of the text or without a sign right after it returns false with nothing
    // consumed, and step then makes it a literal.
    bool exponent()
    {
        const char16_t c = m_format[m_pos];
        if ((c != u'E' && c != u'e') || m_pos + 1 >= m_format.size())
            return false;
        const char16_t sign = m_format[m_pos + 1];
        if (sign != u'+' && sign != u'-')
            return false;
        FormatToken token = token_of(TokenKind::Exponent);
        token.is_exponent_plus = sign == u'+';
        token.exponent_letter = c;
        push(token);
        m_pos += 2;
        return true;
    }

    // Has to match at the a: as a plain literal it would leave the m to be read as a month. The
    // case of the first letter alone picks between a form's two variants.
    bool am_pm()
    {
        struct Form {
            TextView text;
            AmPmForm upper;
            AmPmForm lower;
        };
        static constexpr std::array<Form, 3> forms{{
            {u"am/pm", AmPmForm::UpperAmPm, AmPmForm::LowerAmPm},
            {u"ampm", AmPmForm::LocaleAmPm, AmPmForm::LocaleAmPm},
            {u"a/p", AmPmForm::UpperAP, AmPmForm::LowerAP},
        }};
        for (const Form& form : forms) {
            if (matches_at(m_format, m_pos, form.text)) {
                FormatToken token = token_of(TokenKind::AmPm);
                token.am_pm = (m_format[m_pos] == u'A') ? form.upper : form.lower;
                push_date(std::move(token), form.text.size());
                return true;
            }
        }
        return false;
    }

    bool letter_run()
    {
        const char16_t letter = fold_unit(m_format[m_pos]);
        if (letter == u'y') {
            const size_t n = run_length(u'y', 4);
            const DatePart part = n == 4 ? DatePart::Year4 : n >= 2 ? DatePart::Year2 : DatePart::DayOfYear;
            // Three y's take two as a two-digit year and leave the third to become a day of the
            // year.
            push_part(part, n == 3 ? 2 : n);
            return true;
        }
        if (letter == u't') {
            // Fewer than five t's make no token and end up as literals, one by one.
            if (run_length(u't', 5) != 5)
                return false;
            push_part(DatePart::LongTime, 5);
            return true;
        }
        const auto run = std::find_if(date_runs.begin(), date_runs.end(), [&](const Run& r) { return r.letter == letter; });
        if (run == date_runs.end())
            return false;
        const size_t n = run_length(letter, run->max);
        // The current letter has matched, so n is at least 1 and the index stays in range. Seven
        // d's give LongDate, then Day.
        push_part(run->parts[n - 1], n);
        return true;
    }

    // The first digit placeholder or date token of the section, which decides its kind.
    enum class Lead { None, Digit, Date };

    TextView m_format;
    size_t m_pos = 0;
    Lead m_lead = Lead::None;
    std::vector<FormatSection> m_sections;
};

}  // namespace

std::vector<FormatSection> tokenize_format(TextView format) { return Tokenizer(format).run(); }

std::shared_ptr<const std::vector<FormatSection>> tokenized_format(TextView format)
{
    using Sections = std::shared_ptr<const std::vector<FormatSection>>;
    // A thread mostly asks for the format it asked for last: that one it keeps, without the lock,
    // in one thread-local object, so that a call looks the thread's storage up once.
    struct Last {
        Text format;
        Sections sections;
    };
    thread_local Last last;
    // The null check keeps an empty format from matching the entry before it is first filled.
    // Sizes are compared first so that memcmp stays within both texts, and an empty view, whose
    // data may be null, skips it.
    if (last.sections && format.size() == last.format.size() &&
        (format.empty() || std::memcmp(format.data(), last.format.data(), format.size() * sizeof(char16_t)) == 0))
        return last.sections;

    constexpr size_t capacity = 256;
    static std::mutex mutex;
    // Looked up by the view itself, so that a hit copies no text.
    struct Hash {
        using is_transparent = void;
        size_t operator()(TextView text) const { return std::hash<TextView>{}(text); }
    };
    static std::unordered_map<Text, Sections, Hash, std::equal_to<>> cache;
    Sections sections;
    {
        // Held while tokenizing too, so two threads asking for the same new format do not both
        // build it.
        std::lock_guard lock(mutex);
        if (const auto found = cache.find(format); found != cache.end()) {
            sections = found->second;
        } else {
            if (cache.size() >= capacity)
                cache.clear();
            sections = std::make_shared<const std::vector<FormatSection>>(tokenize_format(format));
            cache.emplace(Text(format), sections);
        }
    }
    // Needs no lock, as the entry is the thread's own. The text is copied because the view may not
    // outlive the call.
    last.format.assign(format);
    last.sections = sections;
    return sections;
}

}  // namespace taviform::detail
