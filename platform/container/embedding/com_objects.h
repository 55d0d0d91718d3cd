// Small Automation objects a container hands to controls: an object of named properties (the font,
// the extender) and a property bag over the platform's PropertyBag.
#pragma once

#include <functional>
#include <vector>

#include "common/variant.h"
#include "platform/com/com_object.h"
#include "platform/container/property_bag.h"
#include "platform/ui/types.h"

namespace taviform::com {

// The parts of IDispatch that the host's objects share: they have no type information, and they
// resolve one name at a time through `lookup` (DISPID_UNKNOWN when the name is unknown).
HRESULT no_type_info_count(UINT* count);
HRESULT no_type_info(ITypeInfo** info);
HRESULT ids_of_names(LPOLESTR* names, UINT count, DISPID* ids, const std::function<DISPID(TextView)>& lookup);

// An IDispatch with a fixed list of named properties; DISPIDs count from 1 in list order. A put
// stores the value converted to the type the property holds; read-only properties refuse puts.
class PropertyObject final : public ComObject<IDispatch> {
public:
    struct Property {
        Text name;
        Variant value;
        bool is_read_only = false;
    };
    explicit PropertyObject(std::vector<Property> properties) : m_properties(std::move(properties)) {}

    // The current value of a property (nullptr when there is none of that name).
    const Variant* find(TextView name) const;
    void set(TextView name, Variant value);

    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* arg_error) override;

private:
    std::vector<Property> m_properties;
};

// A font object with the standard font properties Name, Size, Bold, Italic, Underline and
// Strikethrough.
ComPtr<PropertyObject> make_font_object(const Font& font);
// The font an object describes through those properties; nullopt when it lacks one of them.
std::optional<Font> font_of_object(IUnknown* object);

// IPropertyBag over a PropertyBag that the caller keeps alive. An object written into it is saved
// through its IPersistPropertyBag into a nested bag; reading a nested bag gives an IPropertyBag
// object over a copy of it. Reading an absent name fails with E_INVALIDARG.
class PropertyBagObject final : public ComObject<IPropertyBag> {
public:
    explicit PropertyBagObject(PropertyBag& bag) : m_bag(bag) {}

    HRESULT Read(LPCOLESTR name, VARIANT* value, IErrorLog* log) override;
    HRESULT Write(LPCOLESTR name, VARIANT* value) override;

private:
    PropertyBag& m_bag;
};

// The same over a bag it owns (the nested bags handed out by Read).
class OwnedPropertyBagObject;
ComPtr<IPropertyBag> make_owned_bag_object(PropertyBag bag);

}  // namespace taviform::com
