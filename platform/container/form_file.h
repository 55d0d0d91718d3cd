// Form files: a form and its controls saved as JSON (format in docs/form-file.md).
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/container/property_bag.h"
#include "platform/ui/types.h"

namespace taviform {

// Reading or writing a form file failed; the message names the file and the place in it.
class FormFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the form and each control and caption label on it has: a name, unique on the form, and a
// place in twips.
struct FormItem {
    std::string name;
    Rect place;

    friend bool operator==(const FormItem&, const FormItem&) = default;
};

struct FormControl : FormItem {
    std::string class_id;  // the ProgID, "Taviform.TaviText"
    int16_t index = -1;    // inside a control array; -1 for none
    PropertyBag extender;    // settings the container keeps for the control (DataField, TabIndex)
    PropertyBag properties;  // the control's own saved properties

    friend bool operator==(const FormControl&, const FormControl&) = default;
};

// A caption label of the form: the toolkit's own label, placed beside the control it names.
struct FormLabel : FormItem {
    Text caption;

    friend bool operator==(const FormLabel&, const FormLabel&) = default;
};

struct FormDescription : FormItem {
    Text caption;
    std::vector<FormControl> controls;
    std::vector<FormLabel> labels;  // written only when there are any, so older files stay as they were

    friend bool operator==(const FormDescription&, const FormDescription&) = default;
};

inline constexpr int form_file_version = 1;
// How deep property bags may nest inside a control's lists; a font is one level.
inline constexpr int max_nested_bags = 16;
// The largest form file read; a form of ten thousand controls takes a few megabytes.
inline constexpr size_t max_form_file_size = 64 * 1024 * 1024;

// The JSON text of a form (indented, keys in a fixed order).
std::string form_to_json(const FormDescription& form);
// Strict: a malformed or truncated text, a missing or unknown field, an unknown value type or a
// value of the wrong shape fails as a whole with FormFileError naming `source` and the place.
FormDescription form_from_json(std::string_view json, const std::string& source);

// Writes a temporary file beside `path` (created exclusively, never through a link at its name),
// flushes it to disk and renames it over `path`, so a crash leaves either the old file or the new
// one.
void save_form_file(const std::filesystem::path& path, const FormDescription& form);
// Reads only a regular file of at most max_form_file_size bytes, and not through a symbolic link:
// a link, a FIFO or a device in a form folder is refused at once, its content never read.
FormDescription load_form_file(const std::filesystem::path& path);

}  // namespace taviform
