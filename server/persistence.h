// Saving and restoring a control through a host's IPropertyBag: the host's named values become the
// container's PropertyBag that the control reads, and back.
#pragma once

#include <span>

#include "platform/com/interfaces.h"
#include "platform/container/property_bag.h"

namespace taviform::server {

// A key a control reads; a font travels as an object (a nested bag on the host's side).
struct SavedKey {
    const char16_t* name;
    bool is_font = false;
};

// Reads the keys from the host's bag in their order; keys the bag lacks stay absent, so the
// control reads its defaults. A font arrives as an object with the standard font properties or as
// a nested bag. At the first other error of the bag the key is put unreadable and nothing after it
// is read: the error is returned, and the control's reading ends at that key.
com::HRESULT load_from_host(com::IPropertyBag& host, std::span<const SavedKey> keys, PropertyBag& bag);
// Writes every entry of the bag to the host's bag; a nested font bag goes as a font object, which
// the host saves through its IPersistPropertyBag.
com::HRESULT save_to_host(const PropertyBag& bag, com::IPropertyBag& host);

}  // namespace taviform::server
