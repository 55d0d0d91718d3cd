// The calendar's bindings from its dispatch interface to the control, and its events.
#include "server/tcalxt_object.h"

#include "server/guids.h"

namespace taviform::server {

using namespace com;

namespace {

// The keys the calendar saves, in its order.
constexpr SavedKey tcalxt_keys[] = {
    {u"AutoRedraw"}, {u"BackColor"}, {u"BackStyle"}, {u"BorderStyle"}, {u"Caption"},
    {u"DrawMode"},   {u"DrawStyle"}, {u"DrawWidth"}, {u"Enabled"},     {u"List0"},
    {u"ListIndex"},  {u"VisibleDate"}, {u"NavBar"},  {u"SelDate"},     {u"Appointment"},
};

using Binding = MemberBinding<TCalXTObject>;
using O = TCalXTObject;

}  // namespace

TCalXTObject::TCalXTObject()
    : ControlObject({CLSID_TCalXT, type_index::_TCalXT, type_index::__TCalXT, tcalxt_keys, {}}, binding_table())
{
    control().advise(this);
}

TCalXTObject::~TCalXTObject()
{
    control().unadvise(this);
}

std::span<const Binding> TCalXTObject::binding_table()
{
    static const Binding bindings[] = {
        {0x68030006, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_BorderStyle()); }},
        {0x68030006, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_BorderStyle(a[0].i2()); return Variant(); }},
        {0x68030005, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_Caption()); }},
        {0x68030005, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_Caption(a[0].text()); return Variant(); }},
        {0x68030004, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_Enabled()); }},
        {0x68030004, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_Enabled(a[0].boolean()); return Variant(); }},
        {0x68030003, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_VisibleDate()); }},
        {0x68030003, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_VisibleDate(a[0].date()); return Variant(); }},
        {0x60030013, INVOKE_FUNC, [](O& o, CallArgs&) { return o.control().reset(); }},
        {0x68030002, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_NavBar()); }},
        {0x68030002, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_NavBar(a[0].i2()); return Variant(); }},
        {0x68030001, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_SelDate()); }},
        {0x68030001, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_SelDate(a[0].date()); return Variant(); }},
        {0x68030000, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_Appointment()); }},
        {0x68030000, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_Appointment(a[0].text()); return Variant(); }},
    };
    return bindings;
}

void TCalXTObject::Click()
{
    std::vector<Variant> none;
    fire(1, none);
}

void TCalXTObject::DblClick()
{
    std::vector<Variant> none;
    fire(2, none);
}

void TCalXTObject::Change()
{
    std::vector<Variant> none;
    fire(3, none);
}

}  // namespace taviform::server
