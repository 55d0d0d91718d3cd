// Reading ambient properties and the extender through the host's site.
#include "server/site_adapter.h"

#include "common/variant_convert.h"
#include "platform/com/variant_bridge.h"
#include "server/font_object.h"

namespace taviform::server {

using namespace com;

namespace {

// A property get on an object; nullopt when it does not answer.
std::optional<Variant> get_property(IDispatch& object, DISPID id)
{
    ScopedVariant value;
    DISPPARAMS none{};
    // The DISPPARAMS are empty because a plain property get takes no arguments.
    if (FAILED(object.Invoke(id, IID_NULL, 0x0409, DISPATCH_PROPERTYGET, &none, value.get(), nullptr, nullptr)))
        return std::nullopt;
    Variant read;
    if (FAILED(variant_to_value(*value, read)))
        return std::nullopt;
    return read;
}

std::optional<Variant> ambient(const ComPtr<IOleClientSite>& site, DISPID id)
{
    // Ambient properties are ordinary property gets on the site's own IDispatch, so a site without
    // that interface has none to give.
    auto dispatch = site.query<IDispatch>();
    if (!dispatch)
        return std::nullopt;
    return get_property(*dispatch.get(), id);
}

}  // namespace

bool SiteAdapter::ambient_user_mode() const
{
    const auto mode = ambient(m_site, DISPID_AMBIENT_USERMODE);
    // A host that gives no answer, or one that CBool cannot convert, counts as being in user mode;
    // only a value that converts to False gives false.
    if (!mode)
        return true;
    try {
        return CBool(*mode);
    } catch (const AutomationError&) {
        return true;
    }
}

Font SiteAdapter::ambient_font() const
{
    const auto font = ambient(m_site, DISPID_AMBIENT_FONT);
    if (!font || font->type() != VarType::Object)
        return Font{};
    // font_of needs all six properties, so an ambient font that lacks Underline gives the whole
    // default font and not a partly filled one.
    return font_of(interface_of(font->object()).get()).value_or(Font{});
}

std::optional<Text> SiteAdapter::extender_data_field() const
{
    // DataField is asked of the extender, the host's own object around the control, which is
    // reached through IOleControlSite.
    auto control_site = m_site.query<IOleControlSite>();
    ComPtr<IDispatch> extender;
    // The order matters: GetExtendedControl is called only on a site that exists, and the pointer
    // is tested as well because a success code alone does not prove that an object came back.
    if (!control_site || FAILED(control_site->GetExtendedControl(extender.put())) || !extender)
        return std::nullopt;
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"DataField")};
    DISPID id = 0;
    if (FAILED(extender->GetIDsOfNames(IID_NULL, names, 1, 0x0409, &id)))
        return std::nullopt;
    const auto field = get_property(*extender.get(), id);
    if (!field)
        return std::nullopt;
    // nullopt means that no text could be read; an empty text is an answer and is passed on.
    try {
        return CStr(*field);
    } catch (const AutomationError&) {
        return std::nullopt;
    }
}

void SiteAdapter::property_changed(TextView, int32_t dispid)
{
    // Only the DISPID is passed on and the name is ignored; with no callback set the change is
    // dropped.
    if (m_notify)
        m_notify(dispid);
}

}  // namespace taviform::server
