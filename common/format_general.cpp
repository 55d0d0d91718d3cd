// The general text of a number and the locale's currency text of an amount.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "common/automation_error.h"
#include "common/format_detail.h"
#include "common/scan.h"

namespace taviform::detail {

namespace {

// Digits with the locale's decimal separator after `integer_count` of them (padded with zeros).
Text plain_digits(const Decimal& value, const Locale& locale)
{
    std::string integer = value.integer_digits();
    const int places = std::max(0, static_cast<int>(value.digits.size()) - value.exponent);
    Text out = ascii_text(integer.empty() ? "0" : integer);
    if (places > 0) {
        out += locale.decimal_separator;
        out += ascii_text(value.fraction_digits(places));
    }
    return out;
}

Text exponent_form(const Decimal& value, const Locale& locale)
{
    Text out = ascii_text(value.digits.substr(0, 1));
    if (value.digits.size() > 1) {
        out += locale.decimal_separator;
        out += ascii_text(value.digits.substr(1));
    }
    const int power = value.exponent - 1;
    std::string exponent = std::to_string(power < 0 ? -power : power);
    if (exponent.size() < 2)
        exponent.insert(0, "0");
    out += ascii_text((power < 0 ? "E-" : "E+") + exponent);
    return out;
}

// The format of a currency amount: grouped, with the currency's places.
Text currency_amount_format(int places)
{
    Text format(u"#,##0");
    if (places > 0) {
        format.push_back(u'.');
        format.append(static_cast<size_t>(places), u'0');
    }
    return format;
}

// Currencies have up to four places: their amount sections are tokenized once, at the first call.
constexpr int tabled_places = 10;
const std::array<FormatSection, tabled_places>& tabled_amount_sections()
{
    static const std::array<FormatSection, tabled_places> sections = [] {
        std::array<FormatSection, tabled_places> out;
        for (int places = 0; places < tabled_places; ++places)
            out[static_cast<size_t>(places)] = tokenize_format(currency_amount_format(places)).front();
        return out;
    }();
    return sections;
}

// The amount part of a currency pattern: a run of "#", "0", "," and "." characters.
bool is_amount_char(char16_t c) { return c == u'#' || c == u'0' || c == u',' || c == u'.'; }

}  // namespace

Text general_number(const Decimal& value, const Locale& locale, int significant)
{
    if (value.is_zero())
        return u"0";
    // Fixed notation while every significant digit fits the type's precision: below 10^significant
    // and with at most `significant` digits after the point (a double 5.6789E-11 is
    // 0.000000000056789, 5.6789E-12 goes to the exponent form).
    const int power = value.exponent - 1;
    const int places = static_cast<int>(value.digits.size()) - value.exponent;
    const bool is_fixed = power < significant && places <= significant;
    Text out = value.is_negative ? u"-" : u"";
    out += is_fixed ? plain_digits(value, locale) : exponent_form(value, locale);
    return out;
}

Text currency_text(const Decimal& value, const Locale& locale)
{
    const bool is_negative = value.is_negative;
    const int places = std::max(locale.currency_digits, 0);
    std::shared_ptr<const std::vector<FormatSection>> untabled;
    if (places >= tabled_places)
        untabled = tokenized_format(currency_amount_format(places));
    const FormatSection& amount = untabled ? untabled->front() : tabled_amount_sections()[static_cast<size_t>(places)];

    const Text& pattern = is_negative ? locale.currency_negative_pattern : locale.currency_positive_pattern;
    Text out;
    // Room for the pattern's text, the symbol and a grouped amount, so that the amount is written in place.
    out.reserve(pattern.size() + locale.currency_symbol.size() + 32);
    if (is_negative && pattern.find_first_of(u"-(\u2212") == Text::npos)
        out.push_back(u'-');
    bool is_amount_written = false;
    for (const char16_t c : pattern) {
        if (c == u'\u00A4') {
            out += locale.currency_symbol;
        } else if (is_amount_char(c)) {
            if (!std::exchange(is_amount_written, true))
                append_number(out, value, amount, locale, MinusSign::Hide);
        } else if (c == u'-') {
            out += locale.minus_sign.empty() ? TextView(u"-") : TextView(locale.minus_sign);
        } else if (c != u'\'') {
            out.push_back(c);
        }
    }
    return out;
}

Decimal decimal_of_value(const Variant& value)
{
    switch (value.type()) {
    case VarType::Empty: return {};
    case VarType::I2: return decimal_of(static_cast<double>(value.i2()));
    case VarType::I4: return decimal_of(static_cast<double>(value.i4()));
    case VarType::R4: return decimal_of(value.r4());
    case VarType::R8: return decimal_of(value.r8());
    case VarType::Currency: return decimal_of(value.currency());
    case VarType::Date: return decimal_of(value.date().serial);
    case VarType::Bool: return decimal_of(value.boolean() ? -1.0 : 0.0);
    default: raise_error(error::TypeMismatch);
    }
}

Text plain_text(const Variant& value, const Locale& locale)
{
    switch (value.type()) {
    case VarType::Empty:
    case VarType::Null: return {};
    case VarType::Text: return value.text();
    case VarType::Bool: return value.boolean() ? u"True" : u"False";
    case VarType::Date: return general_date(value.date(), locale);
    case VarType::R4: return general_number(decimal_of(value.r4()), locale, 7);
    case VarType::Currency: return general_number(decimal_of(value.currency()), locale, 19);
    default: return general_number(decimal_of_value(value), locale);
    }
}

}  // namespace taviform::detail
