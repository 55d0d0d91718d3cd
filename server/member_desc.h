// The type descriptions of a control's members and events, derived from its member table.
#pragma once

#include <span>
#include <vector>

#include "platform/com/type_library.h"
#include "platform/container/member_table.h"

namespace taviform::server {

// Turns a control's member table into type library descriptions, in table order, with one helper
// for each translated part of a row.
com::ValueType value_type_of(MemberType type);
std::vector<com::ParamDesc> describe_params(std::span<const MemberParam> params);
com::Access access_of(MemberAccess access);
com::WORD function_flags_of(uint16_t flags);

template<typename Control, typename Id>
std::vector<com::MemberDesc> describe_members(std::span<const MemberRow<Control, Id>> rows)
{
    std::vector<com::MemberDesc> members;
    for (const MemberRow<Control, Id>& row : rows) {
        // member_calls skips rows by the same test, so the members described here are the ones
        // that get calls bound. Changing the test in one place alone would describe members that
        // cannot be invoked, or the reverse.
        if (!row.is_interface_member())
            continue;
        members.push_back(com::MemberDesc{row.name, access_of(row.access), value_type_of(row.type),
                                          describe_params(row.params), row.dispid, function_flags_of(row.flags),
                                          row.help});
    }
    return members;
}

std::vector<com::MemberDesc> describe_events(std::span<const EventRow> rows);

}  // namespace taviform::server
