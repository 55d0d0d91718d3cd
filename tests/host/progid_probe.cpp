// A host in a process of its own: resolves a ProgID through the registry, creates the class and
// reads one of its properties. Prints the class identifier and the property; the exit status is
// 0 when all worked, 1 when the ProgID does not resolve, 2 when the object or the read fails.
#include <cstdio>

#include "common/text.h"
#include "platform/com/activation.h"
#include "platform/com/com_object.h"
#include "platform/com/guid.h"
#include "platform/com/variant_bridge.h"

using namespace taviform;
using namespace taviform::com;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: progid_probe PROGID PROPERTY\n");
        return 64;
    }
    const Text progid = to_text(argv[1]);
    CLSID clsid{};
    if (FAILED(CLSIDFromProgID(progid.c_str(), &clsid))) {
        std::printf("unresolved\n");
        return 1;
    }
    std::printf("%s\n", guid_to_string(clsid).c_str());
    ComPtr<IDispatch> object;
    if (const HRESULT created = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IDispatch::iid,
                                                 object.put_void());
        FAILED(created)) {
        std::printf("not created: 0x%08X\n", static_cast<unsigned>(created));
        return 2;
    }
    Text property = to_text(argv[2]);
    LPOLESTR names[] = {property.data()};
    DISPID id = DISPID_UNKNOWN;
    DISPPARAMS none{};
    ScopedVariant value;
    if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, 0x0409, &id)) ||
        FAILED(object->Invoke(id, IID_NULL, 0x0409, DISPATCH_PROPERTYGET, &none, value.get(), nullptr, nullptr))) {
        std::printf("no property %s\n", argv[2]);
        return 2;
    }
    std::printf("%s 0x%08X vt %u\n", argv[2], static_cast<unsigned>(id), static_cast<unsigned>(value->vt));
    return 0;
}
