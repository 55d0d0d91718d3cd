// Square root and power with Automation errors instead of infinities and NaNs.
#include "common/math.h"

#include <cmath>

#include "common/automation_error.h"

namespace taviform {

// Operands are checked before the library call, and Pow checks its result too.
double Sqr(double value)
{
    // NaN < 0 is false, hence the separate test.
    if (value < 0 || std::isnan(value))
        raise_error(error::InvalidProcedureCall);
    return std::sqrt(value);
}

double Pow(double base, double exponent)
{
    // Tested beforehand because std::pow(0, -1) is infinite and would otherwise raise Overflow
    // below.
    if (base == 0 && exponent < 0)
        raise_error(error::DivisionByZero);
    if (base < 0 && exponent != std::trunc(exponent))
        raise_error(error::InvalidProcedureCall);
    const double result = std::pow(base, exponent);
    if (std::isinf(result))
        raise_error(error::Overflow);
    // A NaN operand ends here, except in cases like Pow(NaN, 0), which gives 1.
    if (std::isnan(result))
        raise_error(error::InvalidProcedureCall);
    return result;
}

}  // namespace taviform
