// The Data_Type codes as one table: what each asks of an entry, of the keys, of the display and of
// the SQL text, and how the designer's list and the type library name it. Constants only, so that
// the property pages and the web display read it without linking the control.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace taviform {

namespace data_type {
inline constexpr int16_t TextType = 0;
inline constexpr int16_t NumberType = 1;
inline constexpr int16_t WholeNumberType = 2;
inline constexpr int16_t IntegerType = 3;
inline constexpr int16_t LongType = 4;
inline constexpr int16_t SingleType = 5;
inline constexpr int16_t DoubleType = 6;
inline constexpr int16_t CurrencyType = 7;
inline constexpr int16_t DateType = 8;
// Offered by no list: validated like Number, but the key filter lets every key through, as in a
// Text box. Kept because forms of the control's first users hold it.
inline constexpr int16_t UnfilteredNumberType = 9;
}  // namespace data_type

// How the validation judges an entry, what the display rules read it as, and the kind of its SQL
// literal: a quoted text, a number, or a date between "#".
enum class EntryKind : uint8_t { TextEntry, NumberEntry, DateEntry };

struct DataType {
    int16_t code;
    std::u16string_view name;
    EntryKind entry;
    // The key filter admits only the digits, the points, the minus sign and Backspace.
    bool filters_keys;
    // The general form that focus entry shows valid data in, so that the user edits the value; empty
    // keeps the text.
    std::u16string_view entry_form;
    // Format_Display's format when DisplayFormat is empty; empty keeps the text.
    std::u16string_view display_format;
    // What stands on both sides of the SQL literal (a number has none).
    std::u16string_view sql_delimiter;
    // The item of the designer's list, "code=name", and with it the type library's help text.
    std::u16string_view list_text;
    bool is_offered = true;
};

inline constexpr DataType data_types[] = {
    {data_type::TextType, u"Text", EntryKind::TextEntry, false, u"", u"", u"\"", u"0=Text"},
    {data_type::NumberType, u"Number", EntryKind::NumberEntry, true, u"General Number", u"", u"", u"1=Number"},
    {data_type::WholeNumberType, u"Whole Number", EntryKind::NumberEntry, true, u"General Number", u"", u"",
     u"2=Whole Number"},
    {data_type::IntegerType, u"Integer", EntryKind::NumberEntry, true, u"General Number", u"", u"", u"3=Integer"},
    {data_type::LongType, u"Long", EntryKind::NumberEntry, true, u"General Number", u"", u"", u"4=Long"},
    {data_type::SingleType, u"Single", EntryKind::NumberEntry, true, u"General Number", u"", u"", u"5=Single"},
    {data_type::DoubleType, u"Double", EntryKind::NumberEntry, true, u"General Number", u"", u"", u"6=Double"},
    {data_type::CurrencyType, u"Currency", EntryKind::NumberEntry, true, u"General Number", u"Currency", u"",
     u"7=Currency"},
    {data_type::DateType, u"Date", EntryKind::DateEntry, false, u"General Date", u"General Date", u"#", u"8=Date"},
    {data_type::UnfilteredNumberType, u"Unfiltered Number", EntryKind::NumberEntry, false, u"", u"", u"", u"", false},
};

// Any other 16-bit code is stored unchanged and validated like Number, with the number keys only
// and no general form on focus entry.
inline constexpr DataType undefined_data_type{-1, u"", EntryKind::NumberEntry, true, u"", u"", u"", u"", false};

constexpr const DataType& data_type_of(int16_t code)
{
    for (const DataType& type : data_types) {
        if (type.code == code)
            return type;
    }
    return undefined_data_type;
}

namespace data_type_detail {

constexpr size_t offered_count()
{
    size_t count = 0;
    for (const DataType& type : data_types)
        count += type.is_offered ? 1 : 0;
    return count;
}

// The list's item repeats the code and the name, and the offered codes count from 0.
consteval bool list_texts_match()
{
    int16_t next = 0;
    for (const DataType& type : data_types) {
        if (!type.is_offered)
            continue;
        if (type.code != next++ || type.list_text.size() != type.name.size() + 2 ||
            type.list_text[0] != u'0' + type.code || type.list_text[1] != u'=' || type.list_text.substr(2) != type.name)
            return false;
    }
    return true;
}
static_assert(list_texts_match(), "a data type's list text is not its code, \"=\" and its name");

inline constexpr std::u16string_view help_head = u"Specifies the type of data this control should validate (";

constexpr size_t help_length()
{
    size_t length = help_head.size() + 1;  // ")"
    for (const DataType& type : data_types)
        length += type.is_offered ? type.list_text.size() + 1 : 0;  // the text and ";" or ")"
    return length - 1;
}

struct HelpText {
    std::array<char16_t, help_length() + 1> chars{};
};

constexpr HelpText help_text()
{
    HelpText help;
    size_t at = 0;
    const auto append = [&](std::u16string_view part) {
        for (char16_t c : part)
            help.chars[at++] = c;
    };
    append(help_head);
    bool first = true;
    for (const DataType& type : data_types) {
        if (!type.is_offered)
            continue;
        if (!first)
            append(u";");
        append(type.list_text);
        first = false;
    }
    append(u")");
    return help;
}

inline constexpr HelpText help = help_text();

}  // namespace data_type_detail

// The designer's list, by code.
inline constexpr auto data_type_list = [] {
    std::array<std::u16string_view, data_type_detail::offered_count()> list{};
    size_t at = 0;
    for (const DataType& type : data_types) {
        if (type.is_offered)
            list[at++] = type.list_text;
    }
    return list;
}();

// The help text of the Data_Type property in the type library.
inline constexpr const char16_t* data_type_help = data_type_detail::help.chars.data();

}  // namespace taviform
