// Writes the snapshot fixtures of the browser tests: scenes built from the real toolkit.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

#include "platform/container/user_control.h"
#include "platform/ui/ui.h"

namespace taviform {
namespace {

// Builds a sample form, a pop-up list, a menu and two dialogs from the toolkit and writes a JSON
// snapshot of the application after each step. main creates the folder and write_scenes runs the
// steps in a fixed order on one Application and one form, so a change made for one scene, such as
// the typed "7", is still there in the later ones. Menus and dialogs are modal, so their snapshots
// are taken by callbacks registered beforehand. EntryBox and MonthGrid copy only the layout of the
// real controls and do no validation or date arithmetic.
constexpr Colour Blue = 0x00FF0000;
constexpr Colour Black = 0x00000000;
constexpr Colour White = 0x00FFFFFF;
// Red sits in the lowest byte and blue in the third, the reverse of the order used in web colours.
constexpr Colour Red = 0x000000FF;
constexpr Colour AppointmentColour = 0x00FFFF80;

// The drop button's glyph: a black triangle pointing down in a field of blue (the mask colour).
Picture triangle_picture()
{
    Picture picture = solid_picture(8, 6, Blue);
    for (int row = 0; row < 4; ++row)
        for (int x = row; x < 7 - row; ++x)
            picture.pixels[static_cast<size_t>((row + 1) * 8 + x)] = Black;
    return picture;
}

// A calendar page: white, framed in black, a red band on top.
Picture calendar_picture()
{
    Picture picture = solid_picture(16, 15, White);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool is_frame = x == 0 || x == 15 || y == 0 || y == 14;
            // Pixels are stored line by line: x 2, y 3 is at 3 * 16 + 2 = 50.
            const size_t at = static_cast<size_t>(y * 16 + x);
            if (is_frame)
                picture.pixels[at] = Black;
            else if (y < 4)
                picture.pixels[at] = Red;
        }
    return picture;
}

// An entry box with its inner text box and its two picture buttons, as the data-entry control
// lays them out.
class EntryBox : public UserControl {
public:
    // The buttons take a fixed 525 twips at the right and the text box gets the rest. With a width
    // of 2400 the box ends at 1875, the drop button at 2100 and the special button at 2400, so a
    // width of 525 or less leaves no room for text.
    EntryBox(std::string name, Twips width) : UserControl("TaviText")
    {
        set_name(std::move(name));
        set_back_colour(0x8000000A);
        set_fore_colour(system_colour::WindowText);
        move(0, 0, width, 315);
        m_box.move(0, 0, width - 525, 315);
        m_box.set_back_colour(system_colour::WindowBackground);
        m_box.set_fore_colour(system_colour::WindowText);
        m_button.move(width - 525, 0, 225, 315);
        m_special.move(width - 300, 0, 300, 315);
        for (CommandButton* button : {&m_button, &m_special}) {
            button->set_style(ButtonStyle::Graphical);
            button->set_mask_colour(Blue);
            button->set_mask_colour_used(true);
        }
        m_button.set_picture(triangle_picture());
        m_special.set_picture(calendar_picture());
        m_button.set_role("drop-button");
        m_special.set_role("special-button");
    }
    TextBox m_box{this, "TaviText"};
    CommandButton m_button{this, "Button"};
    CommandButton m_special{this, "Special"};
};

// A month of labels under a navigation bar, laid out as the calendar control does (June 1998).
class MonthGrid : public UserControl {
public:
    // The bar is filled from left to right without gaps: 0 to 300, 300 to 1830 and 1830 to 2115,
    // the same right edge as the seven columns below.
    MonthGrid() : UserControl("TCalXT")
    {
        set_name("Calendar1");
        move(0, 0, 2145, 2415);
        m_previous.move(0, 0, 300, 345);
        m_previous.set_caption(u"<");
        m_title.move(300, 0, 1530, 345);
        m_title.set_caption(u"June 1998");
        m_title.set_role("month-caption");
        m_next.move(1830, 0, 285, 345);
        m_next.set_caption(u">");
        lay_out_header();
        lay_out_cells();
    }

private:
    void lay_out_header()
    {
        const char16_t* initials[] = {u"M", u"T", u"W", u"T", u"F", u"S", u"S"};
        for (int16_t i = 0; i < 7; ++i) {
            Label& header = m_header(i);
            // The headers start 15 twips above the bottom of the bar at 345 and end at 615, where
            // the first row of cells begins.
            header.move(15 + 300 * i, 330, 300, 285);
            header.set_caption(initials[i]);
            header.set_border_style(1);
            header.set_alignment(2);
            header.set_font_bold(true);
            header.set_back_colour(system_colour::WindowBackground);
            header.set_fore_colour(system_colour::WindowText);
            header.set_role("weekday");
        }
    }

    void lay_out_cells()
    {
        for (int16_t i = 0; i < 42; ++i) {
            Label& cell = m_cells(i);
            const int16_t row = i / 7;
            // The sixth row sits at 2100 and not at the regular 2115, so it overlaps the fifth by
            // 15 twips and ends at 2400, inside the grid's height of 2415.
            cell.move(15 + 300 * (i % 7), row < 5 ? 615 + 300 * row : 2100, 300, 300);
            cell.set_alignment(2);
            cell.set_fore_colour(system_colour::ButtonText);
            // Cell 7 holds day 1, so the whole first row is blank and the month begins in the
            // second. The columns start on Monday, as June 1998 does; cell 36 holds day 30.
            const int day = i - 6;
            const bool is_in_month = day >= 1 && day <= 30;
            cell.set_caption(is_in_month ? to_text(std::to_string(day)) : Text());
            // Cells outside the month remain in place, without a caption and disabled.
            cell.set_enabled(is_in_month);
            // Day 12 carries the appointment colour and day 10 the border, so the snapshot shows
            // both kinds of marked day, on separate cells.
            cell.set_back_colour(day == 12 ? AppointmentColour : system_colour::WindowBackground);
            cell.set_border_style(day == 10 ? 1 : 0);
            cell.set_role("day");
        }
    }

    CommandButton m_previous{this, "Command1"};
    CommandButton m_title{this, "Command2"};
    CommandButton m_next{this, "Command3"};
    ControlArray<Label> m_header{this, "Label1", 7};
    ControlArray<Label> m_cells{this, "CdateC", 42};
};

// The sample form: entry boxes (one showing the error display), a list, a check box, a frame with
// a drop-down list, buttons (one disabled) and the month grid.
class SampleForm {
public:
    SampleForm()
    {
        m_form.set_caption(u"Sample form");
        m_form.move(600, 600, 9000, 4800);
        // The entry boxes and the calendar are built without a parent and attached here; the other
        // widgets name theirs when they are constructed.
        m_date.set_parent(&m_form);
        m_date.move(240, 240);
        m_date.m_box.set_text(u"12/06/1998");
        m_long.set_parent(&m_form);
        m_long.move(240, 720);
        m_long.m_box.set_text(u"12.5");
        // The error display is set by hand, since nothing in this box judges "12.5".
        m_long.m_box.set_fore_colour(Red);
        m_long.m_box.set_font_bold(true);
        // An empty picture replaces the calendar page that the EntryBox constructor put on the
        // button.
        m_long.m_special.set_picture(Picture());
        m_list.move(240, 1200, 2400, 1050);
        for (const char16_t* colour : {u"Red", u"Green", u"Blue"})
            m_list.add_item(colour);
        m_list.set_list_index(1);
        lay_out_rest();
    }

    void show()
    {
        m_form.show();
        simulate::focus(m_date.m_box);
        // Selects the two characters after the first slash, the "06" of "12/06/1998", so that the
        // snapshot contains a selection inside the text.
        m_date.m_box.set_sel_start(3);
        m_date.m_box.set_sel_length(2);
    }

    // Declared first because members are built in declaration order and those below are given its
    // address. It is also destroyed last, after the widgets on it.
    Form m_form{"Form1"};
    EntryBox m_date{"TaviText1", 2400};
    EntryBox m_long{"TaviText2", 2400};
    ListBox m_list{&m_form, "List1"};
    MonthGrid m_calendar;

private:
    void lay_out_rest()
    {
        m_required.move(240, 2400, 1800, 255);
        m_required.set_caption(u"&Required");
        m_required.set_value(1);
        m_time.move(240, 2760, 2400, 600);
        m_time.set_caption(u"Time");
        // The combo box is a child of the frame, so this position counts from the frame's corner
        // and not from the form's.
        m_hour.move(90, 210, 735, 315);
        for (int hour = 1; hour <= 24; ++hour)
            m_hour.add_item(to_text((hour < 10 ? "0" : "") + std::to_string(hour)));
        // Index 8 is the ninth entry, "09", because the hours start at "01".
        m_hour.set_list_index(8);
        m_ok.move(240, 3600, 1095, 345);
        m_ok.set_caption(u"&OK");
        m_ok.set_default(true);
        m_off.move(1440, 3600, 1200, 345);
        m_off.set_caption(u"&Disabled");
        m_off.set_enabled(false);
        m_calendar.set_parent(&m_form);
        m_calendar.move(3000, 240);
        m_outline.move(5400, 240, 1200, 900);
        m_outline.set_border_colour(Blue);
        m_outline.set_border_width(2);
        // An outline over the whole client area, as the calculator frames itself: drawn last, it
        // lies above every widget, and clicks must still reach them.
        m_frame.move(0, 0, m_form.inner_width(), m_form.inner_height());
    }

    CheckBox m_required{&m_form, "Check1"};
    Frame m_time{&m_form, "Frame1"};
    ComboBox m_hour{&m_time, "Combo1", ComboStyle::DropDownList};
    CommandButton m_ok{&m_form, "Command1"};
    CommandButton m_off{&m_form, "Command2"};
    Shape m_outline{&m_form, "Shape1"};
    Shape m_frame{&m_form, "Shape2"};
};

// The value-list pop-up: a borderless black form with the list inside a 5-twip frame, placed
// under the first entry box.
class ValuePopUp {
public:
    ValuePopUp()
    {
        m_form.set_border_style(border_style::None);
        m_form.set_back_colour(Black);
        m_form.set_caption(u"Form1");
        m_form.move(900, 1455, 2400, 1815);
        // Leaves 5 twips free on every side (5 + 2390 + 5 = 2400 and 5 + 1805 + 5 = 1815), where
        // the black form shows through as the frame.
        m_list.move(5, 5, 2390, 1805);
        // Otherwise the list could shrink to a whole number of rows, and the lower edge of the
        // frame would grow thicker.
        m_list.set_integral_height(false);
        for (const char16_t* colour : {u"Red", u"Green", u"Blue"})
            m_list.add_item(colour);
    }
    Form m_form{"PopUpValue"};
    ListBox m_list{&m_form, "List1"};
};

// Captures the whole current application, not a single form, and replaces an earlier file of the
// same name. The folder has to exist already, because opening the stream creates no directories.
void write_scene(const std::filesystem::path& folder, const std::string& name)
{
    std::ofstream out(folder / (name + ".json"));
    out << snapshot(Application::current()).dump(1) << '\n';
}

void write_menu_scene(const std::filesystem::path& folder, SampleForm& sample)
{
    PopupMenu menu(&sample.m_calendar, "mnupopup", u"mnupopup");
    menu.add_item("mnugototoday", u"Go to &Today");
    menu.add_item("mnugoto", u"&Go to...");
    menu.add_item("mnuhyphen", u"-");
    menu.add_item("mnunextmonth", u"Next &month").is_enabled = false;
    menu.add_item("mnutomorrow", u"Tomorro&w");
    // Registered before the menu opens, because popup returns only when the menu is closed. The
    // callback writes the scene while the menu is up and then dismisses it; without that the
    // program would wait here.
    simulate::when_modal([&] {
        write_scene(folder, "menu");
        simulate::dismiss_menu();
    });
    menu.popup(sample.m_calendar, 300, 345, "mnugototoday");
}

void write_box_scenes(const std::filesystem::path& folder)
{
    Application& app = Application::current();
    simulate::when_modal([&] {
        write_scene(folder, "message_box");
        simulate::answer_message_box();
    });
    app.message_box(u"Please enter a whole number between 1 and 10", u"Data Entry Invalid");
    // Registered only after the first box has been answered, so each callback meets the dialog it
    // is meant for.
    simulate::when_modal([&] {
        write_scene(folder, "input_box");
        simulate::cancel_input_box();
    });
    app.input_box(u"Please enter the date you want to jump to", {}, u"");
}

void write_scenes(const std::filesystem::path& folder)
{
    // Comes before the form because the toolkit and write_scene work on the current application,
    // which has to outlive everything shown in it.
    Application app;
    SampleForm sample;
    sample.show();
    write_scene(folder, "form");
    // The typed character replaces the selection left by show, so the date box goes from
    // "12/06/1998" to "12/7/1998".
    simulate::type_text(u"7");
    write_scene(folder, "form_typed");
    {
        // The inner block destroys the pop-up once its scene is written, which keeps it out of the
        // menu and dialog scenes.
        ValuePopUp popup;
        popup.m_form.show();
        popup.m_list.set_text(u"Green");
        write_scene(folder, "popup_value");
    }
    // Puts the focus on the date box again after the pop-up, so the remaining scenes do not depend
    // on where closing it left the focus.
    simulate::focus(sample.m_date.m_box);
    write_menu_scene(folder, sample);
    write_box_scenes(folder);
}

}  // namespace
}  // namespace taviform

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: web_fixture_scenes FOLDER\n";
        return 2;
    }
    // Creates missing parent folders as well and accepts a folder that already exists.
    std::filesystem::create_directories(argv[1]);
    taviform::write_scenes(argv[1]);
    return 0;
}
