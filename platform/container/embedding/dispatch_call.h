// Late-bound calls through IDispatch by member name, with failures turned into Automation errors.
#pragma once

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/variant.h"
#include "platform/com/com_object.h"

namespace taviform::com {

// How arguments travel: as values, or each as a reference to a Variant that the member may change.
enum class ArgPassing { ByValue, ByReference };

// The DISPID of a member name (GetIDsOfNames); nullopt when the object has no such member.
std::optional<DISPID> member_id(IDispatch* object, std::string_view name);

// Calls a member: a get or method (DISPATCH_PROPERTYGET | DISPATCH_METHOD), a method alone, or a
// put or putref with `args` ending in the value. With ByReference the arguments are given back as
// the member left them. A failure raises an AutomationError with the error's number and
// description: the member's own error from EXCEPINFO, else the number Automation gives the result.
Variant invoke_member(IDispatch* object, DISPID id, WORD flags, std::vector<Variant>& args, ArgPassing passing);

// The Automation error number of a failed result: the number inside a control error (0x800A....),
// the number Automation gives the standard dispatch results (438 for an unknown member, 13 for a
// type mismatch, ...), else the result itself.
int32_t error_number_of(HRESULT hr);

// The names of one type's members by DISPID, each asked of its type information once: events and
// notifications name their member on every key. A member the type does not name goes by its
// number ("12").
class MemberNames {
public:
    explicit MemberNames(ComPtr<ITypeInfo> info) : m_info(std::move(info)) {}
    const Text& of(DISPID id);

private:
    ComPtr<ITypeInfo> m_info;
    std::unordered_map<DISPID, Text> m_names;
};

}  // namespace taviform::com
