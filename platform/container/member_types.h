// The types of a control's members and parameters, which its member rows and event rows share.
#pragma once

#include <cstdint>

namespace taviform {

// The type of a property, a method's result or a parameter. A Colour is the 32-bit colour
// number; a Font is the control's font, which only the font accessors of a row carry.
// Member names are enumerators in a namespace of their own, where a member called Text does not
// shadow the type Text.
namespace member_names {
enum class MemberType : uint8_t { Void, I2, I4, R4, R8, Currency, Date, Text, Bool, Variant, Colour, Font };
}
using member_names::MemberType;

struct MemberParam {
    const char16_t* name;
    MemberType type;
    bool is_by_reference = true;
    bool is_optional = false;  // may be missing: passed as Variant::missing()
};

}  // namespace taviform
