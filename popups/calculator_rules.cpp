// The calculator's arithmetic: display readings, Do_Calc and the table of operator keys.
#include "popups/calculator_rules.h"

#include <array>
#include <cmath>

#include "common/automation_error.h"
#include "common/locale.h"
#include "common/math.h"
#include "common/number_parse.h"
#include "common/variant_convert.h"

namespace taviform::calculator {

namespace {

// A finite double, or Empty for the failures that arithmetic on doubles hides in infinities.
Variant finite_or_empty(double value)
{
    return std::isfinite(value) ? Variant(value) : Variant();
}

// Runs an operation that may raise an Automation error (Sqr, Pow); Empty when it does.
template<typename Operation>
Variant guarded(Operation&& operation)
{
    try {
        return finite_or_empty(operation());
    } catch (const AutomationError&) {
        return Variant();
    }
}

Variant divided(double a, double b)
{
    return b == 0 ? Variant() : finite_or_empty(a / b);
}

double as_double(const Variant& result)
{
    return result.is_empty() ? 0.0 : CDbl(result);
}

// How an operator key changes the accumulator.
enum class Stores { Evaluation, Nothing, Shown };

// A key's own operation on the old accumulator and the display value; nullptr shows the
// evaluation of the pending operation.
using OwnOperation = Variant (*)(double accumulator, double x);

struct OperatorEntry {
    const char16_t* caption;
    OwnOperation own;
    Stores stores;
    const char16_t* becomes_pending;
};

constexpr std::array<OperatorEntry, 10> operator_table{{
    {u"+", nullptr, Stores::Evaluation, u"+"},
    {u"/", nullptr, Stores::Evaluation, u"/"},
    {u"-", nullptr, Stores::Evaluation, u"-"},
    {u"*", nullptr, Stores::Evaluation, u"*"},
    {u"=", nullptr, Stores::Nothing, u""},
    {u"x^2", [](double, double x) { return guarded([x] { return Pow(x, 2); }); }, Stores::Nothing, u""},
    {u"x^y", nullptr, Stores::Evaluation, u"x^y"},
    {u"Sqr", [](double, double x) { return guarded([x] { return Sqr(x); }); }, Stores::Nothing, u""},
    {u"1/x", [](double, double x) { return divided(1, x); }, Stores::Nothing, u""},
    {u"%", [](double a0, double x) { return x == 0 ? Variant() : finite_or_empty(a0 / x * 100); },
     Stores::Shown, u""},
}};

}  // namespace

Text pending_op(TextView op)
{
    Text padded(op.substr(0, 3));
    padded.resize(3, u' ');
    return padded;
}

std::optional<double> display_number(TextView text)
{
    const std::optional<double> value = parse_double(text, user_locale());
    if (value && std::isfinite(*value))
        return value;
    return std::nullopt;
}

double display_value(TextView text)
{
    return display_number(text).value_or(0.0);
}

std::optional<Text> display_replacement(TextView text)
{
    if (display_number(text))
        return std::nullopt;
    try {
        return double_to_text(LeadingNumber(text));
    } catch (const AutomationError&) {
        return Text(u"0");  // the number begins beyond the range of a double
    }
}

Text result_text(const Variant& result)
{
    return result.is_empty() ? Text() : double_to_text(CDbl(result));
}

Variant Do_Calc(double accumulator, double display, TextView pending)
{
    const TextView op = trim_blanks(pending);
    if (op == u"+")
        return finite_or_empty(accumulator + display);
    if (op == u"-")
        return finite_or_empty(accumulator - display);
    if (op == u"/")
        return divided(accumulator, display);
    if (op == u"*")
        return finite_or_empty(accumulator * display);
    if (op == u"x^y")
        return guarded([&] { return Pow(accumulator, display); });
    return Variant(display);
}

std::optional<OperatorOutcome> operator_key(TextView caption, double accumulator, double x,
                                            const Variant& evaluation)
{
    for (const OperatorEntry& entry : operator_table) {
        if (caption != entry.caption)
            continue;
        OperatorOutcome outcome{evaluation, accumulator, pending_op(entry.becomes_pending)};
        if (entry.own) {
            const Variant own = entry.own(accumulator, x);
            if (!own.is_empty())
                outcome.shown = own;
        }
        if (entry.stores == Stores::Evaluation)
            outcome.Accumulator = as_double(evaluation);
        else if (entry.stores == Stores::Shown)
            outcome.Accumulator = as_double(outcome.shown);
        return outcome;
    }
    return std::nullopt;
}

}  // namespace taviform::calculator
