// Error information: the error object of the last failed call on this thread, as a caller that
// binds through a vtable reads it after a failing HRESULT.
#pragma once

#include "platform/com/com_object.h"
#include "platform/com/interfaces.h"

namespace taviform::com {

struct IErrorInfo : IUnknown {
    static constexpr IID iid = make_guid("1CF2B120-547D-101B-8E65-08002B2BA9FB");
    virtual HRESULT GetGUID(GUID* guid) = 0;
    virtual HRESULT GetSource(BSTR* source) = 0;
    virtual HRESULT GetDescription(BSTR* description) = 0;
    virtual HRESULT GetHelpFile(BSTR* help_file) = 0;
    virtual HRESULT GetHelpContext(DWORD* help_context) = 0;

protected:
    ~IErrorInfo() = default;
};

struct ICreateErrorInfo : IUnknown {
    static constexpr IID iid = make_guid("22F03340-547D-101B-8E65-08002B2BA9FB");
    virtual HRESULT SetGUID(REFGUID guid) = 0;
    virtual HRESULT SetSource(LPOLESTR source) = 0;
    virtual HRESULT SetDescription(LPOLESTR description) = 0;
    virtual HRESULT SetHelpFile(LPOLESTR help_file) = 0;
    virtual HRESULT SetHelpContext(DWORD help_context) = 0;

protected:
    ~ICreateErrorInfo() = default;
};

// Answered by an object whose interface sets the error object when a call fails.
struct ISupportErrorInfo : IUnknown {
    static constexpr IID iid = make_guid("DF0B3D60-548F-101B-8E65-08002B2BA9FB");
    virtual HRESULT InterfaceSupportsErrorInfo(REFIID riid) = 0;

protected:
    ~ISupportErrorInfo() = default;
};

// Sets this thread's error object from an exception's source and description, for `iid`.
void set_error_info(REFIID iid, TextView source, TextView description);

}  // namespace taviform::com

// CreateErrorInfo gives a new, empty error object; SetErrorInfo replaces this thread's error
// object (null clears it); GetErrorInfo hands it over and clears it, S_FALSE when there is none.
TAVIFORM_EXPORT taviform::com::HRESULT CreateErrorInfo(taviform::com::ICreateErrorInfo** info);
TAVIFORM_EXPORT taviform::com::HRESULT SetErrorInfo(taviform::com::ULONG reserved, taviform::com::IErrorInfo* info);
TAVIFORM_EXPORT taviform::com::HRESULT GetErrorInfo(taviform::com::ULONG reserved, taviform::com::IErrorInfo** info);
