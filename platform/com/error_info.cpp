// The error object and this thread's slot for it.
#include "platform/com/error_info.h"

#include "platform/com/bstr.h"

namespace taviform::com {

namespace {

// Keeps one error object per thread: a failing call stores its source, description and interface
// identifier, and a later call on the same thread collects them. ErrorObject holds the fields
// behind two interfaces, ICreateErrorInfo to fill them and IErrorInfo to read them. Both
// set_error_info and SetErrorInfo replace the thread's slot, while take_error_description and
// GetErrorInfo empty it, so each stored error is read from there at most once.
class ErrorObject final : public ComObject<IErrorInfo, ICreateErrorInfo> {
public:
    HRESULT GetGUID(GUID* guid) override { return copy_out(guid, m_guid); }
    HRESULT GetSource(BSTR* source) override { return text_out(source, m_source); }
    HRESULT GetDescription(BSTR* description) override { return text_out(description, m_description); }
    HRESULT GetHelpFile(BSTR* help_file) override { return text_out(help_file, m_help_file); }
    HRESULT GetHelpContext(DWORD* help_context) override { return copy_out(help_context, m_help_context); }

    HRESULT SetGUID(REFGUID guid) override
    {
        if (is_null_reference(&guid))
            return E_INVALIDARG;
        m_guid = guid;
        return S_OK;
    }
    HRESULT SetSource(LPOLESTR source) override { return text_in(m_source, source); }
    HRESULT SetDescription(LPOLESTR description) override { return text_in(m_description, description); }
    HRESULT SetHelpFile(LPOLESTR help_file) override { return text_in(m_help_file, help_file); }
    HRESULT SetHelpContext(DWORD help_context) override { m_help_context = help_context; return S_OK; }

private:
    template<typename T>
    static HRESULT copy_out(T* target, const T& value)
    {
        if (target == nullptr)
            return E_POINTER;
        *target = value;
        return S_OK;
    }
    static HRESULT text_out(BSTR* target, const Text& text)
    {
        if (target == nullptr)
            return E_POINTER;
        // The target is assigned only once make_bstr has returned, so an exception there leaves
        // the caller's pointer as it was.
        return guarded([&] {
            *target = make_bstr(text);
            return S_OK;
        });
    }
    static HRESULT text_in(Text& target, LPOLESTR text)
    {
        return guarded([&] {
            // A null text clears the field instead of failing.
            target = text == nullptr ? Text() : Text(text);
            return S_OK;
        });
    }

    GUID m_guid{};
    Text m_source;
    Text m_description;
    Text m_help_file;
    DWORD m_help_context = 0;
};

thread_local ComPtr<IErrorInfo> current_error;

}  // namespace

void set_error_info(REFIID iid, TextView source, TextView description)
{
    auto error = make_com<ErrorObject>();
    // The setters take a bare pointer without a length, so each view is first copied into a Text
    // that can supply c_str().
    const Text source_text(source);
    const Text description_text(description);
    error->SetGUID(iid);
    // The cast only fits the setter's non-const parameter; text_in reads the characters and never
    // writes to them.
    error->SetSource(const_cast<LPOLESTR>(source_text.c_str()));
    error->SetDescription(const_cast<LPOLESTR>(description_text.c_str()));
    current_error = ComPtr<IErrorInfo>(static_cast<IErrorInfo*>(error.get()));
}

Text take_error_description()
{
    // Moving out of the slot first means the error is consumed even when GetDescription fails
    // below.
    const ComPtr<IErrorInfo> error = std::move(current_error);
    BSTR description = nullptr;
    if (!error || FAILED(error->GetDescription(&description)))
        return {};
    // Frees the BSTR on return, after bstr_text has built the result from it.
    const UniqueBstr owned(description);
    return bstr_text(description);
}

}  // namespace taviform::com

using namespace taviform::com;

HRESULT CreateErrorInfo(ICreateErrorInfo** info)
{
    if (info == nullptr)
        return E_INVALIDARG;
    return guarded([&] {
        auto error = make_com<ErrorObject>();
        *info = ComPtr<ICreateErrorInfo>(static_cast<ICreateErrorInfo*>(error.get())).detach();
        return S_OK;
    });
}

HRESULT SetErrorInfo(ULONG, IErrorInfo* info)
{
    current_error = ComPtr<IErrorInfo>(info);
    return S_OK;
}

HRESULT GetErrorInfo(ULONG, IErrorInfo** info)
{
    if (info == nullptr)
        return E_INVALIDARG;
    *info = current_error.detach();
    // After one SetErrorInfo with an object, the first call returns S_OK and a second S_FALSE,
    // since detach left the slot empty.
    return *info == nullptr ? S_FALSE : S_OK;
}
