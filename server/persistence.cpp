// The bridge between a host's IPropertyBag and the container's PropertyBag.
#include "server/persistence.h"

#include "platform/com/variant_bridge.h"
#include "server/font_object.h"

namespace taviform::server {

using namespace com;

namespace {

// A font object, or a nested bag read through a font object's Load.
std::optional<Font> read_font(const VARIANT& value)
{
    // Both accepted types can be read through punkVal below, because the VARIANT's pointers share
    // storage and IDispatch derives from IUnknown.
    if (value.vt != VT_DISPATCH && value.vt != VT_UNKNOWN)
        return std::nullopt;
    // The object's own font properties come first; it is read as a bag only when one of the six
    // cannot be had.
    if (auto font = font_of(value.punkVal))
        return font;
    auto nested = ComPtr<IUnknown>(value.punkVal).query<IPropertyBag>();
    if (!nested)
        return std::nullopt;
    // The reader starts from a default font and Load skips keys it cannot read, so a nested bag
    // holding only Name gives that name with default values for the rest.
    auto reader = make_com<FontObject>(Font{});
    if (FAILED(reader->Load(nested.get(), nullptr)))
        return std::nullopt;
    return reader->font();
}

}  // namespace

HRESULT load_from_host(IPropertyBag& host, std::span<const SavedKey> keys, PropertyBag& bag)
{
    return guarded([&] {
        for (const SavedKey& key : keys) {
            ScopedVariant value;
            const HRESULT hr = host.Read(key.name, value.get(), nullptr);
            if (hr == E_INVALIDARG)
                continue;  // the bag has no such key
            if (FAILED(hr)) {
                bag.put_unreadable(key.name);
                return hr;
            }
            // A font that cannot be read leaves its key absent and the loop goes on, whereas a
            // plain value that cannot be converted ends the load with an error.
            if (key.is_font) {
                if (const auto font = read_font(*value))
                    bag.put_bag(key.name, font_to_bag(*font));
                continue;
            }
            Variant read;
            if (const HRESULT converted = variant_to_value(*value, read); FAILED(converted)) {
                bag.put_unreadable(key.name);
                return converted;
            }
            bag.put(key.name, std::move(read));
        }
        return S_OK;
    });
}

HRESULT save_to_host(const PropertyBag& bag, IPropertyBag& host)
{
    return guarded([&] {
        for (const PropertyBag::Entry& entry : bag.entries()) {
            ScopedVariant value;
            if (entry.bag) {
                value->vt = VT_DISPATCH;
                // detach gives up the new object's reference without releasing it, so the VARIANT
                // now owns it.
                value->pdispVal = make_com<FontObject>(font_from_bag(*entry.bag)).detach();
            } else if (const HRESULT hr = value_to_variant(entry.value, *value.get()); FAILED(hr)) {
                return hr;
            }
            // The first failed Write ends the save; entries already given to the host are not
            // taken back.
            if (const HRESULT hr = host.Write(entry.key.c_str(), value.get()); FAILED(hr))
                return hr;
        }
        return S_OK;
    });
}

}  // namespace taviform::server
