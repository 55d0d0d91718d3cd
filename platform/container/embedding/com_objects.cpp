// The host's small Automation objects: named properties, fonts and property bags.
#include "platform/container/embedding/com_objects.h"

#include "common/variant_convert.h"
#include "platform/com/bstr.h"
#include "platform/com/variant_bridge.h"

namespace taviform::com {
namespace {

// A property that starts Empty takes its first value as it comes, and that value's type then binds
// later puts. The conversion can throw, which Invoke turns into an HRESULT.
Variant converted_like(const Variant& value, const Variant& like)
{
    if (like.is_empty() || value.type() == like.type())
        return value;
    return convert_to(value, like.type());
}

}  // namespace

// The pointer leads into the property list, which never grows or shrinks after construction, so a
// later set or put changes the value it shows.
const Variant* PropertyObject::find(TextView name) const
{
    for (const Property& property : m_properties)
        if (name_equals(property.name, name))
            return &property.value;
    return nullptr;
}

// The host's own way in: it skips both the read-only check and the conversion that Invoke applies,
// so it can also change the type that later puts are converted to. An unknown name changes
// nothing.
void PropertyObject::set(TextView name, Variant value)
{
    for (Property& property : m_properties)
        if (name_equals(property.name, name))
            property.value = std::move(value);
}

HRESULT no_type_info_count(UINT* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT no_type_info(ITypeInfo** info)
{
    if (info != nullptr)
        *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT ids_of_names(LPOLESTR* names, UINT count, DISPID* ids, const std::function<DISPID(TextView)>& lookup)
{
    if (names == nullptr || ids == nullptr || count == 0)
        return E_POINTER;
    // Every identifier gets a defined value before the lookup, because callers may read the array
    // even after a failure.
    for (UINT i = 0; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    ids[0] = lookup(TextView(names[0]));
    // Names after the first would be argument names, which these objects do not have. On a font
    // object, {"Size", "x"} gives the identifiers {2, DISPID_UNKNOWN} and DISP_E_UNKNOWNNAME,
    // although "Size" itself was found.
    return ids[0] == DISPID_UNKNOWN || count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
}

HRESULT PropertyObject::GetTypeInfoCount(UINT* count) { return no_type_info_count(count); }

HRESULT PropertyObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) { return no_type_info(info); }

HRESULT PropertyObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    return ids_of_names(names, count, ids, [this](TextView name) {
        // Counting from 1 keeps 0 free, since Automation reserves DISPID 0 for an object's default
        // member, and there is none here.
        for (size_t i = 0; i < m_properties.size(); ++i)
            if (name_equals(m_properties[i].name, name))
                return static_cast<DISPID>(i + 1);
        return DISPID_UNKNOWN;
    });
}

HRESULT PropertyObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                               EXCEPINFO*, UINT* arg_error)
{
    return guarded([&]() -> HRESULT {
        // A font object accepts 1 to 6. DISPID_UNKNOWN is negative and fails here, before the
        // identifier is used as an index.
        if (id < 1 || static_cast<size_t>(id) > m_properties.size())
            return DISP_E_MEMBERNOTFOUND;
        Property& property = m_properties[static_cast<size_t>(id - 1)];
        // Put is tested first, so flags that combine it with a get count as a put. A putref alone
        // falls through to the check for get or method and is refused.
        if ((flags & DISPATCH_PROPERTYPUT) != 0) {
            if (property.is_read_only)
                return DISP_E_MEMBERNOTFOUND;
            if (params == nullptr || params->cArgs != 1)
                return DISP_E_BADPARAMCOUNT;
            Variant value;
            if (const HRESULT hr = variant_to_value(params->rgvarg[0], value); FAILED(hr))
                return hr;
            try {
                // The conversion finishes before the assignment, so a value that cannot be
                // converted leaves the property as it was.
                property.value = converted_like(value, property.value);
            } catch (const AutomationError& e) {
                // A put has one argument, so the one at fault is number 0.
                if (arg_error != nullptr)
                    *arg_error = 0;
                return conversion_failure(e.number());
            }
            return S_OK;
        }
        if ((flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)) == 0)
            return DISP_E_MEMBERNOTFOUND;
        if (params != nullptr && params->cArgs != 0)
            return DISP_E_BADPARAMCOUNT;
        // A caller that wants no result may pass null; the get still succeeds.
        if (result == nullptr)
            return S_OK;
        // value_to_variant does not clear old content, so whatever the caller left in the result
        // is overwritten, not freed.
        VariantInit(result);
        return value_to_variant(property.value, *result);
    });
}

ComPtr<PropertyObject> make_font_object(const Font& font)
{
    // The order fixes the DISPIDs (Name is 1, Strikethrough is 6), and each initial value fixes
    // the type that puts are converted to.
    return make_com<PropertyObject>(std::vector<PropertyObject::Property>{
        {u"Name", Variant(font.name)},
        {u"Size", Variant(font.size)},
        {u"Bold", Variant(font.bold)},
        {u"Italic", Variant(font.italic)},
        {u"Underline", Variant(font.underline)},
        {u"Strikethrough", Variant(font.strikethrough)},
    });
}

namespace {

// An unknown name, a failed get and a value that Variant cannot hold all give nullopt; the caller
// does not learn which it was.
std::optional<Variant> get_property(IDispatch* object, const char16_t* name)
{
    DISPID id = DISPID_UNKNOWN;
    auto* name_pointer = const_cast<LPOLESTR>(name);
    if (FAILED(object->GetIDsOfNames(IID_NULL, &name_pointer, 1, 0x0409, &id)))
        return std::nullopt;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // Clears what the member returned on every way out, including the early returns.
    ScopedVariant result;
    if (FAILED(object->Invoke(id, IID_NULL, 0x0409, DISPATCH_PROPERTYGET, &none, result.get(), nullptr,
                              nullptr)))
        return std::nullopt;
    Variant value;
    if (FAILED(variant_to_value(*result, value)))
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<Font> font_of_object(IUnknown* object)
{
    ComPtr<IDispatch> dispatch = ComPtr<IUnknown>(object).query<IDispatch>();
    if (!dispatch)
        return std::nullopt;
    // The properties are asked by name, so a font object with other DISPIDs than make_font_object
    // gives works too.
    const auto name = get_property(dispatch.get(), u"Name");
    const auto size = get_property(dispatch.get(), u"Size");
    const auto bold = get_property(dispatch.get(), u"Bold");
    const auto italic = get_property(dispatch.get(), u"Italic");
    const auto underline = get_property(dispatch.get(), u"Underline");
    const auto strikethrough = get_property(dispatch.get(), u"Strikethrough");
    if (!name || !size || !bold || !italic || !underline || !strikethrough)
        return std::nullopt;
    // The values need not have the exact types: a Size held as text "12" reads as 12.0. One that
    // cannot be converted makes the whole font nullopt.
    try {
        Font font;
        font.name = CStr(*name);
        font.size = CDbl(*size);
        font.bold = CBool(*bold);
        font.italic = CBool(*italic);
        font.underline = CBool(*underline);
        font.strikethrough = CBool(*strikethrough);
        return font;
    } catch (const AutomationError&) {
        return std::nullopt;
    }
}

class OwnedPropertyBagObject final : public ComObject<IPropertyBag> {
public:
    explicit OwnedPropertyBagObject(PropertyBag bag) : m_bag(std::move(bag)), m_view(m_bag) {}
    HRESULT Read(LPCOLESTR name, VARIANT* value, IErrorLog* log) override { return m_view.Read(name, value, log); }
    HRESULT Write(LPCOLESTR name, VARIANT* value) override { return m_view.Write(name, value); }

private:
    // Must stay declared before m_view, which is bound to it on construction and must not outlive
    // it.
    PropertyBag m_bag;
    PropertyBagObject m_view;
};

ComPtr<IPropertyBag> make_owned_bag_object(PropertyBag bag)
{
    return ComPtr<IPropertyBag>(make_com<OwnedPropertyBagObject>(std::move(bag)).get());
}

HRESULT PropertyBagObject::Read(LPCOLESTR name, VARIANT* value, IErrorLog*)
{
    if (name == nullptr || value == nullptr)
        return E_POINTER;
    return guarded([&]() -> HRESULT {
        const PropertyBag::Entry* entry = m_bag.find(Text(name));
        if (entry == nullptr)
            return E_INVALIDARG;
        // On entry the caller's vt names the type it wants, so it is read before VariantInit
        // resets it to VT_EMPTY. The old content is not freed.
        const VARTYPE wanted = value->vt;
        VariantInit(value);
        if (entry->bag) {
            value->vt = VT_UNKNOWN;
            // detach passes the reference to the caller, who must release it. The wanted type
            // plays no part for a nested bag.
            value->punkVal = make_owned_bag_object(*entry->bag).detach();
            return S_OK;
        }
        if (const HRESULT hr = value_to_variant(entry->value, *value); FAILED(hr))
            return hr;
        // VT_EMPTY and VT_VARIANT express no preference. Any other type is converted in place, so
        // a stored Double asked for as VT_BSTR comes back as text.
        if (wanted == VT_EMPTY || wanted == VT_VARIANT || wanted == value->vt)
            return S_OK;
        return VariantChangeType(value, value, 0, wanted);
    });
}

HRESULT PropertyBagObject::Write(LPCOLESTR name, VARIANT* value)
{
    if (name == nullptr || value == nullptr)
        return E_POINTER;
    return guarded([&]() -> HRESULT {
        if (value->vt == VT_UNKNOWN || value->vt == VT_DISPATCH) {
            // Reading punkVal is right for VT_DISPATCH too: the union members share storage and
            // IDispatch derives from IUnknown.
            ComPtr<IPersistPropertyBag> persist = ComPtr<IUnknown>(value->punkVal).query<IPersistPropertyBag>();
            if (!persist)
                return DISP_E_TYPEMISMATCH;
            // Declared before the object that refers to it, so that it is destroyed after it.
            PropertyBag nested;
            auto nested_object = make_com<PropertyBagObject>(nested);
            if (const HRESULT hr = persist->Save(nested_object.get(), 1, 1); FAILED(hr))
                return hr;
            // Reached only once the object has saved itself, so a failed Save leaves no
            // half-filled entry in the outer bag.
            m_bag.put_bag(Text(name), std::move(nested));
            return S_OK;
        }
        Variant stored;
        if (const HRESULT hr = variant_to_value(*value, stored); FAILED(hr))
            return hr;
        m_bag.put(Text(name), std::move(stored));
        return S_OK;
    });
}

}  // namespace taviform::com
