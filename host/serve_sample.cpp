// The built-in sample form of `taviform serve`, as the host commands that build it.
#include "host/serve_sample.h"

#include <nlohmann/json.hpp>

namespace taviform {
namespace {

using nlohmann::json;

constexpr int row_height = 420;
constexpr int label_left = 240;
constexpr int box_left = 2880;

json create(const std::string& progid, const std::string& name, int top, const std::string& field)
{
    return {{"cmd", "create"}, {"progid", progid}, {"name", name}, {"left", box_left}, {"top", top},
            {"width", 2640}, {"height", 315}, {"datafield", field}};
}

// The caption label before a box names its type and its rules; its access letter reaches the box.
json caption(const std::string& name, const std::string& text, int top)
{
    return {{"cmd", "label"}, {"name", "lbl" + name}, {"caption", text}, {"left", label_left}, {"top", top + 45},
            {"width", box_left - label_left - 120}, {"height", 255}};
}

json put(const std::string& target, const std::string& member, json value)
{
    return {{"cmd", "put"}, {"target", target}, {"member", member}, {"value", std::move(value)}};
}

json add_item(const std::string& target, const std::string& item)
{
    return {{"cmd", "call"}, {"target", target}, {"member", "AddItem"}, {"args", json::array({item})}};
}

json i2(int value) { return {{"vt", "I2"}, {"v", value}}; }

struct SampleBox {
    const char* name;
    const char* caption;
    int data_type;
};

// One box per data type, each with its caption, a data field so the SQL texts show, and settings
// that show the type off.
void add_boxes(std::vector<json>& out)
{
    const SampleBox boxes[] = {
        {"OrderDate", "&Order date (Date, picker):", 8},     {"Price", "&Price (Currency, calculator):", 7},
        {"Colour", "Co&lour (Text from the list):", 0},       {"Quantity", "&Quantity (Long, 1 to 100):", 4},
        {"Number", "&Number (any number):", 1},               {"WholeNumber", "&Whole number (no fraction):", 2},
        {"Integer", "&Integer (-32768 to 32767):", 3},        {"Single", "&Single (single precision):", 5},
        {"Double", "&Double (double precision):", 6},
    };
    int top = 240;
    for (const SampleBox& box : boxes) {
        out.push_back(caption(box.name, box.caption, top));
        out.push_back(create("Taviform.TaviText", box.name, top, box.name));
        out.push_back(put(box.name, "Data_Type", i2(box.data_type)));
        top += row_height;
    }
    out.push_back(put("OrderDate", "Show_Time", true));
    // The special button alone, so that F4 opens the date picker (a drop button would take F4 first).
    out.push_back(put("OrderDate", "Button_Style", i2(2)));
    out.push_back(put("Price", "Button_Style", i2(2)));
    out.push_back(put("Price", "DisplayFormat", "Currency"));
    out.push_back(put("Colour", "Button_Style", i2(1)));
    out.push_back(put("Colour", "LimitToList", true));
    for (const char* colour : {"Red", "Green", "Blue"})
        out.push_back(add_item("Colour", colour));
    // An empty number box is invalid: the bounded box starts at its least value, so that merely
    // passing through it asks nothing.
    out.push_back(put("Quantity", "Min", 1));
    out.push_back(put("Quantity", "Max", 100));
    out.push_back(put("Quantity", "Text", "1"));
    out.push_back(put("Quantity", "ShowErrors", true));
    out.push_back(put("Quantity", "MsgError", "Please enter a whole number from 1 to 100"));
}

}  // namespace

std::vector<std::string> sample_form_commands()
{
    std::vector<json> commands;
    // Room right of the calendar for a control from the designer's toolbox, a calendar included.
    commands.push_back({{"cmd", "form"}, {"name", "Form1"}, {"width", 10560}, {"height", 4500}});
    add_boxes(commands);
    commands.push_back({{"cmd", "create"}, {"progid", "Taviform.TCalXT"}, {"name", "Calendar1"},
                        {"left", 5760}, {"top", 240}});
    commands.push_back(put("Calendar1", "Appointment", "6/12/1998;6/20/1998;"));
    commands.push_back({{"cmd", "mode"}, {"run", true}});
    std::vector<std::string> lines;
    for (const json& command : commands)
        lines.push_back(command.dump());
    return lines;
}

}  // namespace taviform
