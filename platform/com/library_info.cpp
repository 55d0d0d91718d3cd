// The release of the library and the texts of its results, one table for the C function and for
// the messages of the taviform command.
#include "platform/com/library_info.h"

#include <map>
#include <mutex>
#include <string>

#include "common/automation_error.h"
#include "platform/com/include/taviform/version.h"

namespace taviform::com {

namespace {

const char* code_meaning(HRESULT result)
{
    static const std::map<HRESULT, const char*> meanings = {
        {S_OK, "success"},
        {S_FALSE, "success, with a negative answer"},
        {E_NOTIMPL, "not implemented"},
        {E_NOINTERFACE, "no such interface"},
        {E_POINTER, "a pointer was null"},
        {E_ABORT, "the operation was aborted"},
        {E_FAIL, "unspecified failure"},
        {E_UNEXPECTED, "unexpected failure"},
        {E_ACCESSDENIED, "access denied"},
        {E_OUTOFMEMORY, "out of memory"},
        {E_INVALIDARG, "an argument is not valid"},
        {CLASS_E_NOAGGREGATION, "the class cannot be aggregated"},
        {CLASS_E_CLASSNOTAVAILABLE, "the module does not serve that class"},
        {REGDB_E_CLASSNOTREG, "the class is not registered"},
        {REGDB_E_READREGDB, "the registry could not be read"},
        {REGDB_E_WRITEREGDB, "the registry could not be written"},
        {CO_E_CLASSSTRING, "not a registered ProgID nor a class ID"},
        {CO_E_DLLNOTFOUND, "the module could not be loaded"},
        {CO_E_ERRORINDLL, "the module lacks an entry point"},
        {CONNECT_E_NOCONNECTION, "no such connection"},
        {CONNECT_E_ADVISELIMIT, "the connection point takes no more sinks"},
        {CONNECT_E_CANNOTCONNECT, "the sink does not implement the event interface"},
        {CONNECT_E_OVERRIDDEN, "the connection point is overridden"},
        {DISP_E_UNKNOWNINTERFACE, "the interface ID passed to Invoke is not null"},
        {DISP_E_MEMBERNOTFOUND, "no such member, or not of that kind"},
        {DISP_E_PARAMNOTFOUND, "no such parameter"},
        {DISP_E_TYPEMISMATCH, "an argument has a type that does not convert"},
        {DISP_E_UNKNOWNNAME, "no member of that name"},
        {DISP_E_NONAMEDARGS, "the member takes no named arguments"},
        {DISP_E_BADVARTYPE, "an argument has a VARIANT type that is not valid"},
        {DISP_E_EXCEPTION, "the member raised an error, described in the exception information"},
        {DISP_E_OVERFLOW, "a value is out of range for its type"},
        {DISP_E_BADINDEX, "the index is out of range"},
        {DISP_E_UNKNOWNLCID, "the locale ID is not known"},
        {DISP_E_ARRAYISLOCKED, "the array is locked"},
        {DISP_E_BADPARAMCOUNT, "the wrong number of arguments"},
        {DISP_E_PARAMNOTOPTIONAL, "a required argument is missing"},
        {TYPE_E_ELEMENTNOTFOUND, "a type description refers to something that is not there"},
        {TYPE_E_LIBNOTREGISTERED, "the type library is not registered"},
        {TYPE_E_INVDATAREAD, "the type library is damaged"},
        {TYPE_E_UNSUPFORMAT, "the type library has a format this system does not read"},
        {TYPE_E_CANTLOADLIBRARY, "the file holds no type library"},
        {TYPE_E_REGISTRYACCESS, "the type library's registration could not be accessed"},
        {STG_E_FILENOTFOUND, "the file was not found"},
    };
    const auto found = meanings.find(result);
    return found != meanings.end() ? found->second : nullptr;
}

// The standard description of an Automation error number, kept as UTF-8 once asked for, so the
// text stays valid for as long as the library is loaded.
const char* automation_error_meaning(int32_t number)
{
    static std::mutex guard;
    static std::map<int32_t, std::string> texts;
    const std::lock_guard lock(guard);
    if (const auto found = texts.find(number); found != texts.end())
        return found->second.c_str();
    const Text description = standard_description(number);
    if (description.empty())
        return nullptr;
    return texts.emplace(number, to_utf8(description)).first->second.c_str();
}

}  // namespace

const char* hresult_meaning(HRESULT result)
{
    if ((static_cast<uint32_t>(result) & 0xFFFF0000u) == 0x800A0000u)
        return automation_error_meaning(result & 0xFFFF);
    return code_meaning(result);
}

}  // namespace taviform::com

const char* taviform_version() { return TAVIFORM_VERSION; }

const char* taviform_error_text(taviform::com::HRESULT result)
{
    const char* meaning = taviform::com::hresult_meaning(result);
    return meaning != nullptr ? meaning : "unknown error";
}
