// Character-level helpers shared by the number and date parsers and the format function.
#include "common/scan.h"

#include <unicode/uchar.h>

namespace taviform::detail {

char16_t fold_non_ascii(char16_t c)
{
    const UChar32 folded = u_foldCase(c, U_FOLD_CASE_DEFAULT);
    return folded <= 0xFFFF ? static_cast<char16_t>(folded) : c;
}

bool matches_at(TextView text, size_t pos, TextView needle)
{
    if (needle.empty() || pos > text.size() || text.size() - pos < needle.size())
        return false;
    for (size_t i = 0; i < needle.size(); ++i) {
        if (fold_unit(text[pos + i]) != fold_unit(needle[i]))
            return false;
    }
    return true;
}

Text ascii_text(std::string_view ascii) { return Text(ascii.begin(), ascii.end()); }

}  // namespace taviform::detail
