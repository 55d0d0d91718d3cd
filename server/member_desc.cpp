// The table types, accesses and flags of a control's members as the type library states them.
#include "server/member_desc.h"

namespace taviform::server {

using namespace com;

// Translates the member table's own types, accesses, flags and event rows into the terms of the
// type library. The functions keep no state: describe_events builds on describe_params, which maps
// each parameter through value_type_of. The access and flag translations serve describe_members in
// the header, which combines them with the same two helpers.
ValueType value_type_of(MemberType type)
{
    switch (type) {
    case MemberType::Void: return ValueType::Void;
    case MemberType::I2: return ValueType::I2;
    case MemberType::I4: return ValueType::I4;
    case MemberType::R4: return ValueType::R4;
    case MemberType::R8: return ValueType::R8;
    case MemberType::Currency: return ValueType::Currency;
    case MemberType::Date: return ValueType::Date;
    case MemberType::Text: return ValueType::Text;
    case MemberType::Bool: return ValueType::Bool;
    case MemberType::Variant: return ValueType::Variant;
    case MemberType::Colour: return ValueType::OleColor;
    case MemberType::Font: return ValueType::Font;
    }
    // The switch has no default, so a value outside the listed types ends here and is described as
    // Variant.
    return ValueType::Variant;
}

std::vector<ParamDesc> describe_params(std::span<const MemberParam> params)
{
    std::vector<ParamDesc> described;
    for (const MemberParam& param : params)
        described.push_back(ParamDesc{param.name, value_type_of(param.type), param.is_by_reference, param.is_optional});
    return described;
}

Access access_of(MemberAccess access)
{
    switch (access) {
    case MemberAccess::Method: return Access::Method;
    case MemberAccess::Get: return Access::Get;
    case MemberAccess::GetPut: return Access::GetPut;
    case MemberAccess::GetPutRef: return Access::GetPutRef;
    // Saved shares the Method fallback below; describe_members tests is_interface_member() before
    // it asks for an access.
    case MemberAccess::Saved: break;
    }
    return Access::Method;
}

WORD function_flags_of(uint16_t flags)
{
    // Each bit is tested on its own, so Bindable together with DefaultBind yields both function
    // flags. Other bits in the table's flags are dropped.
    WORD result = 0;
    if ((flags & member_flag::Bindable) != 0)
        result |= FUNCFLAG_FBINDABLE;
    if ((flags & member_flag::DefaultBind) != 0)
        result |= FUNCFLAG_FDEFAULTBIND;
    if ((flags & member_flag::NonBrowsable) != 0)
        result |= FUNCFLAG_FNONBROWSABLE;
    return result;
}

std::vector<MemberDesc> describe_events(std::span<const EventRow> rows)
{
    std::vector<MemberDesc> events;
    // An event is described as a method that returns nothing and has no function flags; its
    // by-reference parameters keep that mark through describe_params.
    for (const EventRow& row : rows)
        events.push_back(MemberDesc{row.name, Access::Method, ValueType::Void, describe_params(row.params), row.dispid,
                                    0, row.help});
    return events;
}

}  // namespace taviform::server
