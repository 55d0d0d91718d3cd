// What a number section asks for: counts of its placeholders, grouping and scaling, read once
// when the format is tokenized.
#pragma once

#include <cstddef>
#include <vector>

namespace taviform::detail {

struct FormatToken;

struct NumberLayout {
    size_t integer_count = 0;   // the integer placeholders
    size_t integer_min = 0;     // digits shown at least: the integer placeholders from the first 0 on
    size_t fraction_count = 0;  // the fraction placeholders
    size_t fraction_min = 0;    // fraction digits kept at least: the placeholders up to the last 0
    size_t exponent_count = 0;  // the exponent's placeholders
    size_t exponent_min = 0;    // the exponent's digits shown at least: its 0 placeholders
    size_t literal_length = 0;  // the characters of the section's literals
    bool has_grouping = false;
    bool is_integer_run = true;  // nothing shown between the integer placeholders (commas show nothing)
    int thousands_scale = 0;  // commas just before the point or ending the number, each / 1000
    int percent_count = 0;
    bool has_exponent = false;

    friend bool operator==(const NumberLayout&, const NumberLayout&) = default;
};

NumberLayout read_number_layout(const std::vector<FormatToken>& tokens);

}  // namespace taviform::detail
