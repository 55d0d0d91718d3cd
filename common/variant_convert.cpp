// Conversions between Variant types with Automation semantics: rounding, range and Null rules.
#include "common/variant_convert.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "common/automation_error.h"
#include "common/date_parse.h"
#include "common/format.h"
#include "common/format_detail.h"
#include "common/locale.h"
#include "common/number_parse.h"

namespace taviform {

namespace {

// Half to even on the binary value: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
double round_half_even(double value)
{
    // A tie halved ends in .25 or .75, so std::round meets no tie of its own and doubling gives an
    // even number: 2.5 -> 1.25 -> 1 -> 2, and 3.5 -> 1.75 -> 2 -> 4.
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    // std::round takes halves away from zero, which is harmless here because ties have already
    // returned. NaN and infinities also come this way and stay what they are, so the caller has to
    // check the range.
    return std::round(value);
}

double number_from_text(const Text& text)
{
    const std::optional<double> number = parse_double(text, user_locale());
    if (!number)
        raise_error(error::TypeMismatch);
    // Stopped here because CDbl and CBool pass the number on with no range check of their own.
    if (!std::isfinite(*number))
        raise_error(error::Overflow);
    return *number;
}

// The value of a source as a double, for the targets that go through one.
double number_of(const Variant& value)
{
    if (const std::optional<double> number = number_value(value))
        return *number;
    switch (value.type()) {
    case VarType::Empty: return 0.0;
    // This case has no break and relies on raise_error not returning; otherwise Null would fall
    // into the Text case.
    case VarType::Null: raise_error(error::InvalidUseOfNull);
    case VarType::Text: return number_from_text(value.text());
    default: break;
    }
    raise_error(error::TypeMismatch);
}

template<typename Integer>
Integer whole_number(const Variant& value)
{
    // The range is checked after rounding, so the fraction decides at the edges. For int16_t,
    // 32767.4 gives 32767, 32767.5 rounds to 32768 and overflows, and -32768.5 rounds to -32768
    // and fits.
    const double rounded = round_half_even(number_of(value));
    // Written so that NaN fails too.
    if (!(rounded >= std::numeric_limits<Integer>::min() && rounded <= std::numeric_limits<Integer>::max()))
        raise_error(error::Overflow);
    // The check above must come first, since casting an out-of-range double to an integer is
    // undefined. It needs integer limits that a double holds exactly, as it does those of int16_t
    // and int32_t.
    return static_cast<Integer>(rounded);
}

// ASCII digits with "." as the decimal point, in the user locale's decimal separator.
Text with_locale_decimal(std::string_view ascii)
{
    Text out;
    for (char c : ascii) {
        if (c == '.')
            out += user_locale().decimal_separator;
        else
            out.push_back(static_cast<char16_t>(c));
    }
    // Characters other than the point are widened one by one, which is right only for ASCII; a
    // minus sign passes through unchanged.
    return out;
}

// The general form of a double (15 significant digits) or a single (7) under the user locale.
template<typename Binary>
Text general_number_text(Binary value)
{
    // NaN and the infinities have no digits to lay out, so they leave as fixed words, the same in
    // every locale.
    if (std::isnan(value))
        return u"NaN";
    if (std::isinf(value))
        return value < 0 ? u"-Infinity" : u"Infinity";
    // Seven digits hide the error of the binary single: 0.1f is 0.100000001490116 at 15 digits but
    // 0.1 at 7.
    const int significant = std::is_same_v<Binary, float> ? 7 : 15;
    return detail::general_number(detail::decimal_of(value), user_locale(), significant);
}

}  // namespace

int16_t CInt(const Variant& value) { return whole_number<int16_t>(value); }

int32_t CLng(const Variant& value) { return whole_number<int32_t>(value); }

float CSng(const Variant& value)
{
    // A single is returned untouched, so a NaN or infinity already in it passes, while one that
    // comes through number_of fails below.
    if (value.type() == VarType::R4)
        return value.r4();
    const double number = number_of(value);
    // The negated comparison makes NaN fail as well as values too large.
    if (!(std::fabs(number) <= FLT_MAX))
        raise_error(error::Overflow);
    return static_cast<float>(number);
}

double CDbl(const Variant& value) { return number_of(value); }

Currency CCur(const Variant& value)
{
    switch (value.type()) {
    case VarType::Currency: return value.currency();
    // Whole numbers are scaled in 64-bit integers, with no double and no rounding on the way.
    case VarType::I2: return Currency::from_units(int64_t{value.i2()} * Currency::scale);
    case VarType::I4: return Currency::from_units(int64_t{value.i4()} * Currency::scale);
    case VarType::Text: {
        // Read exactly, not through a double, so that every amount keeps its last digit.
        const std::optional<Currency> amount = parse_currency(value.text(), user_locale());
        if (!amount)
            raise_error(error::TypeMismatch);
        return *amount;
    }
    default: return Currency::from_double(number_of(value));
    }
}

Date CDate(const Variant& value)
{
    if (value.type() == VarType::Date)
        return value.date();
    if (value.type() == VarType::Text) {
        const std::optional<Date> date = parse_date(value.text(), user_locale());
        if (!date)
            raise_error(error::TypeMismatch);
        return *date;
    }
    // Other sources count as a day serial: 35996.0 becomes 20 July 1998, and Empty becomes serial
    // 0.
    const double serial = number_of(value);
    if (!is_valid_date_serial(serial))
        raise_error(error::Overflow);
    return Date{serial};
}

bool CBool(const Variant& value)
{
    switch (value.type()) {
    case VarType::Bool: return value.boolean();
    // Tested on the whole units, so even the smallest nonzero amount is True.
    case VarType::Currency: return value.currency().units() != 0;
    case VarType::Text:
        // The literal forms are read exactly as cased; the words without regard to case.
        if (value.text() == u"#TRUE#")
            return true;
        if (value.text() == u"#FALSE#")
            return false;
        if (TextEquals(value.text(), u"True"))
            return true;
        if (TextEquals(value.text(), u"False"))
            return false;
        // Reached only after the words, which would otherwise be read as numbers; a text that is
        // neither fails with a type mismatch.
        return number_from_text(value.text()) != 0.0;
    default: return number_of(value) != 0.0;
    }
}

Text CStr(const Variant& value)
{
    switch (value.type()) {
    case VarType::Empty: return {};
    case VarType::Null: raise_error(error::InvalidUseOfNull);
    case VarType::I2: return with_locale_decimal(std::to_string(value.i2()));
    case VarType::I4: return with_locale_decimal(std::to_string(value.i4()));
    case VarType::R4: return single_to_text(value.r4());
    case VarType::R8: return double_to_text(value.r8());
    case VarType::Currency: return with_locale_decimal(to_utf8(value.currency().to_plain_text()));
    case VarType::Date: return DateToText(value.date());
    case VarType::Text: return value.text();
    case VarType::Bool: return value.boolean() ? u"True" : u"False";
    case VarType::Object:
    case VarType::Error: break;
    }
    raise_error(error::TypeMismatch);
}

Variant convert_to(const Variant& value, VarType type)
{
    switch (type) {
    case VarType::I2: return CInt(value);
    case VarType::I4: return CLng(value);
    case VarType::R4: return CSng(value);
    case VarType::R8: return CDbl(value);
    case VarType::Currency: return CCur(value);
    case VarType::Date: return CDate(value);
    case VarType::Text: return CStr(value);
    case VarType::Bool: return CBool(value);
    case VarType::Object:
    case VarType::Error:
        // Objects and errors are only passed through, never made from another type. Null is tested
        // first so that it reports its own error and not a type mismatch.
        if (value.is_null())
            raise_error(error::InvalidUseOfNull);
        if (value.type() != type)
            raise_error(error::TypeMismatch);
        return value;
    case VarType::Empty:
    case VarType::Null: break;
    }
    raise_error(error::InvalidProcedureCall);
}

// The parameter type selects the digits: a float passed here would widen to double and show 15
// digits instead of 7.
Text double_to_text(double value) { return general_number_text(value); }

Text single_to_text(float value) { return general_number_text(value); }

}  // namespace taviform
