// The calls of a control object's members, bound from the control's member table.
#pragma once

#include <span>

#include "platform/com/table_dispatch.h"
#include "platform/container/member_table.h"
#include "server/font_object.h"

namespace taviform::server {

// Each row's accessors as the Invoke kinds of its member; a Font's get gives the control's own font
// object, and its putref sets the control's font to the font that the given object describes.
// `Self` reaches its control through control() and its font object through own_font(row).
template<typename Self, typename Control, typename Id>
com::MemberCalls<Self> member_calls(std::span<const MemberRow<Control, Id>> rows)
{
    com::MemberCalls<Self> calls;
    for (const MemberRow<Control, Id>& row : rows) {
        const MemberRow<Control, Id>* r = &row;
        if (!row.is_interface_member())
            continue;
        if (row.type == MemberType::Font) {
            calls.add(row.dispid, com::INVOKE_PROPERTYGET,
                      [r](Self& self, com::CallArgs&) { return self.own_font(*r); });
            calls.add(row.dispid, com::INVOKE_PROPERTYPUTREF, [r](Self& self, com::CallArgs& args) {
                set_font_property(*r, self.control(), font_argument(args[0]));
                return Variant();
            });
            continue;
        }
        const auto get = [r](Self& self, com::CallArgs& args) { return r->get(self.control(), args.values); };
        calls.add(row.dispid, row.access == MemberAccess::Method ? com::INVOKE_FUNC : com::INVOKE_PROPERTYGET, get);
        if (row.is_settable()) {
            calls.add(row.dispid, com::INVOKE_PROPERTYPUT, [r](Self& self, com::CallArgs& args) {
                set_property(*r, self.control(), args.values);
                return Variant();
            });
        }
    }
    return calls;
}

}  // namespace taviform::server
