// The built-in sample form of `taviform serve`, as the host commands that build it.
#include "host/serve_sample.h"

#include <nlohmann/json.hpp>

namespace taviform {
namespace {

using nlohmann::json;

json create(const std::string& progid, const std::string& name, int top, const std::string& field)
{
    return {{"cmd", "create"}, {"progid", progid}, {"name", name}, {"left", 240}, {"top", top},
            {"width", 3000}, {"height", 315}, {"datafield", field}};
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

// Each box: a type with settings that show it off, and a data field so the SQL texts show.
void add_boxes(std::vector<json>& out)
{
    out.push_back(create("Taviform.TaviText", "OrderDate", 240, "order_date"));
    out.push_back(put("OrderDate", "Data_Type", i2(8)));
    out.push_back(put("OrderDate", "Show_Time", true));
    out.push_back(put("OrderDate", "Button_Style", i2(3)));
    out.push_back(create("Taviform.TaviText", "Price", 720, "price"));
    out.push_back(put("Price", "Data_Type", i2(7)));
    out.push_back(put("Price", "Button_Style", i2(2)));
    out.push_back(put("Price", "DisplayFormat", "Currency"));
    out.push_back(create("Taviform.TaviText", "Colour", 1200, "colour"));
    out.push_back(put("Colour", "Button_Style", i2(1)));
    out.push_back(put("Colour", "LimitToList", true));
    for (const char* colour : {"Red", "Green", "Blue"})
        out.push_back(add_item("Colour", colour));
    out.push_back(create("Taviform.TaviText", "Quantity", 1680, "quantity"));
    out.push_back(put("Quantity", "Data_Type", i2(4)));
    out.push_back(put("Quantity", "Min", 1));
    out.push_back(put("Quantity", "Max", 100));
    out.push_back(put("Quantity", "ShowErrors", true));
    out.push_back(put("Quantity", "MsgError", "Please enter a whole number from 1 to 100"));
    const char* others[][2] = {{"Number", "1"}, {"WholeNumber", "2"}, {"Integer", "3"}, {"Single", "5"}, {"Double", "6"}};
    int top = 2160;
    for (const auto& [name, type] : others) {
        out.push_back(create("Taviform.TaviText", name, top, name));
        out.push_back(put(name, "Data_Type", i2(std::stoi(type))));
        top += 480;
    }
}

}  // namespace

std::vector<std::string> sample_form_commands()
{
    std::vector<json> commands;
    commands.push_back({{"cmd", "form"}, {"name", "Form1"}});
    add_boxes(commands);
    commands.push_back({{"cmd", "create"}, {"progid", "Taviform.TCalXT"}, {"name", "Calendar1"},
                        {"left", 3600}, {"top", 240}});
    commands.push_back(put("Calendar1", "Appointment", "6/12/1998;6/20/1998;"));
    commands.push_back({{"cmd", "mode"}, {"run", true}});
    std::vector<std::string> lines;
    for (const json& command : commands)
        lines.push_back(command.dump());
    return lines;
}

}  // namespace taviform
