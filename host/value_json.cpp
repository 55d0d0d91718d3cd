// Request and answer values of the host protocol.
#include "host/value_json.h"

#include <algorithm>

#include "platform/container/embedding/com_objects.h"
#include "host/protocol/request.h"
#include "platform/com/variant_bridge.h"
#include "platform/container/typed_json.h"

namespace taviform {
namespace {

Font font_from_json(const nlohmann::ordered_json& json, const std::string& place)
{
    // Starts from the default font, so a field the request leaves out keeps its default.
    Font font;
    const std::pair<const char*, bool*> flags[] = {
        {"Bold", &font.bold},
        {"Italic", &font.italic},
        {"Underline", &font.underline},
        {"Strikethrough", &font.strikethrough},
    };
    for (const auto& [key, field] : json.items()) {
        // For a key that is no flag this is the end iterator, which the last branch tests before
        // it writes through the pointer.
        const auto flag = std::ranges::find(flags, key, &std::pair<const char*, bool*>::first);
        if (key == "Name" && field.is_string())
            font.name = to_text(field.get<std::string>());
        else if (key == "Size" && field.is_number() && field.get<double>() > 0)
            font.size = field.get<double>();
        else if (flag != std::end(flags) && field.is_boolean())
            *flag->second = field.get<bool>();
        else
            raise_host_error(host_error::BadField, place + ": a font has no field \"" + key + "\" of that type");
    }
    return font;
}

nlohmann::ordered_json font_json(const Font& font)
{
    // These are the same six keys that font_from_json accepts.
    return {{"Name", to_utf8(font.name)}, {"Size", font.size},           {"Bold", font.bold},
            {"Italic", font.italic},      {"Underline", font.underline}, {"Strikethrough", font.strikethrough}};
}

}  // namespace

Variant request_value(const nlohmann::ordered_json& json, const std::string& place)
{
    // Every object without "vt" is taken for a font, so {} makes one with all defaults, and an
    // unknown key fails as a font field.
    if (json.is_object() && !json.contains("vt")) {
        auto font = com::make_font_object(font_from_json(json, place));
        return Variant(com::object_ref(font->unknown()));
    }
    try {
        return variant_from_json_lenient(json, place);
    } catch (const JsonShapeError& e) {
        // Callers see one kind of error for a bad value, whether the font reader or the variant
        // reader refused it.
        raise_host_error(host_error::BadField, e.what());
    }
}

nlohmann::ordered_json answer_value(const Variant& value)
{
    if (value.type() != VarType::Object)
        return variant_to_json<nlohmann::ordered_json>(value);
    const com::ComPtr<com::IUnknown> object = com::interface_of(value.object());
    if (!object)
        return {{"vt", "DISPATCH"}, {"v", nullptr}};
    const auto font = com::font_of_object(object.get());
    // object() is spelled out because a default-made JSON value is null, which here already means
    // Nothing. A reference to something other than a font must stay distinct as {}.
    return {{"vt", "DISPATCH"}, {"v", font ? font_json(*font) : nlohmann::ordered_json::object()}};
}

}  // namespace taviform
