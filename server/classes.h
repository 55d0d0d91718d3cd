// The four classes the module serves, with what registration writes for each.
#pragma once

#include <span>

#include "platform/com/com_object.h"

namespace taviform::server {

struct ServedClass {
    com::CLSID clsid;
    const char* name;          // the class name; the ProgID is "Taviform." and the name
    bool is_control;           // registered with the control marking and a toolbox picture
    uint32_t toolbox_picture;  // bitmap resource id, for controls
    // Makes a new instance; a failure is its HRESULT.
    com::HRESULT (*create)(com::ComPtr<com::IUnknown>& object);
};

std::span<const ServedClass> served_classes();
const ServedClass* find_served_class(const com::CLSID& clsid);

}  // namespace taviform::server
