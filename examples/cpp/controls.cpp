// Puts a TaviText and a TCalXT on a form of the runtime's container, sets and reads their
// properties through the slots of their dual interfaces, hears the entry box's events, plays the
// user typing a date, saves the form to a form file and opens it again. It prints what it saw
// (examples/controls.expected) and stops at the first surprise. Build it against an installed
// Taviform (see CMakeLists.txt, or `pkg-config --cflags --libs taviform`) after `taviform register`
// on the installed module. It uses the C++ face taviform/taviform.hpp; examples/c does the same
// through the raw interfaces.
#include <taviform/taviform.hpp>

#include <cstdio>
#include <string>

namespace {

using taviform::Bstr;
using taviform::TaviText;
using taviform::TCalXT;

void expect(bool condition, const char* what)
{
    if (!condition)
        throw std::logic_error(std::string("unexpected: ") + what);
}

std::string date_text(DATE date) { return taviform::Variant::date(date).to_utf8(); }

std::string entry_text(const TaviText& box)
{
    const bool ok = box.get(&_TaviText::get_DataOK) == VARIANT_TRUE;
    return "Text \"" + box.get(&_TaviText::get_Text).utf8() + "\", DataOK " + (ok ? "True" : "False");
}

// What the entry box's events said; it outlives the form, whose controls may still raise events.
struct Heard {
    int changes = 0;
    int data_errors = 0;
};

void use_entry_box(const taviform::Form& form, const TaviText& box, const Heard& heard)
{
    box.put(&_TaviText::put_Data_Type, TaviText_Data_Type_Date);
    box.put(&_TaviText::put_Text, Bstr(u"6/12/1998"));
    std::printf("Entry: Data_Type %d, %s\n", box.get(&_TaviText::get_Data_Type), entry_text(box).c_str());

    box.put(&_TaviText::put_Text, Bstr(u"not a date"));
    std::printf("Entry: %s, %s\n", entry_text(box).c_str(), heard.data_errors > 0 ? "DataError heard" : "no DataError");

    // An index beyond the empty list: the slot fails with error 380, the error object describing it.
    try {
        box.put(&_TaviText::put_ListIndex, 5);
        expect(false, "error 380 for an index beyond the list");
    } catch (const taviform::Error& refused) {
        expect(refused.number() == 380, "error 380 for an index beyond the list");
        std::printf("ListIndex = 5 on an empty list: error %d, \"%s\"\n", refused.number(),
                    refused.description().c_str());
    }

    // The user clears the box and types a date into it.
    box.put(&_TaviText::put_Text, Bstr(u""));
    form.focus(u"Entry");
    taviform::Form::type(u"7/4/1999");
    std::printf("typed into Entry: %s\n", entry_text(box).c_str());
    expect(heard.changes > 0, "the entry box raises Change");
}

void run()
{
    Heard heard;
    {
        taviform::Form form(u"Example");
        form.set_user_mode(true);
        auto box = form.add<TaviText>(u"Taviform.TaviText", u"Entry", {120, 120, 2400, 315}, u"OrderDate");
        auto calendar = form.add<TCalXT>(u"Taviform.TCalXT", u"Calendar", {120, 600, 3000, 2400});
        box.on_change([&] { ++heard.changes; }).on_data_error([&] { ++heard.data_errors; });
        use_entry_box(form, box, heard);

        calendar.put(&_TCalXT::put_SelDate, 35996.0);  // 20 July 1998
        std::printf("Calendar: SelDate %s\n", date_text(calendar.get(&_TCalXT::get_SelDate)).c_str());
        form.save(u"controls.form");
    }

    const auto reopened = taviform::Form::open(u"controls.form");
    const auto box = reopened.control<TaviText>(0);
    const auto calendar = reopened.control<TCalXT>(1);
    std::printf("controls.form opened again: Entry Data_Type %d, %s; Calendar SelDate %s\n",
                box.get(&_TaviText::get_Data_Type), entry_text(box).c_str(),
                date_text(calendar.get(&_TCalXT::get_SelDate)).c_str());
    std::remove("controls.form");
}

}  // namespace

int main()
{
    CoInitialize(nullptr);
    int status = 0;
    try {
        run();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        status = 1;
    }
    CoUninitialize();
    return status;
}
