// Form files: writing the JSON form format, reading it in one pass or strictly, saving atomically.
#include "platform/container/form_file.h"

#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/safe_file.h"

#include "platform/container/json_text.h"
#include "platform/container/typed_json.h"

namespace taviform {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Turns a FormDescription into indented JSON text and back. Writing builds an ordered_json tree
// and dumps it. Reading first walks the text once, accepting just the writer's field order and
// reporting nothing; where that gives up, the text is parsed into a tree and walked by field name,
// and the first fault found is reported with its place. Both readers share the checks of single
// values, and the public functions turn inner errors into FormFileError. A change of the format
// has to be made in the writer and in both readers together.
constexpr const char* format_name = "Taviform form";

// The place reads as a path into the file, so a message comes out as: form.controls[2].index: -1
// or a control-array index is expected. Callers rely on this never returning and use the checked
// value right after it.
[[noreturn]] void fail(const std::string& place, const std::string& problem)
{
    throw JsonShapeError(place + ": " + problem);
}

// A place's fields in the order files hold them.
constexpr std::pair<const char*, Twips Rect::*> place_fields[] = {
    {"left", &Rect::left}, {"top", &Rect::top}, {"width", &Rect::width}, {"height", &Rect::height}};

// ordered_json keeps insertion order, so the point where a caller calls this decides where the
// four fields stand in the file. The reading in one pass goes through the same table and expects
// them in that order.
void put_place(ordered_json& out, const Rect& place)
{
    for (const auto& [field, edge] : place_fields)
        out[field] = place.*edge;
}

// A bag becomes an array of objects, not one object, so the entries keep their order. The key is
// put in before the value or nested bag because the reading in one pass needs it first. An empty
// bag gives an empty array.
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


// The order of these assignments is the order in the file, and control_read_directly expects
// exactly that. Moving a field here alone would send each form with controls through the slower
// second reading.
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

// The fields of each object in the writer's order; a form's labels are written only when it has
// any.
constexpr std::string_view file_fields[] = {"format", "version", "form"};
constexpr std::string_view form_fields[] = {"name", "caption", "left", "top", "width", "height", "controls", "labels"};
constexpr std::string_view control_fields[] = {"class", "name", "index", "left", "top",
                                               "width", "height", "extender", "properties"};
constexpr std::string_view label_fields[] = {"name", "caption", "left", "top", "width", "height"};
constexpr size_t form_fields_always = std::size(form_fields) - 1;  // all but "labels"

// Rejects a field the format does not have, and names the first one missing.
void expect_fields(const json& object, std::span<const std::string_view> fields, const std::string& place,
                   std::span<const std::string_view> optional_fields = {})
{
    if (!object.is_object())
        fail(place, "an object is expected");
    for (const auto& [key, unused] : object.items()) {
        bool known = false;
        for (const std::string_view field : fields)
            known = known || key == field;
        for (const std::string_view field : optional_fields)
            known = known || key == field;
        if (!known)
            fail(place, "unexpected field \"" + key + "\"");
    }
    for (const std::string_view field : fields)
        if (!object.contains(field))
            fail(place, "the field \"" + std::string(field) + "\" is missing");
}

// The rules of the fields' values, which both readers apply; `place` and `field` name the field
// in the message.
std::string non_empty_string(const json& v, const std::string& place, const char* field)
{
    // The type test has to come first: get_ref throws the library's own error, without a place, on
    // anything but a string.
    if (!v.is_string() || v.get_ref<const std::string&>().empty())
        fail(place + "." + field, "a non-empty string is expected");
    return v.get<std::string>();
}

// Unlike a name, a caption may be empty.
Text caption_value(const json& v, const std::string& place)
{
    if (!v.is_string())
        fail(place + ".caption", "a string is expected");
    return to_text(v.get_ref<const std::string&>());
}

int16_t index_value(const json& v, const std::string& place)
{
    // Both limits fit int16_t, so the cast below cannot change the value: 40000 is refused instead
    // of wrapping to -25536.
    const std::optional<int64_t> index = whole_number_within(v, -1, INT16_MAX);
    if (!index)
        fail(place + ".index", "-1 or a control-array index is expected");
    return static_cast<int16_t>(*index);
}

Twips twips_value(const json& v, const std::string& place, const char* field)
{
    // The type is tested first because get<double> throws on a non-number. Whole, fractional and
    // negative numbers all pass.
    if (!v.is_number() || !std::isfinite(v.get<double>()))
        fail(place + "." + field, "a number of twips is expected");
    return v.get<double>();
}


// The field must be known to exist, so expect_fields has to have run on the object.
std::string string_field(const json& object, const char* field, const std::string& place)
{
    return non_empty_string(object.at(field), place, field);
}

Rect place_from_json(const json& object, const std::string& place)
{
    Rect read;
    for (const auto& [field, edge] : place_fields)
        read.*edge = twips_value(object.at(field), place, field);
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
        const std::string_view entry_fields[] = {"key", is_nested ? "bag" : "value"};
        expect_fields(entry, entry_fields, at);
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
    expect_fields(object, control_fields, place);
    FormControl control;
    control.class_id = string_field(object, "class", place);
    control.name = string_field(object, "name", place);
    control.index = index_value(object.at("index"), place);
    control.place = place_from_json(object, place);
    control.extender = bag_from_json(object.at("extender"), place + ".extender");
    control.properties = bag_from_json(object.at("properties"), place + ".properties");
    return control;
}

// A form and a caption label share their head: a name, a caption and a place.
template<typename Captioned>
void read_head(const json& object, const std::string& place, Captioned& out)
{
    // The caller has already checked the fields, since the form and a label allow different ones
    // beyond these.
    out.name = string_field(object, "name", place);
    out.caption = caption_value(object.at("caption"), place);
    out.place = place_from_json(object, place);
}

template<typename Captioned>
ordered_json head_to_json(const Captioned& item)
{
    // The head goes in first; form_to_json then appends the controls and labels to the returned
    // object, while a label is written as it is.
    ordered_json out;
    out["name"] = item.name;
    out["caption"] = to_utf8(item.caption);
    put_place(out, item.place);
    return out;
}

FormLabel label_from_json(const json& object, const std::string& place)
{
    expect_fields(object, label_fields, place);
    FormLabel label;
    read_head(object, place, label);
    return label;
}

FormDescription form_from_object(const json& root)
{
    expect_fields(root, file_fields, "the file");
    if (root.at("format") != format_name)
        fail("format", "this is no Taviform form file");
    if (root.at("version") != form_file_version)
        fail("version", "version " + root.at("version").dump() + " is not supported");
    const json& object = root.at("form");
    expect_fields(object, std::span(form_fields).first(form_fields_always), "form",
                  std::span(form_fields).subspan(form_fields_always));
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

// The common case, a file as form_to_json writes it, read in one pass straight into the form from
// the JSON library's SAX events: its fields in the writer's order, every value valid. Anything
// else the reading above reads again and names the fault of, so that both give the same forms and
// the same messages.
const std::string unnamed;  // this reading never reports, so it names no places

// The `edge`th field of a place, from "left"; false past "height".
bool read_place_field(Rect& place, size_t edge, const json& v)
{
    if (edge >= std::size(place_fields))
        return false;
    const auto& [field, member] = place_fields[edge];
    place.*member = twips_value(v, unnamed, field);
    return true;
}

// A form's or a caption label's head: its name, its caption and its place.
template<typename Captioned>
bool read_head_field(Captioned& out, size_t field, const json& v)
{
    switch (field) {
    case 0: out.name = non_empty_string(v, unnamed, "name"); return true;
    case 1: out.caption = caption_value(v, unnamed); return true;
    default: return read_place_field(out.place, field - 2, v);
    }
}

bool read_control_field(FormControl& control, size_t field, const json& v)
{
    switch (field) {
    case 0: control.class_id = non_empty_string(v, unnamed, "class"); return true;
    case 1: control.name = non_empty_string(v, unnamed, "name"); return true;
    case 2: control.index = index_value(v, unnamed); return true;
    default: return read_place_field(control.place, field - 3, v);
    }
}

// The SAX handler: a stack of the arrays and objects open, each of one shape of the format. Every
// step returns false where the text leaves the writer's shape, which ends the reading; a value the
// format's rules refuse throws their JsonShapeError.
class FormReader {
public:
    bool null() { return scalar(nullptr); }
    bool boolean(bool value) { return scalar(value); }
    bool number_integer(int64_t value) { return scalar(value); }
    bool number_unsigned(uint64_t value) { return scalar(value); }
    bool number_float(double value, const std::string&) { return scalar(value); }
    bool string(std::string& value) { return scalar(std::move(value)); }
    bool binary(json::binary_t&) { return false; }
    bool parse_error(size_t, const std::string&, const json::exception&) { return false; }

    bool key(std::string& name);
    bool start_object(size_t);
    bool end_object();
    bool start_array(size_t);
    bool end_array();

    FormDescription& form() { return m_form; }

private:
    enum class Shape { File, Form, Controls, Control, Labels, Label, Bag, Entry, Value };

    struct Open {
        Shape shape = Shape::File;
        size_t fields = 0;       // an object's fields read so far
        PropertyBag bag;         // a bag's entries so far
        Text key;                // an entry's key
        bool holds_bag = false;  // an entry's "bag" rather than its "value"
        std::string member;      // a tagged value's member being read
        json value;              // a tagged value's members so far
    };

    static std::span<const std::string_view> fields_of(Shape shape);
    static bool is_object(Shape shape) { return !fields_of(shape).empty() || shape == Shape::Entry; }
    // The name of the field of `open` that is being read; empty past the last.
    static std::string_view field_now(const Open& open);
    bool scalar(json value);
    void push(Shape shape) { m_open.emplace_back().shape = shape; }
    // The value of the current field of the object now on top has been read.
    void field_read();

    Open& top() { return m_open.back(); }
    // The bag an entry on top belongs to, just below it.
    PropertyBag& entry_bag() { return m_open[m_open.size() - 2].bag; }

    FormDescription m_form;
    std::vector<Open> m_open;
    int m_bags_open = 0;
};

std::span<const std::string_view> FormReader::fields_of(Shape shape)
{
    switch (shape) {
    case Shape::File: return file_fields;
    case Shape::Form: return form_fields;
    case Shape::Control: return control_fields;
    case Shape::Label: return label_fields;
    default: return {};
    }
}

bool FormReader::key(std::string& name)
{
    Open& open = top();
    switch (open.shape) {
    case Shape::Entry:
        if (open.fields == 1 && (name == "value" || name == "bag")) {
            open.holds_bag = name == "bag";
            return true;
        }
        return open.fields == 0 && name == "key";
    case Shape::Value:
        // A repeated member gives up.
        open.member = std::move(name);
        return !open.value.contains(open.member);
    default: return !name.empty() && field_now(open) == name;
    }
}

bool FormReader::scalar(json value)
{
    if (m_open.empty())
        return false;
    Open& open = top();
    bool is_read = false;
    switch (open.shape) {
    case Shape::File:
        is_read = (open.fields == 0 && value == format_name) || (open.fields == 1 && value == form_file_version);
        break;
    case Shape::Form: is_read = read_head_field(m_form, open.fields, value); break;
    case Shape::Control: is_read = read_control_field(m_form.controls.back(), open.fields, value); break;
    case Shape::Label: is_read = read_head_field(m_form.labels.back(), open.fields, value); break;
    case Shape::Entry:
        if (open.fields == 0) {
            open.key = to_text(non_empty_string(value, unnamed, "key"));
            is_read = !entry_bag().contains(open.key);
        }
        break;
    case Shape::Value:
        open.value.emplace(std::move(open.member), std::move(value));
        return true;
    default: return false;
    }
    if (is_read)
        field_read();
    return is_read;
}

void FormReader::field_read()
{
    if (!m_open.empty() && is_object(top().shape))
        ++top().fields;
}

std::string_view FormReader::field_now(const Open& open)
{
    const auto fields = fields_of(open.shape);
    return open.fields < fields.size() ? fields[open.fields] : std::string_view();
}

bool FormReader::start_object(size_t)
{
    if (m_open.empty()) {
        push(Shape::File);
        return true;
    }
    Open& open = top();
    switch (open.shape) {
    case Shape::File:
        if (field_now(open) != "form")
            return false;
        push(Shape::Form);
        return true;
    case Shape::Controls:
        m_form.controls.emplace_back();
        push(Shape::Control);
        return true;
    case Shape::Labels:
        m_form.labels.emplace_back();
        push(Shape::Label);
        return true;
    case Shape::Bag: push(Shape::Entry); return true;
    case Shape::Entry:
        if (open.fields != 1 || open.holds_bag)
            return false;
        push(Shape::Value);
        top().value = json::object();
        return true;
    default: return false;
    }
}

bool FormReader::end_object()
{
    Open& open = top();
    switch (open.shape) {
    case Shape::File:
    case Shape::Form:
    case Shape::Control:
    case Shape::Label: {
        const size_t written = fields_of(open.shape).size();
        // A form without labels ends before its last field.
        if (open.fields != written && !(open.shape == Shape::Form && open.fields == written - 1))
            return false;
        m_open.pop_back();
        break;
    }
    case Shape::Entry:
        if (open.fields != 2)
            return false;
        m_open.pop_back();
        return true;
    case Shape::Value: {
        Variant value = variant_from_json(open.value, unnamed);
        m_open.pop_back();
        entry_bag().put(top().key, std::move(value));
        break;
    }
    default: return false;
    }
    field_read();
    return true;
}

bool FormReader::start_array(size_t)
{
    if (m_open.empty())
        return false;
    Open& open = top();
    switch (open.shape) {
    case Shape::Form:
        if (field_now(open) == "controls")
            push(Shape::Controls);
        else if (field_now(open) == "labels")
            push(Shape::Labels);
        else
            return false;
        return true;
    case Shape::Control:
        if (field_now(open) != "extender" && field_now(open) != "properties")
            return false;
        break;
    case Shape::Entry:
        // Bags nested deeper than a file may hold are left to the strict reading, which names them.
        if (open.fields != 1 || !open.holds_bag || m_bags_open > max_nested_bags)
            return false;
        break;
    default: return false;
    }
    ++m_bags_open;
    push(Shape::Bag);
    return true;
}

bool FormReader::end_array()
{
    if (top().shape != Shape::Bag) {
        m_open.pop_back();
        field_read();
        return true;
    }
    PropertyBag bag = std::move(top().bag);
    m_open.pop_back();
    --m_bags_open;
    Open& owner = top();
    if (owner.shape == Shape::Entry)
        entry_bag().put_bag(owner.key, std::move(bag));
    else
        (field_now(owner) == "extender" ? m_form.controls.back().extender : m_form.controls.back().properties) =
            std::move(bag);
    field_read();
    return true;
}

std::optional<FormDescription> form_read_directly(std::string_view text)
{
    FormReader reader;
    try {
        if (json::sax_parse(text, &reader))
            return std::move(reader.form());
    } catch (const std::exception&) {
        // a value the strict reading refuses, and names
    }
    return std::nullopt;
}

}  // namespace

std::string form_to_json(const FormDescription& form)
{
    ordered_json body = head_to_json(form);
    // Set before the loop so that a form without controls still has the field, which both readers
    // require.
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
    // Failure here is no error yet: the same text is read again below, and that reading decides
    // whether it is valid and words the message.
    if (std::optional<FormDescription> form = form_read_directly(text))
        return std::move(*form);
    json root;
    try {
        root = read_json_text<json>(text);
    } catch (const JsonTextError& e) {
        // Each case throws, so the code below runs only with a parsed root. The byte is added just
        // for malformed text: the message for deep nesting already contains it, and a number out
        // of range carries 0 instead of a position.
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
        // Puts the source before the place, so the message leads from the file down to the field.
        throw FormFileError(source + ": " + e.what());
    }
}

void save_form_file(const std::filesystem::path& path, const FormDescription& form)
{
    try {
        // The whole text is built before replace_file is entered, so a form that cannot be written
        // as JSON leaves an existing file untouched.
        replace_file(path, form_to_json(form), 0644);
    } catch (const JsonShapeError& e) {
        // This error names only a place inside the form, so the path is added; the message of a
        // FileError is passed on as it is.
        throw FormFileError(path.string() + ": " + e.what());
    } catch (const FileError& e) {
        throw FormFileError(e.what());
    }
}

FormDescription load_form_file(const std::filesystem::path& path)
{
    std::string text;
    try {
        // The size limit applies while reading the file, before any JSON work starts.
        text = read_regular_file(path, Links::Refuse, max_form_file_size);
    } catch (const FileError& e) {
        throw FormFileError(e.what());
    }
    return form_from_json(text, path.string());
}

}  // namespace taviform
