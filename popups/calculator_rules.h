// The calculator's arithmetic as values in, values out: the display readings, Do_Calc, the keys.
#pragma once

#include <optional>

#include "common/text.h"
#include "common/variant.h"

namespace taviform::calculator {

// The pending two-operand operator is exactly three characters, left-aligned and filled with
// blanks; all blanks means none.
//   pending_op(u"+") -> u"+  "    pending_op(u"x^y") -> u"x^y"    pending_op(u"") -> u"   "
Text pending_op(TextView op);
inline constexpr char16_t no_pending_op[] = u"   ";

// The display's text as a double under the user locale; nullopt when it does not convert or reads
// beyond the range of a double.
std::optional<double> display_number(TextView text);

// The display value: display_number, with 0 for a text that does not convert.
//   display_value(u"12") -> 12    display_value(u"abc") -> 0    display_value(u"1e999") -> 0
double display_value(TextView text);

// The display rule: nullopt when the text may stay in the display, else the text that replaces
// it: the Automation text of its LeadingNumber. A text that is no number, the empty text
// included, never stays; a number beyond the range of a double shows as "0".
//   display_replacement(u"12abc") -> u"12"    display_replacement(u"") -> u"0"
//   display_replacement(u"05") -> nullopt     display_replacement(u"1e999") -> u"0"
std::optional<Text> display_replacement(TextView text);

// The Automation text of a result; an Empty result (a failed operation) gives the empty text.
Text result_text(const Variant& result);

// Do_Calc: the pending operation with the accumulator on the left and the display value on the
// right; with nothing pending the display value itself. A failed operation (division by zero,
// overflow, a negative number raised to a fractional power) gives Empty.
//   Do_Calc(12, 3, u"+  ") -> 15    Do_Calc(8, 0, u"/  ") -> Empty    Do_Calc(5, 9, u"   ") -> 9
Variant Do_Calc(double accumulator, double display, TextView pending_op);

// What an operator key leaves behind.
struct OperatorOutcome {
    Variant shown;       // the result the display shows (Empty shows as "0")
    double Accumulator;  // the new running total
    Text PendingOp;      // three characters
};

// The operator key with this caption ("+", "/", "-", "*", "=", "x^2", "x^y", "Sqr", "1/x", "%"),
// given the accumulator before the key, the display value x and the pending operation's
// evaluation. The binary keys store their evaluation and become pending; "=" shows it; "x^2",
// "Sqr" and "1/x" work on x alone and "%" gives the old accumulator as a percentage of x, each
// falling back to the evaluation when its own operation fails. nullopt for an unknown caption.
//   operator_key(u"+", 0, 12, 12)  -> shown 12, Accumulator 12, PendingOp "+  "
//   operator_key(u"%", 50, 200, 250) -> shown 25, Accumulator 25, PendingOp "   "
std::optional<OperatorOutcome> operator_key(TextView caption, double accumulator, double x,
                                            const Variant& evaluation);

}  // namespace taviform::calculator
