// The values of saved keys' defaults.
#include "platform/container/member_table.h"

#include "common/clock.h"

namespace taviform {

// Builds the Variant from the field that the kind selects; Today reads the date at each call, so a
// constant table still gives the current day.
Variant SavedDefault::value() const
{
    switch (m_kind) {
    case Kind::I2: return Variant(static_cast<int16_t>(m_number));
    case Kind::I4: return Variant(m_number);
    case Kind::Bool: return Variant(m_number != 0);
    case Kind::String: return Variant(m_text);
    case Kind::Date: return Variant(Date{m_date});
    case Kind::Today: return Variant(Today());
    }
    return Variant();
}

}  // namespace taviform
