// BSTR: the length-prefixed Automation string, its C allocation functions and C++ helpers.
#pragma once

#include <memory>

#include "common/text.h"
#include "platform/com/types.h"

TAVIFORM_EXPORT taviform::com::BSTR SysAllocString(const taviform::com::OLECHAR* text);
TAVIFORM_EXPORT taviform::com::BSTR SysAllocStringLen(const taviform::com::OLECHAR* text,
                                                      taviform::com::UINT length);
TAVIFORM_EXPORT taviform::com::BSTR SysAllocStringByteLen(const char* bytes, taviform::com::UINT length);
TAVIFORM_EXPORT taviform::com::INT SysReAllocString(taviform::com::BSTR* target,
                                                    const taviform::com::OLECHAR* text);
TAVIFORM_EXPORT taviform::com::INT SysReAllocStringLen(taviform::com::BSTR* target,
                                                       const taviform::com::OLECHAR* text,
                                                       taviform::com::UINT length);
TAVIFORM_EXPORT void SysFreeString(taviform::com::BSTR text);
TAVIFORM_EXPORT taviform::com::UINT SysStringLen(taviform::com::BSTR text);
TAVIFORM_EXPORT taviform::com::UINT SysStringByteLen(taviform::com::BSTR text);
// The UTF-8 edges of a BSTR for C programs; see taviform/automation.h.
TAVIFORM_EXPORT taviform::com::BSTR taviform_bstr_from_utf8(const char* text);
TAVIFORM_EXPORT char* taviform_utf8_from_bstr(taviform::com::BSTR text);

namespace taviform::com {

// A new BSTR holding the text (embedded zeros kept); the caller frees it with SysFreeString.
BSTR make_bstr(TextView text);
// The text of a BSTR; a null BSTR is the empty text, as Automation treats it.
Text bstr_text(BSTR text);

struct BstrFree {
    void operator()(OLECHAR* text) const { SysFreeString(text); }
};
// A BSTR owned by C++ code.
using UniqueBstr = std::unique_ptr<OLECHAR, BstrFree>;

}  // namespace taviform::com
