// VariantCompare: the comparison of two Variants of mixed types.
#pragma once

#include "common/variant.h"

namespace taviform {

enum class CompareResult { Less, Equal, Greater, Null };

// Null on either side gives Null. Empty counts as 0 against a number and as "" against a text.
// Numbers (I2, I4, R4, R8, Currency, Date as its serial, Bool as -1/0) compare by value; texts as
// texts without regard to case; a number is less than a text, which is not converted.
CompareResult VariantCompare(const Variant& a, const Variant& b);

}  // namespace taviform
