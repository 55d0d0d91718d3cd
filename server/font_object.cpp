// The standard font object and reading fonts from objects.
#include "server/font_object.h"

#include "common/variant_convert.h"
#include "platform/com/bstr.h"
#include "platform/com/variant_bridge.h"

namespace taviform::server {

using namespace com;

namespace {

// Serves one font over two channels, dispatch calls and a property bag, both built on the same six
// keys. The position in this array is the key number on which font_value and set_font_value
// switch, so the three must keep one order. The bindings, Load, Save and InitNew reach the font
// through font() and set_font(), which choose between an owner's callbacks and the object's own
// m_font. The two free functions at the end go the other way and build a Font from the properties
// of an object.
constexpr const char16_t* font_keys[] = {u"Name", u"Size", u"Bold", u"Italic", u"Underline", u"Strikethrough"};

Variant font_value(const Font& font, size_t key)
{
    switch (key) {
    case 0: return Variant(font.name);
    // Currency is fixed-point with four decimals, so a size such as 8.25 travels exactly.
    case 1: return Variant(Currency::from_double(font.size));
    case 2: return Variant(font.bold);
    case 3: return Variant(font.italic);
    case 4: return Variant(font.underline);
    default: return Variant(font.strikethrough);
    }
}

// The conversion runs before the assignment, so a value that cannot be converted raises its error
// and leaves that field as it was.
void set_font_value(Font& font, size_t key, const Variant& value)
{
    switch (key) {
    case 0: font.name = CStr(value); break;
    case 1: font.size = CDbl(value); break;
    case 2: font.bold = CBool(value); break;
    case 3: font.italic = CBool(value); break;
    case 4: font.underline = CBool(value); break;
    default: font.strikethrough = CBool(value); break;
    }
}

// The six saved properties by position: Name has DISPID 0, the others follow from 2.
template<size_t Key>
constexpr DISPID font_dispid = Key == 0 ? 0 : static_cast<DISPID>(Key + 1);

// Key 0 gets DISPID 0, key 1 (Size) gets 2 and key 5 (Strikethrough) gets 6, which leaves 7 and 8
// for the extra rows of the binding table.
template<size_t Key>
constexpr MemberBinding<FontObject> font_get{font_dispid<Key>, INVOKE_PROPERTYGET,
                                             [](FontObject& f, CallArgs&) { return font_value(f.font(), Key); }};

template<size_t Key>
constexpr MemberBinding<FontObject> font_put{font_dispid<Key>, INVOKE_PROPERTYPUT, [](FontObject& f, CallArgs& a) {
                                                 // The change is made on a copy and handed over
                                                 // whole: an owner's setter takes a complete font,
                                                 // and a failed conversion leaves the current one
                                                 // untouched.
                                                 Font font = f.font();
                                                 set_font_value(font, Key, a[0]);
                                                 f.set_font(std::move(font));
                                                 return Variant();
                                             }};

Variant weight_of(const FontObject& f)
{
    return Variant(int16_t(f.font().bold ? 700 : 400));
}

Variant put_weight(FontObject& f, const Variant& weight)
{
    Font font = f.font();
    // Only the bold flag is kept, not the number: 600 sets it and 599 clears it, and a weight of
    // 900 reads back as 700 through weight_of.
    font.bold = CInt(weight) >= 600;
    f.set_font(std::move(font));
    return Variant();
}

}  // namespace

FontObject::FontObject(Font font)
    : DispatchObject(standard_ole_type_library()->type_info(stdole_Font), binding_table()), m_font(std::move(font))
{
}

FontObject::FontObject(FontOwner owner) : FontObject(Font{})
{
    // While the owner is set, m_font holds just the default font and is not consulted; detach()
    // fills it.
    m_owner = std::move(owner);
}

Font FontObject::font() const
{
    // The owner is asked at each call, so a change made directly on the control shows here at
    // once.
    return m_owner.read ? m_owner.read() : m_font;
}

void FontObject::set_font(Font font)
{
    if (m_owner.change)
        m_owner.change(font);
    else
        m_font = std::move(font);
}

void FontObject::detach()
{
    // The order matters: font() must still reach the owner here. With the owner cleared first, it
    // would return the default font from construction. Clearing it afterwards drops callbacks that
    // refer to the departing control.
    m_font = font();
    m_owner = FontOwner{};
}

std::span<const MemberBinding<FontObject>> FontObject::binding_table()
{
    // Static storage keeps the rows alive behind the returned span. DISPID 8 has a get that
    // answers 0 and no put.
    static const MemberBinding<FontObject> bindings[] = {
        font_get<0>, font_get<1>, font_get<2>, font_get<3>, font_get<4>, font_get<5>,
        font_put<0>, font_put<1>, font_put<2>, font_put<3>, font_put<4>, font_put<5>,
        {7, INVOKE_PROPERTYGET, [](FontObject& f, CallArgs&) { return weight_of(f); }},
        {7, INVOKE_PROPERTYPUT, [](FontObject& f, CallArgs& a) { return put_weight(f, a[0]); }},
        {8, INVOKE_PROPERTYGET, [](FontObject&, CallArgs&) { return Variant(int16_t{0}); }},
    };
    return bindings;
}

HRESULT FontObject::GetClassID(CLSID* clsid)
{
    if (clsid == nullptr)
        return E_POINTER;
    *clsid = CLSID_StdFont;
    return S_OK;
}

HRESULT FontObject::InitNew()
{
    return guarded([&] {
        // For a font with an owner this resets the control's own font, not just this object.
        set_font(Font{});
        return S_OK;
    });
}

HRESULT FontObject::Load(IPropertyBag* bag, IErrorLog*)
{
    if (bag == nullptr)
        return E_POINTER;
    return guarded([&] {
        // Starting from the current font means that a key the bag cannot supply keeps its present
        // value. A value that is read but cannot be converted throws instead, and then no key of
        // this load is applied.
        Font loaded = font();
        for (size_t key = 0; key < std::size(font_keys); ++key) {
            ScopedVariant value;
            if (SUCCEEDED(bag->Read(font_keys[key], value.get(), nullptr))) {
                Variant read;
                if (SUCCEEDED(variant_to_value(*value, read)))
                    set_font_value(loaded, key, read);
            }
        }
        // One call after the loop, so an owner's setter runs once for the whole font and not once
        // for each key.
        set_font(std::move(loaded));
        return S_OK;
    });
}

HRESULT FontObject::Save(IPropertyBag* bag, BOOL, BOOL)
{
    if (bag == nullptr)
        return E_POINTER;
    return guarded([&] {
        const Font saved = font();
        for (size_t key = 0; key < std::size(font_keys); ++key) {
            ScopedVariant value(font_value(saved, key));
            // The first failed write ends the save with the bag's own error; keys written before
            // it stay in the bag.
            if (const HRESULT hr = bag->Write(font_keys[key], value.get()); FAILED(hr))
                return hr;
        }
        return S_OK;
    });
}

Font font_argument(const Variant& value)
{
    // The temporary interface pointer lives until the end of this statement, which covers the
    // whole reading of the font.
    const auto font = font_of(interface_of(value.object()).get());
    if (!font)
        raise_error(error::InvalidPropertyValue);
    return *font;
}

std::optional<Font> font_of(IUnknown* object)
{
    if (object == nullptr)
        return std::nullopt;
    ComPtr<IDispatch> dispatch = ComPtr<IUnknown>(object).query<IDispatch>();
    if (!dispatch)
        return std::nullopt;
    Font font;
    for (size_t key = 0; key < std::size(font_keys); ++key) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(font_keys[key])};
        DISPID id = 0;
        ScopedVariant value;
        DISPPARAMS none{};
        Variant read;
        // The id is looked up by name for each key, because a foreign font object need not use the
        // DISPIDs of the table above.
        if (FAILED(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0x0409, &id)) ||
            FAILED(dispatch->Invoke(id, IID_NULL, 0x0409, DISPATCH_PROPERTYGET, &none, value.get(), nullptr, nullptr)) ||
            FAILED(variant_to_value(*value, read)))
            return std::nullopt;
        // A conversion error becomes nullopt, so font_argument reports it as the same invalid
        // property value as a missing property.
        try {
            set_font_value(font, key, read);
        } catch (const AutomationError&) {
            return std::nullopt;
        }
    }
    return font;
}

}  // namespace taviform::server
