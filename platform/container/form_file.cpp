// Form files: writing and strictly reading the JSON form format, saved atomically.
#include "platform/container/form_file.h"

#include <cmath>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "common/safe_file.h"

#include "platform/container/json_text.h"
#include "platform/container/typed_json.h"

namespace taviform {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

constexpr const char* format_name = "Taviform form";

[[noreturn]] void fail(const std::string& place, const std::string& problem)
{
    throw JsonShapeError(place + ": " + problem);
}

ordered_json bag_to_json(const PropertyBag& bag)
{
    ordered_json entries = ordered_json::array();
    for (const PropertyBag::Entry& entry : bag.entries()) {
        ordered_json item;
        item["key"] = to_utf8(entry.key);
        if (entry.bag)
            item["bag"] = bag_to_json(*entry.bag);
        else
            item["value"] = variant_to_json<ordered_json>(entry.value);
        entries.push_back(std::move(item));
    }
    return entries;
}

void put_place(ordered_json& out, const Rect& place)
{
    out["left"] = place.left;
    out["top"] = place.top;
    out["width"] = place.width;
    out["height"] = place.height;
}

ordered_json control_to_json(const FormControl& control)
{
    ordered_json out;
    out["class"] = control.class_id;
    out["name"] = control.name;
    out["index"] = control.index;
    put_place(out, control.place);
    out["extender"] = bag_to_json(control.extender);
    out["properties"] = bag_to_json(control.properties);
    return out;
}

// Rejects a field the format does not have, and names the first one missing.
void expect_fields(const json& object, std::initializer_list<const char*> fields, const std::string& place,
                   std::initializer_list<const char*> optional_fields = {})
{
    if (!object.is_object())
        fail(place, "an object is expected");
    for (const auto& [key, unused] : object.items()) {
        bool known = false;
        for (const char* field : fields)
            known = known || key == field;
        for (const char* field : optional_fields)
            known = known || key == field;
        if (!known)
            fail(place, "unexpected field \"" + key + "\"");
    }
    for (const char* field : fields)
        if (!object.contains(field))
            fail(place, "the field \"" + std::string(field) + "\" is missing");
}

std::string string_field(const json& object, const char* field, const std::string& place)
{
    const json& v = object.at(field);
    if (!v.is_string() || v.get_ref<const std::string&>().empty())
        fail(place + "." + field, "a non-empty string is expected");
    return v.get<std::string>();
}

Twips twips_field(const json& object, const char* field, const std::string& place)
{
    const json& v = object.at(field);
    if (!v.is_number() || !std::isfinite(v.get<double>()))
        fail(place + "." + field, "a number of twips is expected");
    return v.get<double>();
}

Rect place_fields(const json& object, const std::string& place)
{
    Rect read;
    read.left = twips_field(object, "left", place);
    read.top = twips_field(object, "top", place);
    read.width = twips_field(object, "width", place);
    read.height = twips_field(object, "height", place);
    return read;
}

// `depth` counts the bags around this list; refusing a deeper one keeps a hostile file from using
// up the stack.
PropertyBag bag_from_json(const json& entries, const std::string& place, int depth = 0)
{
    if (depth > max_nested_bags)
        fail(place, "bags are nested too deeply (" + std::to_string(max_nested_bags) + " levels at the most)");
    if (!entries.is_array())
        fail(place, "an array of entries is expected");
    PropertyBag bag;
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string at = place + "[" + std::to_string(i) + "]";
        const json& entry = entries[i];
        bool is_nested = entry.is_object() && entry.contains("bag");
        expect_fields(entry, {"key", is_nested ? "bag" : "value"}, at);
        Text key = to_text(string_field(entry, "key", at));
        at += " (\"" + to_utf8(key) + "\")";
        if (bag.contains(key))
            fail(at, "the key appears twice");
        if (is_nested)
            bag.put_bag(key, bag_from_json(entry.at("bag"), at + ".bag", depth + 1));
        else
            bag.put(key, variant_from_json(entry.at("value"), at + ".value"));
    }
    return bag;
}

FormControl control_from_json(const json& object, const std::string& place)
{
    expect_fields(object, {"class", "name", "index", "left", "top", "width", "height", "extender", "properties"}, place);
    FormControl control;
    control.class_id = string_field(object, "class", place);
    control.name = string_field(object, "name", place);
    const std::optional<int64_t> index = whole_number_within(object.at("index"), -1, INT16_MAX);
    if (!index)
        fail(place + ".index", "-1 or a control-array index is expected");
    control.index = static_cast<int16_t>(*index);
    control.place = place_fields(object, place);
    control.extender = bag_from_json(object.at("extender"), place + ".extender");
    control.properties = bag_from_json(object.at("properties"), place + ".properties");
    return control;
}

// A form and a caption label share their head: a name, a caption and a place.
template<typename Captioned>
void read_head(const json& object, const std::string& place, Captioned& out)
{
    out.name = string_field(object, "name", place);
    if (!object.at("caption").is_string())
        fail(place + ".caption", "a string is expected");
    out.caption = to_text(object.at("caption").get<std::string>());
    out.place = place_fields(object, place);
}

template<typename Captioned>
ordered_json head_to_json(const Captioned& item)
{
    ordered_json out;
    out["name"] = item.name;
    out["caption"] = to_utf8(item.caption);
    put_place(out, item.place);
    return out;
}

FormLabel label_from_json(const json& object, const std::string& place)
{
    expect_fields(object, {"name", "caption", "left", "top", "width", "height"}, place);
    FormLabel label;
    read_head(object, place, label);
    return label;
}

FormDescription form_from_object(const json& root)
{
    expect_fields(root, {"format", "version", "form"}, "the file");
    if (root.at("format") != format_name)
        fail("format", "this is no Taviform form file");
    if (root.at("version") != form_file_version)
        fail("version", "version " + root.at("version").dump() + " is not supported");
    const json& object = root.at("form");
    expect_fields(object, {"name", "caption", "left", "top", "width", "height", "controls"}, "form", {"labels"});
    FormDescription form;
    read_head(object, "form", form);
    const json& controls = object.at("controls");
    if (!controls.is_array())
        fail("form.controls", "an array of controls is expected");
    for (size_t i = 0; i < controls.size(); ++i)
        form.controls.push_back(control_from_json(controls[i], "form.controls[" + std::to_string(i) + "]"));
    if (object.contains("labels")) {
        const json& labels = object.at("labels");
        if (!labels.is_array())
            fail("form.labels", "an array of labels is expected");
        for (size_t i = 0; i < labels.size(); ++i)
            form.labels.push_back(label_from_json(labels[i], "form.labels[" + std::to_string(i) + "]"));
    }
    return form;
}

}  // namespace

std::string form_to_json(const FormDescription& form)
{
    ordered_json body = head_to_json(form);
    body["controls"] = ordered_json::array();
    for (const FormControl& control : form.controls)
        body["controls"].push_back(control_to_json(control));
    if (!form.labels.empty()) {
        body["labels"] = ordered_json::array();
        for (const FormLabel& label : form.labels)
            body["labels"].push_back(head_to_json(label));
    }
    ordered_json root;
    root["format"] = format_name;
    root["version"] = form_file_version;
    root["form"] = std::move(body);
    return root.dump(2) + "\n";
}

FormDescription form_from_json(std::string_view text, const std::string& source)
{
    json root;
    try {
        root = read_json_text<json>(text);
    } catch (const JsonTextError& e) {
        switch (e.problem()) {
        case JsonTextError::Problem::Malformed:
            throw FormFileError(source + ": not a complete JSON text (at byte " + std::to_string(e.byte()) + ")");
        case JsonTextError::Problem::TooDeep:
            throw FormFileError(source + ": " + e.what());
        case JsonTextError::Problem::NumberOutOfRange:
            throw FormFileError(source + ": not a JSON text a form can be read from (a number out of range)");
        }
    }
    try {
        return form_from_object(root);
    } catch (const JsonShapeError& e) {
        throw FormFileError(source + ": " + e.what());
    }
}

void save_form_file(const std::filesystem::path& path, const FormDescription& form)
{
    try {
        replace_file(path, form_to_json(form), 0644);
    } catch (const JsonShapeError& e) {
        throw FormFileError(path.string() + ": " + e.what());
    } catch (const FileError& e) {
        throw FormFileError(e.what());
    }
}

FormDescription load_form_file(const std::filesystem::path& path)
{
    std::string text;
    try {
        text = read_regular_file(path, Links::Refuse, max_form_file_size);
    } catch (const FileError& e) {
        throw FormFileError(e.what());
    }
    return form_from_json(text, path.string());
}

}  // namespace taviform
