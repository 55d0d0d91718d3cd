// A dispatch object for the page tests: named properties of table types, every put recorded in order.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/variant.h"
#include "platform/com/table_dispatch.h"

namespace taviform::testing {

struct FakeProperty {
    Text name;
    com::ValueType type;
    Variant value;
};

// Answers IDispatch from a type description made of its properties (so a type mismatch of a put
// fails in the dispatch layer as it does for a real control) and ISpecifyPropertyPages with the
// pages it was given. `on_put` runs before a put is stored and may raise an Automation error.
class FakeControl final : public com::DispatchObject<FakeControl, com::ISpecifyPropertyPages> {
public:
    static constexpr size_t max_properties = 32;

    FakeControl(std::vector<FakeProperty> properties, std::vector<com::CLSID> pages);

    const Variant& value(TextView name) const;
    void set(TextView name, Variant value);
    // The puts in order: the property's name and the value as the member received it.
    std::vector<std::pair<Text, Variant>> puts;
    std::vector<Text> put_names() const;
    std::function<void(const Text& name, const Variant& value)> on_put;

    com::HRESULT GetPages(com::CAUUID* pages) override;

    template<size_t N>
    static Variant get_at(FakeControl& self, com::CallArgs&)
    {
        return self.m_properties.at(N).value;
    }
    template<size_t N>
    static Variant put_at(FakeControl& self, com::CallArgs& args)
    {
        self.store(N, args[args.size() - 1]);
        return {};
    }

private:
    void store(size_t index, const Variant& value);

    std::vector<FakeProperty> m_properties;
    std::vector<com::CLSID> m_pages;
};

// The properties of a TaviText that the pages, the colour page and the font page use, with the
// values of a new control; `font` is the Font object (may be null).
std::vector<FakeProperty> tavi_text_properties(ObjectRef font = nullptr);
// A Font object: Name, Size, Bold, Italic, Underline, Strikethrough.
std::vector<FakeProperty> font_object_properties();

com::ComPtr<FakeControl> make_fake(std::vector<FakeProperty> properties, std::vector<com::CLSID> pages = {});

}  // namespace taviform::testing
