// Fuzzes the pattern match: no crash, only error 93 for a bad pattern, and a pattern without
// wildcards matches the text itself and exactly the texts that TextEquals calls equal to it,
// under locales of either case rule; a beginning matches as its pattern followed by "*" does.
#include <cstdlib>

#include "common/automation_error.h"
#include "common/like.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace taviform;
    fuzz::Input input(data, size);
    const char* const locales[] = {"en-US", "de-DE", "tr-TR"};
    set_user_locale(locales[input.byte() % 3]);
    const Text text = input.text();
    const Text pattern = input.text();
    try {
        (void)Like(text, pattern);
    } catch (const AutomationError& e) {
        if (e.number() != error::InvalidPatternString)
            std::abort();
    }
    if (pattern.find_first_of(u"*?#[") == Text::npos && LikeBeginning(text, pattern) != Like(text, pattern + u"*"))
        std::abort();
    if (text.find_first_of(u"*?#[") == Text::npos && !Like(text, text))
        std::abort();
    if (pattern.find_first_of(u"*?#[") == Text::npos && Like(text, pattern) != TextEquals(text, pattern))
        std::abort();
    return 0;
}
