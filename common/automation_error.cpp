// AutomationError: the standard descriptions of the error numbers the library raises or meets.
#include "common/automation_error.h"

namespace taviform {

// Maps an error number to its fixed English text through one switch, and gives an empty Text for a
// number without a case. AutomationError::shown_description calls it when the raiser left the
// description empty, so after raise_error(13), which passes only the number, a host shows "Type
// mismatch".
Text standard_description(int32_t number)
{
    switch (number) {
    case error::InvalidProcedureCall: return u"Invalid procedure call or argument";
    case error::Overflow: return u"Overflow";
    case error::SubscriptOutOfRange: return u"Subscript out of range";
    case error::DivisionByZero: return u"Division by zero";
    case error::TypeMismatch: return u"Type mismatch";
    case error::OutOfStackSpace: return u"Out of stack space";
    case error::InvalidPatternString: return u"Invalid pattern string";
    case error::InvalidUseOfNull: return u"Invalid use of Null";
    case error::InvalidPropertyValue: return u"Invalid property value";
    case error::InvalidPropertyArrayIndex: return u"Invalid property array index";
    case error::NotInDesignMode: return u"Let/Set not supported at design time";
    case error::SetNotSupportedReadOnly: return u"Set not supported (read-only property)";
    case error::ObjectRequired: return u"Object required";
    case error::MemberNotSupported: return u"Object doesn't support this property or method";
    case error::ArgumentNotOptional: return u"Argument not optional";
    case error::WrongArgumentCount: return u"Wrong number of arguments or invalid property assignment";
    // The switch runs over a plain int32_t, so compilers don't point out a constant added to
    // namespace error without a case here; it ends up in this empty result.
    default: return {};
    }
}

}  // namespace taviform
