// A small in-process module for the activation tests: it serves the Counter class and publishes
// the Counting type library as its resource "TYPELIB" 1.
#include <atomic>

#include "counter_fixture.h"
#include "platform/com/module_resources.h"
#include "platform/com/typelib_binary.h"

using namespace taviform::com;

namespace {

// Both counters feed DllCanUnloadNow. They are atomic because objects and locks may come and go on
// different threads.
std::atomic<int> live_objects{0};
std::atomic<int> server_locks{0};

// Counts itself in and out, so that the module knows whether an instance is still alive.
class ModuleCounter final : public testing::Counter {
public:
    explicit ModuleCounter(const ComPtr<TypeLibrary>& library) : Counter(library) { ++live_objects; }
    ~ModuleCounter() override { --live_objects; }
};

class CounterFactory final : public ComObject<IClassFactory> {
public:
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        // Aggregation is refused, and the out pointer is already null by then.
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        // The library is built on the first call and shared by later objects. The temporary
        // reference ends with the statement: after a successful QueryInterface the caller's
        // reference keeps the object, otherwise it is destroyed and the live count drops again.
        return guarded([&] {
            static const ComPtr<TypeLibrary> library = testing::counter_type_library();
            return make_com<ModuleCounter>(library)->QueryInterface(riid, object);
        });
    }
    HRESULT LockServer(BOOL lock) override
    {
        server_locks += lock ? 1 : -1;
        return S_OK;
    }
};

}  // namespace

TAVIFORM_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& riid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (clsid != testing::clsid_counter)
        return CLASS_E_CLASSNOTAVAILABLE;
    return make_com<CounterFactory>()->QueryInterface(riid, object);
}

TAVIFORM_EXPORT HRESULT DllCanUnloadNow()
{
    // Both counts must be zero; a lock keeps the module loaded even when no object exists.
    return live_objects == 0 && server_locks == 0 ? S_OK : S_FALSE;
}

TAVIFORM_EXPORT const TaviformResourceTable* TaviformModuleResources()
{
    // The entry points into these bytes and the table points at the entries, so they are static
    // and built in this order.
    static const std::vector<uint8_t> typelib = serialize_library(testing::counter_library());
    static const TaviformResource entries[] = {{"TYPELIB", 1, typelib.data(), typelib.size()}};
    static const TaviformResourceTable table{1, entries};
    return &table;
}
