// Conversions between Variant types with Automation semantics.
//
// Whole-number targets round half to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2); any target fails with
// error 6 when the value lies outside its range; Empty converts as 0, "" or False; Null fails with
// error 94 for every target; a text that is no number (or no date) fails with error 13.
#pragma once

#include "common/variant.h"

namespace taviform {

int16_t CInt(const Variant& value);
int32_t CLng(const Variant& value);
float CSng(const Variant& value);
double CDbl(const Variant& value);
Currency CCur(const Variant& value);
Date CDate(const Variant& value);
bool CBool(const Variant& value);
// Numbers in their general form (R8 with up to 15 significant digits, R4 with 7), Bool
// as "True"/"False", dates through DateToText, Empty as "".
Text CStr(const Variant& value);

// The value converted to a type by the functions above; VarType::Empty and Null are not targets.
Variant convert_to(const Variant& value, VarType type);

// The general text of a double (15 significant digits) and of a single (7), as CStr writes them,
// with the user locale's decimal separator.
Text double_to_text(double value);
Text single_to_text(float value);

}  // namespace taviform
