// The display format choice, c2asd's text and the pieces of the SQL texts.
#include "textbox/display_rules.h"

#include "common/format.h"
#include "textbox/entry_rules.h"

namespace taviform {

std::optional<Text> display_format_of(int16_t code, TextView display_format)
{
    if (!display_format.empty())
        return Text(display_format);
    if (code == data_type::CurrencyType)
        return Text(u"Currency");
    if (code == data_type::DateType)
        return Text(u"General Date");
    return std::nullopt;
}

Text c2asd_text(const Variant& dte)
{
    // A backslash, not a slash: the SQL texts of this control have always used it.
    return FormatText(dte, u"mm") + u'\\' + FormatText(dte, u"dd") + u'\\' +
           FormatText(dte, u"yyyy");
}

Text sql_delimiter(int16_t code)
{
    if (code == data_type::TextType)
        return u"\"";
    if (code == data_type::DateType)
        return u"#";
    return {};
}

Text sql_value_part(int16_t code, TextView text)
{
    if (code == data_type::DateType)
        return c2asd_text(Variant(Text(text)));
    if (code != data_type::TextType)
        return Text(text);
    Text doubled;
    doubled.reserve(text.size());
    for (char16_t c : text) {
        doubled += c;
        if (c == u'"')
            doubled += c;
    }
    return doubled;
}

Text sql_value(TextView delimiter, TextView value_part)
{
    Text value(delimiter);
    value += value_part;
    value += delimiter;
    return value;
}

Text sql_phrase(TextView data_field, TextView delimiter, TextView value_part)
{
    if (data_field.empty())
        return sql_value(delimiter, value_part);
    Text phrase = u"[";
    phrase += data_field;
    phrase += u"] = ";
    return phrase + sql_value(delimiter, value_part);
}

}  // namespace taviform
