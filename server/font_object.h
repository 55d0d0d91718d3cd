// FontObject: the standard font object through which a control's Font travels, and reading a font
// from any object that has the standard font properties.
#pragma once

#include <functional>
#include <optional>

#include "platform/com/table_dispatch.h"
#include "platform/ui/types.h"
#include "server/module_state.h"

namespace taviform::server {

inline constexpr com::CLSID CLSID_StdFont = com::make_guid("0BE35203-8F91-11CE-9DE3-00AA004BB851");

// The font of a control, as its font object reaches it: read at each use, and changed through the
// control's Font setter, which applies it and tells the container.
struct FontOwner {
    std::function<Font()> read;
    std::function<void(const Font&)> change;
};

// Answers the standard OLE library's Font dispatch interface (Name, Size, Bold, Italic, Underline,
// Strikethrough, Weight, Charset) and saves itself into a property bag under the keys "Name",
// "Size", "Bold", "Italic", "Underline" and "Strikethrough", as the container's nested font bags hold them.
class FontObject final : public com::DispatchObject<FontObject, com::IPersistPropertyBag> {
public:
    // A font of its own.
    explicit FontObject(Font font);
    // A control's own font: each property put changes the control's font, until detach().
    explicit FontObject(FontOwner owner);

    Font font() const;
    void set_font(Font font);
    // The control goes; its last font becomes the object's own.
    void detach();

    com::HRESULT GetClassID(com::CLSID* clsid) override;
    com::HRESULT InitNew() override;
    com::HRESULT Load(com::IPropertyBag* bag, com::IErrorLog* log) override;
    com::HRESULT Save(com::IPropertyBag* bag, com::BOOL clear_dirty, com::BOOL save_all) override;

private:
    static std::span<const com::MemberBinding<FontObject>> binding_table();

    ModuleReference m_module;
    Font m_font;
    FontOwner m_owner;  // empty for a font of its own
};

// The font an object describes: its Name, Size, Bold, Italic, Underline and Strikethrough read by
// name through IDispatch, so a host's own font objects serve too; nullopt when one is missing.
std::optional<Font> font_of(com::IUnknown* object);

// The font a putref passes: nothing or an object without the font properties is error 380.
Font font_argument(const Variant& value);

}  // namespace taviform::server
