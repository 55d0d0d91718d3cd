// What a number section asks for, read from its tokens.
#include "common/format_number_layout.h"

#include <utility>

#include "common/format_tokens.h"

namespace taviform::detail {

namespace {

// Reads a section's tokens in one pass into the counts, grouping and scaling of a NumberLayout. A
// phase moves on from integer to fraction to exponent, and each digit placeholder is counted in
// the phase it stands in. Commas are held back until a later token, or the end, shows whether they
// group or scale.
bool is_placeholder(const FormatToken& t) { return t.kind == TokenKind::Zero || t.kind == TokenKind::Hash; }

}  // namespace

NumberLayout read_number_layout(const std::vector<FormatToken>& tokens)
{
    NumberLayout layout;
    enum class Phase { Integer, Fraction, Exponent } phase = Phase::Integer;
    int pending_commas = 0;
    bool is_integer_broken = false;  // something shown since the last integer placeholder
    for (const FormatToken& t : tokens) {
        layout.literal_length += t.text.size();
        // Only a later integer placeholder reads this flag, so "0-0" is no run but "0 kg" still
        // is.
        if (phase == Phase::Integer && layout.integer_count > 0 && !is_placeholder(t) && t.kind != TokenKind::Comma)
            is_integer_broken = true;
        if (t.kind == TokenKind::Percent)
            ++layout.percent_count;
        if (phase != Phase::Exponent && t.kind == TokenKind::Comma && layout.integer_count > 0)
            ++pending_commas;
        if (is_placeholder(t)) {
            const bool is_zero = t.kind == TokenKind::Zero;
            if (phase == Phase::Integer) {
                layout.is_integer_run = layout.is_integer_run && !is_integer_broken;
                layout.has_grouping = layout.has_grouping || pending_commas > 0;
                ++layout.integer_count;
                // The first 0 starts the count and each later placeholder extends it, # included:
                // "#0#" goes 0, 1, 2.
                layout.integer_min = is_zero || layout.integer_min > 0 ? layout.integer_min + 1 : 0;
            } else if (phase == Phase::Fraction) {
                ++layout.fraction_count;
                // Jumps to the count so far at each 0, so ".0#0#" goes 1, 1, 3, 3.
                layout.fraction_min = is_zero ? layout.fraction_count : layout.fraction_min;
            } else {
                ++layout.exponent_count;
                layout.exponent_min += is_zero ? 1 : 0;
            }
            if (phase != Phase::Exponent)
                pending_commas = 0;
        }
        const bool ends_integer = (t.kind == TokenKind::Point && phase == Phase::Integer) ||
                                  (t.kind == TokenKind::Exponent && !layout.has_exponent);
        // Must come before the phase changes below. It empties the pending count so that the end
        // of the function does not add the same commas again: "0,,.0" gives 2.
        if (ends_integer && phase == Phase::Integer)
            layout.thousands_scale = std::exchange(pending_commas, 0);
        if (t.kind == TokenKind::Point && phase == Phase::Integer)
            phase = Phase::Fraction;
        if (t.kind == TokenKind::Exponent && !layout.has_exponent) {
            layout.has_exponent = true;
            phase = Phase::Exponent;
        }
    }
    // Commas after the last placeholder scale too, also after the point ("0.0,," is millions).
    if (phase != Phase::Exponent)
        layout.thousands_scale += pending_commas;
    return layout;
}

}  // namespace taviform::detail
