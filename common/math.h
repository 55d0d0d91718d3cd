// Square root and power with Automation errors instead of infinities and NaNs.
#pragma once

namespace taviform {

// The square root; error 5 (invalid procedure call) for a negative number.
double Sqr(double value);

// base raised to exponent. Error 11 (division by zero) for 0 raised to a negative power, error 5
// for a negative base with a fractional exponent, error 6 (overflow) when the result is beyond
// the range of a double.
//   Pow(2, 10) -> 1024    Pow(-8, 3) -> -512    Pow(0, 0) -> 1    Pow(-8, 1.0 / 3) -> error 5
double Pow(double base, double exponent);

}  // namespace taviform
