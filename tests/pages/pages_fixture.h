// The page-test fixture: fake controls that name the four pages, a frame over them, and a person's
// actions on the pages' fields.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pages/behaviour.h"
#include "pages/validation.h"
#include "platform/com/activation.h"
#include "platform/com/variant_bridge.h"
#include "platform/container/page_frame/property_page_frame.h"
#include "platform/container/page_frame/property_page_object.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/simulate.h"
#include "platform/ui/text_box.h"
#include "tests/pages/fake_control.h"

namespace taviform::testing {

inline constexpr com::CLSID CLSID_TestBehaviour = com::make_guid("6B1E3F10-2A44-4C1B-9E0D-5A7C0B9D1E01");
inline constexpr com::CLSID CLSID_TestValidation = com::make_guid("6B1E3F10-2A44-4C1B-9E0D-5A7C0B9D1E02");

inline std::vector<com::CLSID> tavi_text_pages()
{
    return {CLSID_TestBehaviour, CLSID_TestValidation, com::CLSID_StockColorPage, com::CLSID_StockFontPage};
}

// The host's lookup: the two pages of this library by their class identifiers.
inline com::ComPtr<com::IClassFactory> test_page_factory(const com::CLSID& clsid)
{
    if (clsid == CLSID_TestBehaviour)
        return make_page_factory<Behaviour>();
    if (clsid == CLSID_TestValidation)
        return make_page_factory<Validation>();
    return nullptr;
}

// The helpers are public so that tables of edits can call them.
class PagesTest : public ::testing::Test {
public:
    ~PagesTest() override
    {
        frame.reset();
        EXPECT_EQ(app.pending_script_actions(), 0u) << "a message box the test expected never opened";
    }

    FakeControl& add_control(std::vector<com::CLSID> pages = tavi_text_pages())
    {
        font = make_fake(font_object_properties());
        controls.push_back(make_fake(tavi_text_properties(com::object_ref(font->unknown())), std::move(pages)));
        return *controls.back().get();
    }

    void open()
    {
        std::vector<com::ComPtr<com::IUnknown>> selection;
        for (const auto& control : controls)
            selection.emplace_back(control->unknown());
        frame = std::make_unique<PropertyPageFrame>(std::move(selection), test_page_factory);
        frame->open();
    }

    // One of the frame's own widgets (its buttons).
    Widget* find_button(std::string_view name) const
    {
        for (Widget* child : frame->children()) {
            if (child->name() == name)
                return child;
        }
        throw std::logic_error("the frame has no " + std::string(name));
    }

    // A field of a page, with that page shown as a click on its tab shows it.
    template<typename W>
    W& field(TextView page, std::string_view name)
    {
        const auto index = frame->find_page(page);
        if (!index)
            throw std::logic_error("no page " + to_utf8(page));
        frame->select_page(*index);
        auto* found = dynamic_cast<W*>(frame->find_field(*index, name));
        if (found == nullptr)
            throw std::logic_error("no field " + std::string(name) + " of that kind");
        return *found;
    }

    void choose(TextView page, std::string_view list, int16_t index)
    {
        ASSERT_TRUE(simulate::choose_item(field<ComboBox>(page, list), index)) << list;
    }
    void click(TextView page, std::string_view box) { ASSERT_TRUE(simulate::click(field<CheckBox>(page, box))) << box; }
    // Selects the field's whole text and types over it (an empty text deletes it).
    void type_over(TextView page, std::string_view name, TextView text)
    {
        TextBox& box = field<TextBox>(page, name);
        ASSERT_TRUE(simulate::focus(box)) << name;
        box.set_sel_start(0);
        box.set_sel_length(static_cast<int32_t>(box.text().size()));
        if (text.empty())
            ASSERT_TRUE(simulate::press_key(key::Delete));
        else
            ASSERT_TRUE(simulate::type_text(text));
    }

    // The puts of a control from the first one named `from` on.
    static std::vector<std::pair<Text, Variant>> puts_from(const FakeControl& control, TextView from)
    {
        for (size_t i = 0; i < control.puts.size(); ++i) {
            if (control.puts[i].first == from)
                return {control.puts.begin() + static_cast<std::ptrdiff_t>(i), control.puts.end()};
        }
        return {};
    }

    Application app;
    com::ComPtr<FakeControl> font;
    std::vector<com::ComPtr<FakeControl>> controls;
    std::unique_ptr<PropertyPageFrame> frame;
};

}  // namespace taviform::testing
