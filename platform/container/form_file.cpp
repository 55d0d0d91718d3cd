// Form files: writing the JSON form format, reading it in one pass or strictly, saving atomically.
#include "platform/container/form_file.h"

#include <cmath>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "common/safe_file.h"

#include "platform/container/json_lexer.h"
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

// Rejects a field the format does not have, and names the first one missing.
void expect_fields(const json& object, std::initializer_list<const char*> fields, const std::string& place,
                   std::initializer_list<const char*> optional_fields = {})
{
    // Tested before the loop because items() also walks arrays, with the indexes as keys; an array
    // would otherwise be reported as having an unexpected field "0".
    if (!object.is_object())
        fail(place, "an object is expected");
    // Unknown fields are looked for before missing ones, so a misspelt "captoin" is reported as
    // written rather than as a missing "caption".
    for (const auto& [key, unused] : object.items()) {
        bool known = false;
        for (const char* field : fields)
            known = known || key == field;
        for (const char* field : optional_fields)
            known = known || key == field;
        if (!known)
            fail(place, "unexpected field \"" + key + "\"");
    }
    // Once this loop has passed, callers may use at() on each required field without it throwing.
    // Optional fields still need contains().
    for (const char* field : fields)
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
    // A control's own list is depth 0, so depth 16 is still read and 17 refused. In the text, the
    // list at depth d is bracket level 5 + 2d, since each nested bag adds an array and an entry
    // object; at depth 16 that is level 37, and a value object in it 39, within max_json_depth.
    if (depth > max_nested_bags)
        fail(place, "bags are nested too deeply (" + std::to_string(max_nested_bags) + " levels at the most)");
    if (!entries.is_array())
        fail(place, "an array of entries is expected");
    PropertyBag bag;
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string at = place + "[" + std::to_string(i) + "]";
        const json& entry = entries[i];
        // Decides which field the entry must have. With both "bag" and "value", the value is
        // reported as unexpected; with neither, the value is reported as missing.
        bool is_nested = entry.is_object() && entry.contains("bag");
        expect_fields(entry, {"key", is_nested ? "bag" : "value"}, at);
        Text key = to_text(string_field(entry, "key", at));
        // From here on messages give the key beside the position, as in
        // form.controls[0].properties[3] ("Font").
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
    // Has to come before the reads below, which take each field with at().
    expect_fields(object, {"class", "name", "index", "left", "top", "width", "height", "extender", "properties"}, place);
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
    // The comparison is by JSON value, so 1.0 passes as 1 but the string "1" does not. dump()
    // shows the value as JSON, which keeps the quotes of such a string visible in the message.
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
    // The writer leaves the field out when there are no labels. An empty array is accepted too and
    // gives the same form.
    if (object.contains("labels")) {
        const json& labels = object.at("labels");
        if (!labels.is_array())
            fail("form.labels", "an array of labels is expected");
        for (size_t i = 0; i < labels.size(); ++i)
            form.labels.push_back(label_from_json(labels[i], "form.labels[" + std::to_string(i) + "]"));
    }
    return form;
}

// The common case, a file as form_to_json writes it, read in one pass straight into the form: its
// fields in the writer's order, every value valid. Anything else the reading above reads again
// and names the fault of, so that both give the same forms and the same messages.
const std::string unnamed;  // this reading never reports, so it names no places

// Where the text leaves the writer's shape, the reading in one pass gives up.
struct GiveUp {};

// The tokens in the order the writer writes them.
class FormTokens {
public:
    // Wraps the lexer so that a failed step throws instead of returning false, which lets the
    // readers below be plain sequences of steps. The text is viewed, not copied, and must outlive
    // this object.
    explicit FormTokens(std::string_view text) : m_in(text) {}

    void expect(char token)
    {
        if (!next_is(token))
            throw GiveUp{};
    }
    // Consumes the character only when it matches, so it also serves to test for an optional one:
    // after false, nothing but blanks has been passed.
    bool next_is(char token)
    {
        m_in.skip_blanks();
        return m_in.take(token);
    }
    // An object member's name and the ':' after it.
    std::string key()
    {
        // The lexer's string_into starts right at the quote and skips no blanks itself, unlike
        // scalar_into.
        m_in.skip_blanks();
        std::string name;
        if (!m_in.string_into(name))
            throw GiveUp{};
        expect(':');
        return name;
    }
    void expect_key(std::string_view name)
    {
        if (key() != name)
            throw GiveUp{};
    }
    json scalar()
    {
        // An object or array here gives up too, since the lexer then looks for a number and finds
        // none.
        json value;
        if (!m_in.scalar_into(value))
            throw GiveUp{};
        return value;
    }
    // An object of scalars, such as a tagged value; a repeated member gives up.
    json flat_object()
    {
        // A default json is null, so without this an empty pair of braces would come back as null
        // instead of an object.
        json object = json::object();
        expect('{');
        if (next_is('}'))
            return object;
        do {
            std::string name = key();
            // emplace would keep the first value where the library's parser keeps the last; giving
            // up leaves the result to the parser.
            if (object.contains(name))
                throw GiveUp{};
            object.emplace(std::move(name), scalar());
        } while (next_is(','));
        expect('}');
        return object;
    }
    void expect_end()
    {
        if (!m_in.at_end())
            throw GiveUp{};
    }

private:
    JsonLexer<json> m_in;
};

// For the second and later fields of an object; the first has no comma before it and is read with
// expect_key alone.
void next_field(FormTokens& in, const char* field)
{
    in.expect(',');
    in.expect_key(field);
}

PropertyBag bag_read_directly(FormTokens& in, int depth = 0)
{
    // The same bound as in bag_from_json, tested before recursing, because nothing has measured
    // the text's nesting yet at this point.
    if (depth > max_nested_bags)
        throw GiveUp{};
    PropertyBag bag;
    in.expect('[');
    if (in.next_is(']'))
        return bag;
    do {
        in.expect('{');
        in.expect_key("key");
        // A bad value throws from the shared check, and form_read_directly drops that error along
        // with its empty place name.
        const Text key = to_text(non_empty_string(in.scalar(), unnamed, "key"));
        if (bag.contains(key))
            throw GiveUp{};
        in.expect(',');
        const std::string kind = in.key();
        // The key has already been consumed, so its name alone chooses the branch. A value that
        // itself holds an object or array makes flat_object give up.
        if (kind == "bag")
            bag.put_bag(key, bag_read_directly(in, depth + 1));
        else if (kind == "value")
            bag.put(key, variant_from_json(in.flat_object(), unnamed));
        else
            throw GiveUp{};
        in.expect('}');
    } while (in.next_is(','));
    in.expect(']');
    return bag;
}

Rect place_read_directly(FormTokens& in)
{
    // Each of the four fields is read with a comma before it, so the place can never open an
    // object.
    Rect read;
    for (const auto& [field, edge] : place_fields) {
        next_field(in, field);
        read.*edge = twips_value(in.scalar(), unnamed, field);
    }
    return read;
}

FormControl control_read_directly(FormTokens& in)
{
    // Each step consumes text, so these statements must keep the order of control_to_json.
    FormControl control;
    in.expect('{');
    in.expect_key("class");
    control.class_id = non_empty_string(in.scalar(), unnamed, "class");
    next_field(in, "name");
    control.name = non_empty_string(in.scalar(), unnamed, "name");
    next_field(in, "index");
    control.index = index_value(in.scalar(), unnamed);
    control.place = place_read_directly(in);
    next_field(in, "extender");
    control.extender = bag_read_directly(in);
    next_field(in, "properties");
    control.properties = bag_read_directly(in);
    in.expect('}');
    return control;
}

template<typename Captioned>
void head_read_directly(FormTokens& in, Captioned& out)
{
    // Starts just after the opening brace and stops before whatever follows the height: a comma
    // and the controls for a form, the closing brace for a label.
    in.expect_key("name");
    out.name = non_empty_string(in.scalar(), unnamed, "name");
    next_field(in, "caption");
    out.caption = caption_value(in.scalar(), unnamed);
    out.place = place_read_directly(in);
}

FormLabel label_read_directly(FormTokens& in)
{
    FormLabel label;
    in.expect('{');
    head_read_directly(in, label);
    in.expect('}');
    return label;
}

template<typename Item>
void list_read_directly(FormTokens& in, std::vector<Item>& items, Item (*read_item)(FormTokens&))
{
    in.expect('[');
    if (in.next_is(']'))
        return;
    // After a comma another item must follow; a trailing comma gives up when the item's opening
    // brace is not found.
    do
        items.push_back(read_item(in));
    while (in.next_is(','));
    in.expect(']');
}

std::optional<FormDescription> form_read_directly(std::string_view text)
{
    // On each way out but the last the partly filled form is dropped, so a caller gets a whole
    // form or none.
    try {
        FormTokens in(text);
        in.expect('{');
        in.expect_key("format");
        if (in.scalar() != format_name)
            return std::nullopt;
        next_field(in, "version");
        if (in.scalar() != form_file_version)
            return std::nullopt;
        next_field(in, "form");
        FormDescription form;
        in.expect('{');
        head_read_directly(in, form);
        next_field(in, "controls");
        list_read_directly(in, form.controls, control_read_directly);
        // A comma after the controls can only lead to the labels; otherwise the form object has to
        // close.
        if (in.next_is(',')) {
            in.expect_key("labels");
            list_read_directly(in, form.labels, label_read_directly);
        }
        // The first brace closes the form, the second the root object; after them only blanks may
        // remain, such as the writer's final newline.
        in.expect('}');
        in.expect('}');
        in.expect_end();
        return form;
    } catch (const GiveUp&) {
        return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;  // a value the strict reading refuses, and names
    }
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
