// Writing and reading the binary type library, little-endian, with every read bounds-checked.
#include "platform/com/typelib_binary.h"

#include <cstring>

namespace taviform::com {

namespace {

// Turns a LibraryDesc into a flat byte array and back. serialize_library pushes header, types,
// members and parameters through one Writer in a fixed order, and parse_library pulls the same
// fields in the same order through one Reader. There are no field tags, so a change to a write
// function needs the matching change in its read function and in the minimum sizes passed to
// count. A bad read only marks the Reader as failed, and parse_library turns that mark into
// nullopt at the end.
class Writer {
public:
    template<typename Integer>
    void number(Integer value)
    {
        // The shifts run on the unsigned form, so a negative value keeps its bit pattern. The low
        // byte goes first: the 16-bit value 0x1234 is stored as 34 12.
        auto bits = static_cast<std::make_unsigned_t<Integer>>(value);
        for (size_t i = 0; i < sizeof(Integer); ++i) {
            m_bytes.push_back(static_cast<uint8_t>(bits & 0xFF));
            bits = static_cast<decltype(bits)>(bits >> 8);
        }
    }
    void text(TextView value)
    {
        // The prefix counts 16-bit units, not bytes, and no terminator follows. An empty text
        // therefore takes four bytes.
        number(static_cast<uint32_t>(value.size()));
        for (const char16_t unit : value)
            number(static_cast<uint16_t>(unit));
    }
    void guid(const GUID& value)
    {
        number(value.Data1);
        number(value.Data2);
        number(value.Data3);
        // The last eight bytes are an array, so they are copied in their own order, while the
        // three fields before them go out low byte first. A GUID takes 16 bytes.
        m_bytes.insert(m_bytes.end(), value.Data4, value.Data4 + 8);
    }
    std::vector<uint8_t> take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

// Reads fail once and stay failed; the caller checks is_good() at the end.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    template<typename Integer>
    Integer number()
    {
        // take has already moved m_at past the value when it succeeds, which is why the loop below
        // indexes back from m_at. After a failure the result is 0, so callers must not take 0 as
        // proof of a good read.
        if (!take(sizeof(Integer)))
            return 0;
        std::make_unsigned_t<Integer> bits = 0;
        for (size_t i = 0; i < sizeof(Integer); ++i)
            bits = static_cast<decltype(bits)>(bits | static_cast<decltype(bits)>(m_bytes[m_at - sizeof(Integer) + i]) << (8 * i));
        return static_cast<Integer>(bits);
    }
    Text text()
    {
        // Each unit takes two bytes, so with 10 bytes left a length above 5 fails before the
        // reserve.
        const uint32_t length = count(2);
        Text value;
        value.reserve(length);
        for (uint32_t i = 0; i < length && m_is_good; ++i)
            value.push_back(static_cast<char16_t>(number<uint16_t>()));
        return value;
    }
    GUID guid()
    {
        GUID value{};
        value.Data1 = number<uint32_t>();
        value.Data2 = number<uint16_t>();
        value.Data3 = number<uint16_t>();
        if (take(8))
            std::memcpy(value.Data4, m_bytes.data() + m_at - 8, 8);
        return value;
    }
    // A count of elements that each take at least `element_bytes`; more than the bytes left is a
    // fault, so a damaged count never allocates.
    uint32_t count(size_t element_bytes)
    {
        // The division avoids the overflow that multiplying n by element_bytes could cause. The
        // callers loop up to the result, so returning 0 after a failure skips their loops.
        const uint32_t n = number<uint32_t>();
        if (n > (m_bytes.size() - m_at) / element_bytes)
            fail();
        return m_is_good ? n : 0;
    }
    void fail() { m_is_good = false; }
    bool is_good() const { return m_is_good; }
    bool is_at_end() const { return m_at == m_bytes.size(); }

private:
    bool take(size_t n)
    {
        // m_at never passes the end of the bytes, so the subtraction cannot wrap. Testing m_at + n
        // instead could overflow.
        if (!m_is_good || m_bytes.size() - m_at < n) {
            m_is_good = false;
            return false;
        }
        m_at += n;
        return true;
    }

    std::span<const uint8_t> m_bytes;
    size_t m_at = 0;
    bool m_is_good = true;
};

void write_member(Writer& out, const MemberDesc& member)
{
    out.text(member.name);
    out.number(static_cast<uint8_t>(member.access));
    out.number(static_cast<uint8_t>(member.type));
    // The Writer takes the width from the field's own type, whereas the Reader names it. Changing
    // the type of a field such as dispid changes the format.
    out.number(member.dispid);
    out.number(member.flags);
    out.text(member.help);
    out.number(static_cast<uint32_t>(member.params.size()));
    for (const ParamDesc& param : member.params) {
        out.text(param.name);
        out.number(static_cast<uint8_t>(param.type));
        // Bit 0 means by reference and bit 1 optional, so a parameter that is both is stored as 3.
        out.number(static_cast<uint8_t>((param.is_by_reference ? 1 : 0) | (param.is_optional ? 2 : 0)));
    }
}

void write_type(Writer& out, const TypeDesc& type)
{
    out.text(type.name);
    out.number(static_cast<int32_t>(type.kind));
    out.number(type.flags);
    out.guid(type.guid);
    out.text(type.help);
    out.number(type.major);
    out.number(type.minor);
    out.number(type.alias_of);
    out.number(static_cast<uint32_t>(type.members.size()));
    for (const MemberDesc& member : type.members)
        write_member(out, member);
    out.number(static_cast<uint32_t>(type.implements.size()));
    for (const ImplementedType& implemented : type.implements) {
        out.text(implemented.name);
        out.number(implemented.flags);
    }
}

ValueType read_value_type(Reader& in)
{
    const auto code = in.number<uint8_t>();
    // The cast below still runs for a code out of range, but the failed Reader makes parse_library
    // drop the whole library.
    if (code > static_cast<uint8_t>(ValueType::Unknown))
        in.fail();
    return static_cast<ValueType>(code);
}

MemberDesc read_member(Reader& in)
{
    MemberDesc member;
    member.name = in.text();
    const auto access = in.number<uint8_t>();
    if (access > static_cast<uint8_t>(Access::GetPutRef))
        in.fail();
    member.access = static_cast<Access>(access);
    member.type = read_value_type(in);
    member.dispid = in.number<int32_t>();
    member.flags = in.number<uint16_t>();
    member.help = in.text();
    // The smallest parameter is 6 bytes: an empty name (4), a type (1) and flags (1).
    const uint32_t params = in.count(6);
    for (uint32_t i = 0; i < params && in.is_good(); ++i) {
        ParamDesc param;
        param.name = in.text();
        param.type = read_value_type(in);
        const auto flags = in.number<uint8_t>();
        if (flags > 3)
            in.fail();
        param.is_by_reference = (flags & 1) != 0;
        param.is_optional = (flags & 2) != 0;
        member.params.push_back(std::move(param));
    }
    return member;
}

TypeDesc read_type(Reader& in)
{
    TypeDesc type;
    type.name = in.text();
    const auto kind = in.number<int32_t>();
    // Only a code the enumeration holds becomes a TYPEKIND.
    if (kind < TKIND_ENUM || kind > TKIND_UNION)
        in.fail();
    else
        type.kind = static_cast<TYPEKIND>(kind);
    type.flags = in.number<uint16_t>();
    type.guid = in.guid();
    type.help = in.text();
    type.major = in.number<uint16_t>();
    type.minor = in.number<uint16_t>();
    type.alias_of = in.number<uint16_t>();
    // The smallest member is 20 bytes: name 4, access 1, type 1, dispid 4, flags 2, help 4 and
    // parameter count 4.
    const uint32_t members = in.count(20);
    for (uint32_t i = 0; i < members && in.is_good(); ++i)
        type.members.push_back(read_member(in));
    // An entry takes at least 8 bytes, 4 for an empty name and 4 for its flags.
    const uint32_t implemented = in.count(8);
    for (uint32_t i = 0; i < implemented && in.is_good(); ++i) {
        ImplementedType entry;
        entry.name = in.text();
        entry.flags = in.number<int32_t>();
        type.implements.push_back(std::move(entry));
    }
    return type;
}

}  // namespace

std::vector<uint8_t> serialize_library(const LibraryDesc& library)
{
    Writer out;
    for (const char c : typelib_magic)
        out.number(static_cast<uint8_t>(c));
    out.number(typelib_format_version);
    out.guid(library.guid);
    out.number(library.major);
    out.number(library.minor);
    out.number(library.lcid);
    out.number(library.flags);
    out.text(library.name);
    out.text(library.help);
    out.text(library.help_file);
    out.number(static_cast<uint32_t>(library.types.size()));
    for (const TypeDesc& type : library.types)
        write_type(out, type);
    return out.take();
}

std::optional<LibraryDesc> parse_library(std::span<const uint8_t> bytes)
{
    Reader in(bytes);
    for (const char c : typelib_magic) {
        // Input that ends early yields 0 here, which matches no character of the magic, so short
        // input is refused too.
        if (in.number<uint8_t>() != static_cast<uint8_t>(c))
            return std::nullopt;
    }
    if (in.number<uint16_t>() != typelib_format_version)
        return std::nullopt;
    LibraryDesc library;
    library.guid = in.guid();
    library.major = in.number<uint16_t>();
    library.minor = in.number<uint16_t>();
    library.lcid = in.number<uint32_t>();
    library.flags = in.number<uint16_t>();
    library.name = in.text();
    library.help = in.text();
    library.help_file = in.text();
    // The smallest type is 44 bytes: 16 for the GUID, 12 for the name, kind and help, 8 for flags,
    // versions and alias, and 8 for the two counts.
    const uint32_t types = in.count(44);
    for (uint32_t i = 0; i < types && in.is_good(); ++i)
        library.types.push_back(read_type(in));
    // The order matters: check_library sees the tables only after they were read completely and
    // the bytes were used up.
    if (!in.is_good() || !in.is_at_end() || !check_library(library).empty())
        return std::nullopt;
    return library;
}

}  // namespace taviform::com
