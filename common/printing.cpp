// How Variants, Dates and DateParts read in messages, such as those of a failing test.
#include <charconv>
#include <cstdio>
#include <ostream>

#include "common/automation_error.h"
#include "common/date.h"
#include "common/variant.h"

namespace taviform {
namespace {

// The shortest digits that read back as the same double.
template<typename Number>
void print_number(std::ostream& out, Number value)
{
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.write(digits, end - digits);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const DateParts& parts)
{
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", parts.year, parts.month, parts.day,
                  parts.hour, parts.minute, parts.second);
    return out << text;
}

std::ostream& operator<<(std::ostream& out, Date date)
{
    out << "Date{";
    print_number(out, date.serial);
    out << "}";
    DateParts parts;
    try {
        parts = date_parts(date);
    } catch (const AutomationError&) {
        return out;  // a serial that names no day shows as the number alone
    }
    return out << " (" << parts << ")";
}

std::ostream& operator<<(std::ostream& out, const Variant& value)
{
    out << to_utf8(Text(value.type_name()));
    switch (value.type()) {
    case VarType::Empty:
    case VarType::Null:
    case VarType::Object: return out;
    case VarType::I2: return out << ' ' << value.i2();
    case VarType::I4: return out << ' ' << value.i4();
    case VarType::R4: print_number(out << ' ', value.r4()); return out;
    case VarType::R8: print_number(out << ' ', value.r8()); return out;
    case VarType::Currency: return out << ' ' << to_utf8(value.currency().to_plain_text());
    case VarType::Date: return out << ' ' << value.date();
    case VarType::Text: return out << " \"" << to_utf8(value.text()) << '"';
    case VarType::Bool: return out << (value.boolean() ? " True" : " False");
    case VarType::Error: return out << ' ' << value.error_scode();
    }
    return out;
}

}  // namespace taviform
