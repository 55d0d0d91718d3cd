// Tests of the format tokenizer alone: sections, escapes, quoted strings, greedy date runs and
// the section kinds that pick a formatter.
#include "common/format_tokens.h"

#include <gtest/gtest.h>

#include <string>

namespace taviform::detail {
namespace {

// One letter per token, so a whole tokenization reads as a short string.
std::string spell(const FormatSection& section)
{
    // Literals are quoted so that text never reads like a placeholder: the format \0 spells '0'
    // with its quotes, while a digit placeholder spells a bare 0.
    std::string out;
    for (const FormatToken& t : section.tokens) {
        switch (t.kind) {
        case TokenKind::Literal: out += "'" + to_utf8(t.text) + "'"; break;
        case TokenKind::Zero: out += "0"; break;
        case TokenKind::Hash: out += "#"; break;
        case TokenKind::Point: out += "."; break;
        case TokenKind::Comma: out += ","; break;
        case TokenKind::Percent: out += "%"; break;
        // The token keeps the sign but not the case of the letter, so "0e-0" spells as "0E-0".
        case TokenKind::Exponent: out += t.is_exponent_plus ? "E+" : "E-"; break;
        case TokenKind::DatePart: out += "{" + std::to_string(static_cast<int>(t.part)) + "}"; break;
        case TokenKind::AmPm: out += "[ampm" + std::to_string(static_cast<int>(t.am_pm)) + "]"; break;
        case TokenKind::DateSep: out += "/"; break;
        case TokenKind::TimeSep: out += ":"; break;
        case TokenKind::CharOrBlank: out += "@"; break;
        case TokenKind::CharOrNone: out += "&"; break;
        case TokenKind::Lower: out += "<"; break;
        case TokenKind::Upper: out += ">"; break;
        case TokenKind::LeftToRight: out += "!"; break;
        }
    }
    return out;
}

// Matches what spell writes for a date part, so the expected strings hold whatever numbers the
// enum gives its values. The AM/PM rows below write theirs out, so reordering that enum breaks
// them.
std::string part(DatePart p) { return "{" + std::to_string(static_cast<int>(p)) + "}"; }

TEST(TokenizeFormat, SpellsEachSection)
{
    // A run of one letter takes the longest part it can and starts again with the rest: seven d's
    // give LongDate for six and Day for the last. Two t's are too few for a time and stay text, as
    // does an E with no sign after it. An unclosed quote runs to the end, and a lone backslash at
    // the end gives an empty literal.
    struct Case {
        const char16_t* format;
        std::string expected;
    } const cases[] = {
        {u"#,##0.00", "#,##0.00"},
        {u"0.00E+00", "0.00E+00"},
        {u"0e-0", "0E-0"},
        {u"0 Ex", "0' Ex'"},
        {u"\\d0\"mm;dd\"", "'d'0'mm;dd'"},
        {u"\"open", "'open'"},
        {u"0\\", "0''"},
        {u"dddddd", part(DatePart::LongDate)},
        {u"ddddddd", part(DatePart::LongDate) + part(DatePart::Day)},
        {u"mmmmm", part(DatePart::MonthName) + part(DatePart::Month)},
        {u"yyy", part(DatePart::Year2) + part(DatePart::DayOfYear)},
        {u"YYYY", part(DatePart::Year4)},
        {u"ttttt", part(DatePart::LongTime)},
        {u"tt", "'tt'"},
        {u"h:nn AM/PM", part(DatePart::Hour) + ":" + part(DatePart::Minute2) + "' '[ampm0]"},
        {u"am/pm a/p A/P AMPM", "[ampm1]' '[ampm3]' '[ampm2]' '[ampm4]"},
        {u"@@-&!<>", "@@'-'&!<>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(to_utf8(c.format));
        const auto sections = tokenize_format(c.format);
        ASSERT_EQ(sections.size(), 1u);
        EXPECT_EQ(spell(sections[0]), c.expected);
    }
}

TEST(TokenizeFormat, SplitsAtSemicolonsOutsideQuotes)
{
    // Three of the five semicolons separate, which makes four sections. The one in quotes and the
    // one after the backslash are text.
    const auto sections = tokenize_format(u"0;\"a;b\";;\\;");
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(spell(sections[0]), "0");
    EXPECT_EQ(spell(sections[1]), "'a;b'");
    // Nothing between two separators still counts as a section, so later sections keep their
    // positions.
    EXPECT_TRUE(sections[2].is_empty);
    EXPECT_EQ(spell(sections[3]), "';'");
    EXPECT_FALSE(sections[3].is_empty);
}

TEST(TokenizeFormat, SectionKindsPickTheFormatter)
{
    // The first placeholder decides in a mixed section: "h 0" is a date but "0 h" a number. A
    // percent sign alone has no digit to format, so it counts as literal.
    struct Case {
        const char16_t* format;
        SectionKind kind;
    } const cases[] = {
        {u"0.00", SectionKind::Number},    {u"#", SectionKind::Number},
        {u"dd/mm/yyyy", SectionKind::Date}, {u"h 0", SectionKind::Date},
        {u"0 h", SectionKind::Number},      {u"##am/pm", SectionKind::Number},
        {u"AM/PM", SectionKind::Date},      {u"@@@", SectionKind::String},
        {u">", SectionKind::String},        {u"\"text\"", SectionKind::LiteralOnly},
        {u"%", SectionKind::LiteralOnly},   {u"\\0", SectionKind::LiteralOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(to_utf8(c.format));
        EXPECT_EQ(tokenize_format(c.format).front().kind, c.kind);
    }
}

// The cache answers each text with its own tokens, also once it has started afresh.
TEST(TokenizeFormat, CachedTokensAreThoseOfTheSameText)
{
    const auto first = tokenized_format(u"#,##0.00");
    EXPECT_EQ(*first, tokenize_format(u"#,##0.00"));
    // Compares the handles themselves, whereas the line above compares the tokens they lead to.
    EXPECT_EQ(tokenized_format(u"#,##0.00"), first) << "a second call reuses the tokens";
    for (int i = 0; i < 600; ++i) {
        // The run of zeros repeats after 300 rounds, so rounds 0 and 300 differ only in the quoted
        // second section ("0" against "300"). A lookup by less than the whole text would return
        // the wrong tokens.
        const Text format = u"0." + Text(static_cast<size_t>(i % 300), u'0') + u";\"" + to_text(std::to_string(i)) + u"\"";
        ASSERT_EQ(*tokenized_format(format), tokenize_format(format)) << i;
    }
    EXPECT_EQ(*first, tokenize_format(u"#,##0.00")) << "tokens in use outlive a fresh start";
    // Asks for the text anew, whether or not its earlier entry is still kept.
    EXPECT_EQ(*tokenized_format(u"#,##0.00"), tokenize_format(u"#,##0.00"));
}

}  // namespace
}  // namespace taviform::detail
