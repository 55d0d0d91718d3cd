// The class table, the class factory and the entry points DllGetClassObject and DllCanUnloadNow.
#include "server/classes.h"

#include "server/guids.h"
#include "server/module_state.h"
#include "server/page_objects.h"
#include "server/resources.h"
#include "server/tavitext_object.h"
#include "server/tcalxt_object.h"

namespace taviform::server {

using namespace com;

namespace {

// The body of a served class's create function. It has no failure result of its own: whatever
// make_com throws passes to the guarded call in CreateInstance.
template<typename T>
HRESULT create(ComPtr<IUnknown>& object)
{
    object = ComPtr<IUnknown>(make_com<T>()->unknown());
    return S_OK;
}

// Creates instances of one class. The factory's code is the module's, so it holds the module while
// a host keeps it, as LockServer does; the pages' own class factories are used only through this
// one, so their locks count too.
class ClassFactory final : public ComObject<IClassFactory> {
public:
    // Keeps a reference to the table row, not a copy, so the row must outlive the factory. The
    // rows of served_classes are static and meet this.
    explicit ClassFactory(const ServedClass& served) : m_served(served) {}

    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        if (is_null_reference(&riid))
            return E_INVALIDARG;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        return guarded([&] {
            ComPtr<IUnknown> instance;
            if (const HRESULT result = m_served.create(instance); FAILED(result))
                return result;
            // The caller's reference comes from QueryInterface. The local pointer lets go on
            // return, so an object that refuses riid is released here and does not leak.
            return instance->QueryInterface(riid, object);
        });
    }
    // Calls must come in pairs: each TRUE needs a later FALSE, or the module keeps counting as in
    // use.
    HRESULT LockServer(BOOL lock) override
    {
        if (lock)
            lock_module();
        else
            unlock_module();
        return S_OK;
    }

private:
    ModuleReference m_module;
    const ServedClass& m_served;
};

}  // namespace

std::span<const ServedClass> served_classes()
{
    // Static storage matters here: the returned span, the pointers from find_served_class and the
    // factories' references all point into this array. Only the two controls carry a toolbox
    // picture; the pages have 0.
    static const ServedClass classes[] = {
        {CLSID_TCalXT, "TCalXT", true, toolbox_picture_TCalXT, create<TCalXTObject>},
        {CLSID_TaviText, "TaviText", true, toolbox_picture_TaviText, create<TaviTextObject>},
        {CLSID_Behaviour, "Behaviour", false, 0, create_behaviour_page},
        {CLSID_Validation, "Validation", false, 0, create_validation_page},
    };
    return classes;
}

const ServedClass* find_served_class(const CLSID& clsid)
{
    for (const ServedClass& served : served_classes()) {
        if (served.clsid == clsid)
            return &served;
    }
    return nullptr;
}

}  // namespace taviform::server

using namespace taviform;
using namespace taviform::com;

TAVIFORM_EXPORT HRESULT DllCanUnloadNow()
{
    // S_FALSE tells COM to keep the module loaded, S_OK that it may be unloaded.
    return server::is_module_in_use() ? S_FALSE : S_OK;
}

TAVIFORM_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& riid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    // A C caller passes plain pointers where C++ declares references, so null can arrive here and
    // is tested before either value is read.
    if (is_null_reference(&clsid) || is_null_reference(&riid))
        return E_INVALIDARG;
    const server::ServedClass* served = server::find_served_class(clsid);
    if (served == nullptr)
        return CLASS_E_CLASSNOTAVAILABLE;
    // The factory is held only by a temporary. The reference that QueryInterface gives the caller
    // keeps it alive afterwards; if riid is refused, it goes at the end of this statement.
    return guarded([&] { return make_com<server::ClassFactory>(*served)->QueryInterface(riid, object); });
}
