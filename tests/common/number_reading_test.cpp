// Tests that a number read on from the kept reading of the text before it is read exactly as the
// whole text read from its start: typing, Backspace, an edit inside and a paste, under locales
// whose separators differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "common/automation_error.h"
#include "common/locale.h"
#include "common/number_parse.h"

namespace taviform {
namespace {

// Everything a reading gives: the double (bit for bit), the groups, the Currency or its error.
struct Reading {
    std::optional<double> number;
    bool groups_are_whole = false;
    std::optional<int64_t> currency_units;
    int32_t currency_error = 0;

    bool operator==(const Reading& other) const
    {
        const bool same_number = number.has_value() == other.number.has_value() &&
                                 (!number || std::memcmp(&*number, &*other.number, sizeof(double)) == 0);
        return same_number && groups_are_whole == other.groups_are_whole &&
               currency_units == other.currency_units && currency_error == other.currency_error;
    }
};

Reading read(TextView text, const Locale& locale)
{
    Reading r;
    if (const auto reading = read_number(text, locale)) {
        r.number = reading->number;
        r.groups_are_whole = reading->groups_are_whole;
    }
    try {
        if (const auto amount = parse_currency(text, locale))
            r.currency_units = amount->units();
    } catch (const AutomationError& failure) {
        r.currency_error = failure.number();
    }
    return r;
}

// The text read from its start: reading the empty text first leaves nothing to read on from.
Reading read_whole(TextView text, const Locale& locale)
{
    static_cast<void>(read_number(u"", locale));
    return read(text, locale);
}

// The rule of whole groups as it is stated, character by character: each grouping separator
// between two digits before the first decimal separator is followed by grouping_size digits.
bool groups_are_whole_by_rule(TextView entry, const Locale& locale)
{
    const auto is_digit = [&entry](size_t at) { return at < entry.size() && entry[at] >= u'0' && entry[at] <= u'9'; };
    const size_t whole_end = std::min(entry.find(locale.decimal_separator), entry.size());
    for (size_t at = 1; at < whole_end; ++at) {
        if (!is_grouping_separator(entry[at], locale) || !is_digit(at - 1) || !is_digit(at + 1))
            continue;
        size_t digits = 0;
        while (is_digit(at + 1 + digits))
            ++digits;
        if (digits != static_cast<size_t>(std::max(locale.grouping_size, 1)))
            return false;
    }
    return true;
}

void expect_read_on_as_whole(TextView text, const Locale& locale)
{
    const Reading on = read(text, locale);
    const Reading whole = read_whole(text, locale);
    EXPECT_EQ(on, whole);
    if (whole.number) {
        EXPECT_EQ(whole.groups_are_whole, groups_are_whole_by_rule(text, locale));
    }
    // Leave the whole text as the kept reading for the next edit.
    static_cast<void>(read(text, locale));
}

Text digits(size_t count, char16_t digit) { return Text(count, digit); }

// Entries typed one key at a time and taken back again, each step against the whole reading:
// long runs cross the kept states, a digit past the 800th significant one decides a rounding
// halfway between two doubles, and separators, signs and exponents come after long runs.
TEST(NumberReading, TypingAndBackspaceReadAsTheWholeEntry)
{
    const Text halfway_above_one = u"1.00000000000000011102230246251565404236316680908203125";
    const Text entries[] = {
        digits(1500, u'0') + u"7",
        u"1" + digits(900, u'0') + u",000.5e3",
        halfway_above_one + digits(1000, u'0') + u"1",
        u"-" + digits(700, u'9') + u".25 $",
        u"(" + digits(600, u'1') + u"." + digits(600, u'2') + u"e-300)",
        u"1.234.567," + digits(400, u'5'),
        digits(400, u'3') + u"e40000",
        u"922337203685477.58075" + digits(300, u'0') + u"1",
    };
    for (const char* name : {"en-US", "de-DE", "tr-TR"}) {
        const Locale locale = locale_named(name);
        for (const Text& entry : entries) {
            SCOPED_TRACE(std::string(name) + " entry of " + std::to_string(entry.size()));
            for (size_t length = 0; length <= entry.size(); ++length)
                expect_read_on_as_whole(TextView(entry).substr(0, length), locale);
            for (size_t length = entry.size(); length-- > 0;)
                expect_read_on_as_whole(TextView(entry).substr(0, length), locale);
        }
    }
    const Locale en = locale_named("en-US");
    EXPECT_EQ(*parse_double(halfway_above_one + digits(1000, u'0') + u"1", en), std::nextafter(1.0, 2.0));
    EXPECT_EQ(*parse_double(halfway_above_one + digits(1000, u'0'), en), 1.0);
}

// Random edits of a growing entry: keys at the end, Backspace, a key or a deletion inside, and
// pastes of long runs, from characters that make numbers and that break them.
TEST(NumberReading, RandomEditsReadAsTheWholeEntry)
{
    const char16_t alphabet[] = u"0123456789000000000.,-+() e$\u20ACTLx&H\u00A0";
    const size_t alphabet_size = std::size(alphabet) - 1;
    for (const char* name : {"en-US", "de-DE", "tr-TR"}) {
        const Locale locale = locale_named(name);
        std::mt19937 random(20270104);
        for (int round = 0; round < 150; ++round) {
            Text entry;
            for (int step = 0; step < 60; ++step) {
                const auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
                const char16_t c = pick(8) == 0 ? alphabet[pick(alphabet_size)] : static_cast<char16_t>(u'0' + pick(10));
                switch (pick(10)) {
                case 0: if (!entry.empty()) entry.pop_back(); break;
                case 1: if (!entry.empty()) entry.erase(pick(entry.size()), 1); break;
                case 2: entry.insert(pick(entry.size() + 1), 1, c); break;
                case 3: entry += digits(1 + pick(700), static_cast<char16_t>(u'0' + pick(10))); break;
                default: entry += c; break;
                }
                SCOPED_TRACE(std::string(name) + " round " + std::to_string(round) + " step " + std::to_string(step));
                expect_read_on_as_whole(entry, locale);
                if (HasFailure())
                    return;
            }
        }
    }
}

}  // namespace
}  // namespace taviform
