// The BSTR allocation functions: a 32-bit byte length, the UTF-16 units and a terminating zero.
#include "platform/com/bstr.h"

#include "platform/com/activation.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

using namespace taviform::com;

namespace {

// Allocates, measures and frees strings whose pointer addresses the characters while their byte
// length lies just before them. The allocating functions all end in allocate_bytes, and freeing
// and measuring step back over the prefix, so they accept only pointers made here. Lengths come
// from the prefix, not from a search for a zero, which lets embedded zeros survive. The C
// functions report exhausted memory as null or 0, while make_bstr throws.
constexpr size_t prefix_bytes = sizeof(uint32_t);

// One block: the byte length, then the bytes, then two zero bytes (the terminating OLECHAR).
BSTR allocate_bytes(const void* source, UINT byte_length)
{
    // Keeps prefix, bytes and terminator together within the range of UINT.
    if (byte_length > std::numeric_limits<UINT>::max() - prefix_bytes - 2)
        return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(prefix_bytes + byte_length + 2));
    if (block == nullptr)
        return nullptr;
    const uint32_t length = byte_length;
    std::memcpy(block, &length, prefix_bytes);
    // Without a source the string is zero-filled, so a caller can reserve a buffer of known length
    // and fill it later.
    if (source != nullptr)
        std::memcpy(block + prefix_bytes, source, byte_length);
    else
        std::memset(block + prefix_bytes, 0, byte_length);
    // The terminator is written bytewise because the length may be odd: 3 bytes make a block of 4
    // + 3 + 2 = 9, with zeros at offsets 7 and 8.
    block[prefix_bytes + byte_length] = 0;
    block[prefix_bytes + byte_length + 1] = 0;
    return reinterpret_cast<BSTR>(block + prefix_bytes);
}

unsigned char* block_of(BSTR text)
{
    return reinterpret_cast<unsigned char*>(text) - prefix_bytes;
}

size_t zero_terminated_length(const OLECHAR* text)
{
    size_t length = 0;
    while (text[length] != u'\0')
        ++length;
    return length;
}

}  // namespace

TAVIFORM_EXPORT BSTR SysAllocStringLen(const OLECHAR* text, UINT length)
{
    // With a 32-bit UINT, 2147483648 units would need 4294967296 bytes, which the cast below would
    // turn into 0.
    if (length > std::numeric_limits<UINT>::max() / sizeof(OLECHAR))
        return nullptr;
    return allocate_bytes(text, static_cast<UINT>(length * sizeof(OLECHAR)));
}

// Null stays null, whereas an empty text gives an allocated string of length 0.
TAVIFORM_EXPORT BSTR SysAllocString(const OLECHAR* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t length = zero_terminated_length(text);
    if (length > std::numeric_limits<UINT>::max())
        return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(length));
}

TAVIFORM_EXPORT BSTR SysAllocStringByteLen(const char* bytes, UINT length)
{
    return allocate_bytes(bytes, length);
}

TAVIFORM_EXPORT INT SysReAllocStringLen(BSTR* target, const OLECHAR* text, UINT length)
{
    if (target == nullptr)
        return 0;
    // The source may lie inside the old string, so the new one is made before the old one goes.
    BSTR replacement = SysAllocStringLen(text, length);
    // On failure *target still holds the old string, intact.
    if (replacement == nullptr)
        return 0;
    SysFreeString(*target);
    *target = replacement;
    return 1;
}

TAVIFORM_EXPORT INT SysReAllocString(BSTR* target, const OLECHAR* text)
{
    // Null text stores an empty string in *target, not a null BSTR.
    if (text == nullptr)
        return SysReAllocStringLen(target, nullptr, 0);
    const size_t length = zero_terminated_length(text);
    if (length > std::numeric_limits<UINT>::max())
        return 0;
    return SysReAllocStringLen(target, text, static_cast<UINT>(length));
}

TAVIFORM_EXPORT void SysFreeString(BSTR text)
{
    if (text != nullptr)
        std::free(block_of(text));
}

TAVIFORM_EXPORT UINT SysStringByteLen(BSTR text)
{
    if (text == nullptr)
        return 0;
    uint32_t length = 0;
    std::memcpy(&length, block_of(text), prefix_bytes);
    return length;
}

TAVIFORM_EXPORT UINT SysStringLen(BSTR text)
{
    // Rounds down: a string of 7 bytes has 3 whole units.
    return SysStringByteLen(text) / static_cast<UINT>(sizeof(OLECHAR));
}

// Both give null when memory runs out, as the allocation functions do.
TAVIFORM_EXPORT BSTR taviform_bstr_from_utf8(const char* text)
{
    if (text == nullptr)
        return nullptr;
    try {
        return make_bstr(taviform::to_text(text));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

TAVIFORM_EXPORT char* taviform_utf8_from_bstr(BSTR text)
{
    try {
        // bstr_text reads a null BSTR as empty, so the result is then an allocated empty string,
        // not null.
        const std::string utf8 = taviform::to_utf8(bstr_text(text));
        // Comes from the task allocator, so the caller frees it with CoTaskMemFree, not
        // SysFreeString.
        auto* copy = static_cast<char*>(CoTaskMemAlloc(utf8.size() + 1));
        if (copy != nullptr)
            std::memcpy(copy, utf8.c_str(), utf8.size() + 1);
        return copy;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

namespace taviform::com {

BSTR make_bstr(TextView text)
{
    // Checked while the size is still a size_t, since the cast below could cut it to a smaller,
    // valid-looking length.
    if (text.size() > std::numeric_limits<UINT>::max() / sizeof(OLECHAR))
        throw std::bad_alloc();
    BSTR result = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (result == nullptr)
        throw std::bad_alloc();
    return result;
}

Text bstr_text(BSTR text)
{
    if (text == nullptr)
        return {};
    return Text(text, SysStringLen(text));
}

}  // namespace taviform::com
