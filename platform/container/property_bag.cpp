// The property bag: defaults, case-blind keys, write order, nested font bags.
#include "platform/container/property_bag.h"

#include "common/automation_error.h"

namespace taviform {
namespace {

// Holds a control's named values in a vector that find walks from the front, where an entry
// carries either a plain value or a nested bag. The write calls compare with the default first,
// then either remove the key or store it through put and put_bag. The read calls ask
// check_readable first, then find, and fall back on the caller's default. Since the default is not
// kept in the bag, a reader must pass the same one the writer used to get the value back.
bool is_number_like(VarType type)
{
    switch (type) {
    case VarType::I2:
    case VarType::I4:
    case VarType::R4:
    case VarType::R8:
    case VarType::Currency:
    case VarType::Bool:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool equals_default(const Variant& value, const Variant& default_value)
{
    if (is_number_like(value.type()) && is_number_like(default_value.type())) {
        // Two Currency amounts are compared directly, so the result does not depend on the
        // conversion in number_value.
        if (value.type() == VarType::Currency && default_value.type() == VarType::Currency)
            return value.currency() == default_value.currency();
        return number_value(value) == number_value(default_value);
    }
    // A pair with a non-number on either side ends here, so the text "0" against a default of I2 0
    // does not go through the number rule.
    return value == default_value;
}

const PropertyBag::Entry* PropertyBag::find(TextView key) const
{
    for (const Entry& entry : m_entries)
        if (name_equals(entry.key, key))
            return &entry;
    return nullptr;
}

void PropertyBag::check_readable(TextView key) const
{
    for (const Text& unreadable : m_unreadable)
        if (name_equals(unreadable, key))
            throw UnreadableEntry("the bag could not read \"" + to_utf8(key) + "\"");
}

Variant PropertyBag::read(TextView key, const Variant& default_value) const
{
    // This comes before the search, because an unreadable key that is absent from the entries
    // would otherwise pass for one left at its default.
    check_readable(key);
    const Entry* entry = find(key);
    if (entry == nullptr)
        return default_value;
    if (entry->bag)
        raise_error(error::TypeMismatch);
    return entry->value;
}

void PropertyBag::write(TextView key, const Variant& value, const Variant& default_value)
{
    if (equals_default(value, default_value))
        remove(key);
    else
        put(key, value);
}

Font PropertyBag::read_font(TextView key, const Font& default_font) const
{
    check_readable(key);
    const Entry* entry = find(key);
    if (entry == nullptr)
        return default_font;
    if (!entry->bag)
        raise_error(error::TypeMismatch);
    return font_from_bag(*entry->bag);
}

void PropertyBag::write_font(TextView key, const Font& font, const Font& default_font)
{
    if (font == default_font)
        remove(key);
    else
        put_bag(key, font_to_bag(font));
}

void PropertyBag::put(TextView key, Variant value) { store(key, std::move(value), nullptr); }

void PropertyBag::put_bag(TextView key, PropertyBag bag)
{
    store(key, Variant(), std::make_shared<const PropertyBag>(std::move(bag)));
}

void PropertyBag::store(TextView key, Variant value, std::shared_ptr<const PropertyBag> bag)
{
    // A key written again keeps its first place, so the order of a saved set stays that of the
    // first write.
    for (Entry& entry : m_entries) {
        if (name_equals(entry.key, key)) {
            // Both fields are replaced, so a plain value written over a font drops the nested bag;
            // left in place, it would make read raise TypeMismatch.
            entry.value = std::move(value);
            entry.bag = std::move(bag);
            return;
        }
    }
    m_entries.push_back(Entry{Text(key), std::move(value), std::move(bag)});
}

void PropertyBag::remove(TextView key)
{
    // A removed key loses its place: a later write of it with another value than the default goes
    // to the end of the list.
    std::erase_if(m_entries, [&](const Entry& entry) { return name_equals(entry.key, key); });
}

bool operator==(const PropertyBag& a, const PropertyBag& b)
{
    if (a.m_entries.size() != b.m_entries.size())
        return false;
    for (size_t i = 0; i < a.m_entries.size(); ++i) {
        const auto& x = a.m_entries[i];
        const auto& y = b.m_entries[i];
        // Order and key spelling count here, unlike in find, and values compare by Variant's own
        // equality, not by equals_default.
        if (x.key != y.key || !(x.value == y.value) || bool(x.bag) != bool(y.bag))
            return false;
        // The line above has made sure that both sides have a bag or neither has; nested bags
        // compare by content, not by pointer.
        if (x.bag && !(*x.bag == *y.bag))
            return false;
    }
    return true;
}

PropertyBag font_to_bag(const Font& font)
{
    PropertyBag bag;
    bag.put(u"Name", font.name);
    bag.put(u"Size", font.size);
    bag.put(u"Bold", font.bold);
    bag.put(u"Italic", font.italic);
    bag.put(u"Underline", font.underline);
    bag.put(u"Strikethrough", font.strikethrough);
    return bag;
}

Font font_from_bag(const PropertyBag& bag)
{
    auto required = [&](TextView key, VarType type) -> const Variant& {
        const PropertyBag::Entry* entry = bag.find(key);
        // The type must match exactly: a "Size" held as I4 12 is refused, although equals_default
        // would call it equal to R8 12.
        if (entry == nullptr || entry->bag || entry->value.type() != type)
            raise_error(error::TypeMismatch);
        return entry->value;
    };
    Font font;
    font.name = required(u"Name", VarType::Text).text();
    font.size = required(u"Size", VarType::R8).r8();
    font.bold = required(u"Bold", VarType::Bool).boolean();
    font.italic = required(u"Italic", VarType::Bool).boolean();
    font.underline = required(u"Underline", VarType::Bool).boolean();
    font.strikethrough = required(u"Strikethrough", VarType::Bool).boolean();
    return font;
}

}  // namespace taviform
