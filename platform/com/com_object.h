// ComPtr, the counted interface pointer, and ComObject, the base of objects that implement interfaces.
#pragma once

#include <atomic>
#include <exception>
#include <new>
#include <utility>

#include "common/automation_error.h"
#include "platform/com/interfaces.h"

namespace taviform::com {

// Holds one reference to an interface; copying adds one, destruction releases it.
template<typename I>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a new reference of its own.
    explicit ComPtr(I* pointer) : m_pointer(pointer)
    {
        if (m_pointer)
            m_pointer->AddRef();
    }
    // Takes over a reference that the caller already owns.
    static ComPtr adopt(I* pointer)
    {
        ComPtr result;
        result.m_pointer = pointer;
        return result;
    }
    ComPtr(const ComPtr& other) : ComPtr(other.m_pointer) {}
    ComPtr(ComPtr&& other) noexcept : m_pointer(std::exchange(other.m_pointer, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(m_pointer, other.m_pointer);
        return *this;
    }
    ~ComPtr()
    {
        if (m_pointer)
            m_pointer->Release();
    }

    I* get() const { return m_pointer; }
    I* operator->() const { return m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }
    // Gives up the reference to the caller (for out parameters).
    I* detach() { return std::exchange(m_pointer, nullptr); }
    // The address for an out parameter; releases what is held first.
    I** put()
    {
        *this = nullptr;
        return &m_pointer;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }

    // QueryInterface for another interface; empty when the object does not answer it.
    template<typename J>
    ComPtr<J> query() const
    {
        ComPtr<J> result;
        if (m_pointer)
            m_pointer->QueryInterface(J::iid, result.put_void());
        return result;
    }

    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.m_pointer == b.m_pointer; }

private:
    I* m_pointer = nullptr;
};

namespace detail {
template<typename I>
bool interface_matches(REFIID riid)
{
    if (riid == I::iid)
        return true;
    if constexpr (requires { typename I::Base; })
        return interface_matches<typename I::Base>(riid);
    else
        return false;
}
}  // namespace detail

// Implements IUnknown for every listed interface: one reference count, QueryInterface by the
// interfaces' identifiers (and IUnknown through the first). The object deletes itself when the last
// reference goes; create it with make_com<T>(...), which hands out the first reference.
template<typename First, typename... Rest>
class ComObject : public First, public Rest... {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        if (is_null_reference(&riid))
            return E_INVALIDARG;
        *object = find_interface(riid);
        if (*object == nullptr)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    IUnknown* unknown() { return static_cast<First*>(this); }

protected:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;
    virtual ~ComObject() = default;

    // The interface pointer for an identifier, or null; objects with further interfaces override it.
    virtual void* find_interface(REFIID riid)
    {
        if (riid == IUnknown::iid || detail::interface_matches<First>(riid))
            return static_cast<First*>(this);
        void* found = nullptr;
        [[maybe_unused]] const auto try_interface = [&]<typename I>() {
            if (found == nullptr && detail::interface_matches<I>(riid))
                found = static_cast<I*>(this);
        };
        (try_interface.template operator()<Rest>(), ...);
        return found;
    }

private:
    std::atomic<ULONG> m_references{0};
};

template<typename T, typename... Args>
ComPtr<T> make_com(Args&&... args)
{
    return ComPtr<T>(new T(std::forward<Args>(args)...));
}

// Runs the body of an interface method: no exception crosses the interface boundary. An Automation
// error becomes its HRESULT, exhausted memory E_OUTOFMEMORY, any other failure E_FAIL.
template<typename Body>
HRESULT guarded(Body&& body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (const AutomationError& e) {
        return hresult_from_error_number(e.number());
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::exception&) {
        return E_FAIL;
    }
}

}  // namespace taviform::com
