// PropertyBag: the named values a control saves and restores, with defaults and nested font bags.
#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include "common/variant.h"
#include "platform/ui/types.h"

namespace taviform {

// Writing an entry equal to its default stores nothing (and removes an earlier entry of that key);
// reading an absent key gives the default. Keys compare without regard to case; entries keep the
// order in which they were first written and the Variant type they were written with. A font is
// stored as a nested bag with the keys "Name", "Size", "Bold", "Italic", "Underline" and
// "Strikethrough".
//
// "Equal to its default": texts equal exactly (case counts, so no spelling is lost); numbers (I2,
// I4, R4, R8, Currency, Bool as -1/0) equal by value across types (an I4 0 equals a default I2 0);
// Empty, Null and dates equal only their own kind with the same value; errors the same scode.
// Raised by reading a key that the bag's source failed to give.
class UnreadableEntry : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PropertyBag {
public:
    struct Entry {
        Text key;
        Variant value;                       // when `bag` is null
        std::shared_ptr<const PropertyBag> bag;  // a nested bag (a font)
    };

    Variant read(TextView key, const Variant& default_value) const;
    void write(TextView key, const Variant& value, const Variant& default_value);
    // Error 13 when the key holds a plain value, or a nested bag lacks a key or has a wrong type.
    Font read_font(TextView key, const Font& default_font) const;
    void write_font(TextView key, const Font& font, const Font& default_font);

    // Storing without a default (form files and tests build bags this way).
    void put(TextView key, Variant value);
    void put_bag(TextView key, PropertyBag bag);
    // A key whose value the bag's source (a host's bag) failed to give: reading it raises
    // UnreadableEntry, so that restoring ends at that key, the keys before it applied.
    void put_unreadable(TextView key) { m_unreadable.emplace_back(key); }

    bool contains(TextView key) const { return find(key) != nullptr; }
    const Entry* find(TextView key) const;
    const std::vector<Entry>& entries() const { return m_entries; }
    bool empty() const { return m_entries.empty(); }
    void clear() { m_entries.clear(); }

    friend bool operator==(const PropertyBag& a, const PropertyBag& b);

private:
    void store(TextView key, Variant value, std::shared_ptr<const PropertyBag> bag);
    void remove(TextView key);
    void check_readable(TextView key) const;

    std::vector<Entry> m_entries;
    std::vector<Text> m_unreadable;
};

// The rule above: true when writing `value` with `default_value` stores nothing.
bool equals_default(const Variant& value, const Variant& default_value);

PropertyBag font_to_bag(const Font& font);
// Error 13 for a missing key or a value of the wrong type.
Font font_from_bag(const PropertyBag& bag);

}  // namespace taviform
