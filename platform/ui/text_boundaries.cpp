// Character and word boundaries through ICU's break iterators, one of each kind kept per thread
// for the user locale it was made for.
#include "platform/ui/text_boundaries.h"

#include <unicode/brkiter.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/locale.h"

namespace taviform::detail {
namespace {

// Answers where a caret may stand or move in UTF-16 text, at three grains: user-perceived
// characters, words and code points. The character and word functions go through a cached ICU
// iterator that is set on the text anew at each use, while the code point functions and the
// well-formedness check look only at surrogate units and need no locale. Positions are unit
// offsets, with the text's length as the end position.
enum class Breaks { Characters, Words };

struct CachedIterator {
    std::string locale;
    std::unique_ptr<icu::BreakIterator> iterator;
};

// The iterator of that kind for the user locale, set on the text. The text must outlive the use.
icu::BreakIterator& iterator_over(TextView text, Breaks kind)
{
    // An iterator holds its current text and position, so threads cannot share one. The reference
    // handed out serves one text at a time: the next call for the same kind on this thread moves
    // it to another text.
    thread_local CachedIterator cached[2];
    CachedIterator& slot = cached[kind == Breaks::Characters ? 0 : 1];
    const std::string& locale = user_locale().name;
    if (!slot.iterator || slot.locale != locale) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale icu_locale = icu::Locale::forLanguageTag(locale, status);
        // A locale tag that ICU cannot parse is not treated as an error. The status must be
        // cleared, since ICU functions do nothing when handed a failed one.
        status = U_ZERO_ERROR;
        slot.iterator.reset(kind == Breaks::Characters ? icu::BreakIterator::createCharacterInstance(icu_locale, status)
                                                       : icu::BreakIterator::createWordInstance(icu_locale, status));
        if (U_FAILURE(status) || !slot.iterator)
            throw std::runtime_error("ICU has no break iterator for " + locale);
        // Recorded only once the iterator exists, so that a failed creation is not taken for a
        // cached one.
        slot.locale = locale;
    }
    UErrorCode status = U_ZERO_ERROR;
    UText* ut = utext_openUChars(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    slot.iterator->setText(ut, status);
    utext_close(ut);  // the iterator keeps its own clone of the UText, over the same units
    return *slot.iterator;
}

int32_t length_of(TextView text) { return static_cast<int32_t>(text.size()); }

struct Segment {
    int32_t start;
    int32_t end;
    bool is_word;
};

// The text cut at its word boundaries, each piece marked as a word or not.
std::vector<Segment> word_segments(TextView text)
{
    std::vector<Segment> segments;
    icu::BreakIterator& words = iterator_over(text, Breaks::Words);
    int32_t start = words.first();
    for (int32_t end = words.next(); end != icu::BreakIterator::DONE; start = end, end = words.next())
        segments.push_back({start, end, words.getRuleStatus() >= UBRK_WORD_NONE_LIMIT});
    return segments;
}

}  // namespace

int32_t next_character(TextView text, int32_t position)
{
    if (position >= length_of(text))
        return length_of(text);
    // following() looks strictly past the offset: from 0, an "e" with a combining accent after it
    // gives 2, not 1.
    const int32_t next = iterator_over(text, Breaks::Characters).following(std::max(position, 0));
    return next == icu::BreakIterator::DONE ? length_of(text) : next;
}

int32_t previous_character(TextView text, int32_t position)
{
    if (position <= 0)
        return 0;
    const int32_t previous = iterator_over(text, Breaks::Characters).preceding(std::min(position, length_of(text)));
    return previous == icu::BreakIterator::DONE ? 0 : previous;
}

bool is_character_boundary(TextView text, int32_t position)
{
    // The two ends are boundaries, in an empty text too; positions outside the text are not.
    if (position <= 0 || position >= length_of(text))
        return position == 0 || position == length_of(text);
    return iterator_over(text, Breaks::Characters).isBoundary(position) != 0;
}

int32_t character_floor(TextView text, int32_t position)
{
    if (position >= length_of(text))
        return length_of(text);
    // A position inside a character goes back to its start; a negative one ends up at 0.
    return is_character_boundary(text, position) ? position : previous_character(text, position);
}

int32_t previous_code_point(TextView text, int32_t position)
{
    if (position <= 0)
        return 0;
    // The macro changes position itself, by two units over a surrogate pair and by one otherwise.
    // Position is not clamped here, so it must not exceed the text's length.
    U16_BACK_1(text.data(), 0, position);
    return position;
}

int32_t code_point_floor(TextView text, int32_t position)
{
    if (position <= 0 || position >= length_of(text))
        return position;
    // Moves only when position splits a surrogate pair: with a pair at 0-2, 1 becomes 0 here and 2
    // in code_point_ceiling.
    U16_SET_CP_START(text.data(), 0, position);
    return position;
}

int32_t code_point_ceiling(TextView text, int32_t position)
{
    if (position <= 0 || position >= length_of(text))
        return position;
    U16_SET_CP_LIMIT(text.data(), 0, position, length_of(text));
    return position;
}

int32_t next_word(TextView text, int32_t position)
{
    // In "ab, cd", 0 leads to 4, and 4 leads to the end, 6, as no later word starts.
    for (const Segment& segment : word_segments(text))
        if (segment.start > position && segment.is_word)
            return segment.start;
    return length_of(text);
}

int32_t previous_word(TextView text, int32_t position)
{
    int32_t found = 0;
    // Segments come in order, so the last match is the nearest: in "ab, cd", 5 gives 4 but 4 gives
    // 0.
    for (const Segment& segment : word_segments(text))
        if (segment.start < position && segment.is_word)
            found = segment.start;
    return found;
}

Span word_at(TextView text, int32_t position)
{
    // Stays as the result only for an empty text. Otherwise the piece may also be a blank or
    // punctuation: in "ab, cd", 2 gives the comma, and 6 or beyond gives the last piece.
    Span found{length_of(text), length_of(text)};
    for (const Segment& segment : word_segments(text)) {
        found = {segment.start, segment.end};
        if (position < segment.end)
            break;
    }
    return found;
}

bool is_well_formed(TextView text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        // A complete pair is skipped as a whole, so a surrogate reaching the next test stands
        // alone, including a lead as the last unit.
        if (U16_IS_LEAD(text[i]) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1]))
            ++i;
        else if (U16_IS_SURROGATE(text[i]))
            return false;
    }
    return true;
}

}  // namespace taviform::detail
