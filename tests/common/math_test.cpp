// Tests of the square root and power with their Automation errors.
#include "common/math.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/automation_error.h"

namespace taviform {
namespace {

// Calls Sqr and Pow with plain and extreme arguments and checks the result or the error number.
// error_of turns a thrown AutomationError into its number, or 0 when nothing is thrown, so one
// comparison shows both that a call failed and how.
template<typename F>
int error_of(F&& call)
{
    try {
        call();
    } catch (const AutomationError& e) {
        return e.number();
    }
    return 0;
}

TEST(Math, ResultsAndErrors)
{
    EXPECT_DOUBLE_EQ(Sqr(9), 3);
    EXPECT_DOUBLE_EQ(Sqr(0), 0);
    EXPECT_DOUBLE_EQ(Pow(2, 10), 1024);
    EXPECT_DOUBLE_EQ(Pow(-2, 3), -8);
    EXPECT_DOUBLE_EQ(Pow(-2, -2), 0.25);
    EXPECT_DOUBLE_EQ(Pow(0, 0), 1);
    EXPECT_DOUBLE_EQ(Pow(4, 0.5), 2);
    EXPECT_DOUBLE_EQ(Pow(0, 3), 0);

    EXPECT_EQ(error_of([] { Sqr(-4); }), error::InvalidProcedureCall);
    EXPECT_EQ(error_of([] { Sqr(std::nan("")); }), error::InvalidProcedureCall);
    EXPECT_EQ(error_of([] { Pow(0, -1); }), error::DivisionByZero);
    // The exponent is no whole number, so a negative base has no real result.
    EXPECT_EQ(error_of([] { Pow(-8, 1.0 / 3); }), error::InvalidProcedureCall);
    EXPECT_EQ(error_of([] { Pow(10, 400); }), error::Overflow);
    EXPECT_EQ(error_of([] { Pow(-10, 401); }), error::Overflow);
}

}  // namespace
}  // namespace taviform
