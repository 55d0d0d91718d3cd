// Saving, restoring and initialising a control over its member rows: what a row saves, under
// which key and with which default, and how it is read back, is the row's.
#pragma once

#include <span>

#include "platform/container/member_table.h"
#include "platform/container/property_bag.h"

namespace taviform {

// Writes every saved row in its place; the bag drops an entry equal to its default.
template<typename Control, typename Id>
void write_saved_members(PropertyBag& bag, std::span<const MemberRow<Control, Id>> rows, Control& control)
{
    for (const MemberRow<Control, Id>& row : rows) {
        if (row.restore == Restore::NotSaved)
            continue;
        if (row.type == MemberType::Font)
            bag.write_font(row.name, row.get_font(control), control.ambient_font());
        else
            bag.write(row.name, row.get(control, {}), row.fallback.value());
    }
}

// Reads the saved rows in their places; a restore that fails stops the reading at its key.
template<typename Control, typename Id>
void read_saved_members(const PropertyBag& bag, std::span<const MemberRow<Control, Id>> rows, Control& control)
{
    for (const MemberRow<Control, Id>& row : rows) {
        switch (row.restore) {
        case Restore::NotSaved:
        case Restore::WrittenOnly: break;
        case Restore::ThroughSetter:
            set_font_property(row, control, bag.read_font(row.name, control.ambient_font()));
            break;
        case Restore::IntoMember: row.restore_member(control, bag.read(row.name, row.fallback.value())); break;
        case Restore::ThroughStore: {
            Variant value = saved_value(row.type, bag.read(row.name, row.fallback.value()));
            row.store(control, std::span(&value, 1));
            break;
        }
        }
    }
}

// A new control's values: each row kept in a member takes its default, with no notification.
template<typename Control, typename Id>
void initialise_members(std::span<const MemberRow<Control, Id>> rows, Control& control)
{
    for (const MemberRow<Control, Id>& row : rows) {
        if (row.restore == Restore::IntoMember)
            row.restore_member(control, row.fallback.value());
    }
}

}  // namespace taviform
