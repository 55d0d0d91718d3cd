// The calculator's arithmetic alone: Do_Calc, the operator table, the display rule and value.
#include "popups/calculator_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/locale.h"
#include "common/variant_convert.h"

namespace taviform::calculator {
namespace {

constexpr double huge = std::numeric_limits<double>::max();

// Spells a failed result as the word Empty, so failures and numbers share one expected column.
Text shown(const Variant& value)
{
    return value.is_empty() ? Text(u"Empty") : double_to_text(CDbl(value));
}

class CalculatorRulesTest : public ::testing::Test {
protected:
    LocaleGuard locale{"en-US"};
};

TEST_F(CalculatorRulesTest, DoCalcEvaluatesThePendingOperationOrFailsToEmpty)
{
    struct Case {
        double a;
        double b;
        const char16_t* op;
        const char16_t* result;
    };
    // A blank or empty operator yields the second operand: 5 and 9 give 9. Division by zero,
    // overflow and powers without a finite real result give Empty, yet -8 to the power 3 is -512
    // because the exponent is whole.
    const Case cases[] = {
        {12, 3, u"+  ", u"15"},     {12, 3, u"-  ", u"9"},   {12, 3, u"*  ", u"36"},
        {12, 3, u"/  ", u"4"},      {2, 10, u"x^y", u"1024"}, {5, 9, u"   ", u"9"},
        {5, 9, u"", u"9"},          {8, 0, u"/  ", u"Empty"}, {0, 0, u"/  ", u"Empty"},
        {huge, huge, u"+  ", u"Empty"}, {huge, 2, u"*  ", u"Empty"}, {-huge, huge, u"-  ", u"Empty"},
        {-8, 0.5, u"x^y", u"Empty"},  {0, -1, u"x^y", u"Empty"}, {10, 400, u"x^y", u"Empty"},
        {-8, 3, u"x^y", u"-512"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " [" << to_utf8(c.op) << "] " << c.b);
        EXPECT_EQ(shown(Do_Calc(c.a, c.b, c.op)), c.result);
    }
}

TEST_F(CalculatorRulesTest, OperatorTable)
{
    struct Case {
        const char16_t* caption;
        double a0;
        double x;
        Variant evaluation;
        const char16_t* shown;
        double accumulator;
        const char16_t* pending;
    };
    // The evaluation is passed in and not recomputed, hence 7 for 3 and 4 under "/". Binary
    // operators store it as the accumulator, while "=" shows it and keeps A0. The unary keys work
    // on x alone and fall back to the evaluation when they fail. "%" gives A0 as a percentage of
    // x, 50 / 200 * 100 = 25, and stores it.
    const Case cases[] = {
        {u"+", 0, 12, Variant(12.0), u"12", 12, u"+  "},
        {u"/", 3, 4, Variant(7.0), u"7", 7, u"/  "},
        {u"-", 3, 4, Variant(7.0), u"7", 7, u"-  "},
        {u"*", 3, 4, Variant(), u"Empty", 0, u"*  "},       // a failed evaluation stores 0
        {u"x^y", 0, 2, Variant(2.0), u"2", 2, u"x^y"},
        {u"=", 12, 3, Variant(15.0), u"15", 12, u"   "},
        {u"x^2", 5, 3, Variant(8.0), u"9", 5, u"   "},
        {u"x^2", 5, 1e200, Variant(8.0), u"8", 5, u"   "},  // the square overflows
        {u"Sqr", 0, 9, Variant(9.0), u"3", 0, u"   "},
        {u"Sqr", 0, -4, Variant(-4.0), u"-4", 0, u"   "},
        {u"1/x", 1, 4, Variant(5.0), u"0.25", 1, u"   "},
        {u"1/x", 1, 0, Variant(1.0), u"1", 1, u"   "},
        {u"%", 50, 200, Variant(250.0), u"25", 25, u"   "},
        {u"%", 50, 0, Variant(50.0), u"50", 50, u"   "},
        {u"%", 50, 0, Variant(), u"Empty", 0, u"   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << to_utf8(c.caption) << " with A0 " << c.a0 << ", x " << c.x);
        const std::optional<OperatorOutcome> outcome = operator_key(c.caption, c.a0, c.x, c.evaluation);
        // An ASSERT, because the lines below dereference the optional.
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(shown(outcome->shown), c.shown);
        EXPECT_EQ(outcome->Accumulator, c.accumulator);
        EXPECT_EQ(outcome->PendingOp, c.pending);
    }
    EXPECT_FALSE(operator_key(u"mod", 1, 2, Variant(2.0)).has_value());
}

TEST_F(CalculatorRulesTest, DisplayRuleAndValue)
{
    struct Case {
        const char16_t* text;
        const char16_t* replacement;  // nullptr: the text stays
        double value;
    };
    // The two rules differ on purpose-built rows: 12abc is replaced by its leading number 12, but
    // its value is 0 because the whole text is no number.
    const Case cases[] = {
        {u"12", nullptr, 12},        {u"05", nullptr, 5},          {u"-7", nullptr, -7},
        {u"1,234.5", nullptr, 1234.5}, {u"0.", nullptr, 0},        {u"", u"0", 0},
        {u"abc", u"0", 0},           {u"12abc", u"12", 0},         {u"-", u"0", 0},
        {u"1.5.2", u"1.5", 0},       {u"&HFFx", u"255", 0},        {u"1e999", u"0", 0},
        {u"2e999x", u"0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.text));
        const std::optional<Text> replacement = display_replacement(c.text);
        // The streamed *replacement is evaluated only when the expectation fails, which is when
        // the optional holds a text.
        if (c.replacement)
            EXPECT_EQ(replacement, Text(c.replacement));
        else
            EXPECT_FALSE(replacement.has_value()) << to_utf8(*replacement);
        EXPECT_EQ(display_value(c.text), c.value);
    }
}

TEST_F(CalculatorRulesTest, PendingOpIsPaddedToThreeCharacters)
{
    EXPECT_EQ(pending_op(u"+"), u"+  ");
    EXPECT_EQ(pending_op(u"x^y"), u"x^y");
    EXPECT_EQ(pending_op(u""), no_pending_op);
    // Empty becomes an empty text, which the display rule in turn replaces by 0.
    EXPECT_EQ(result_text(Variant()), u"");
    EXPECT_EQ(result_text(Variant(-0.5)), u"-0.5");
}

}  // namespace
}  // namespace taviform::calculator
