// FontObject: the standard font object through which a control's Font travels, and reading a font
// from any object that has the standard font properties.
#pragma once

#include <optional>

#include "platform/com/table_dispatch.h"
#include "platform/ui/types.h"
#include "server/module_state.h"

namespace taviform::server {

inline constexpr com::CLSID CLSID_StdFont = com::make_guid("0BE35203-8F91-11CE-9DE3-00AA004BB851");

// Answers the standard OLE library's Font dispatch interface (Name, Size, Bold, Italic, Underline,
// Strikethrough, Weight, Charset) and saves itself into a property bag under the keys "Name",
// "Size", "Bold", "Italic", "Underline" and "Strikethrough", as the container's nested font bags hold them.
class FontObject final : public com::DispatchObject<FontObject, com::IPersistPropertyBag> {
public:
    explicit FontObject(Font font);

    const Font& font() const { return m_font; }
    void set_font(Font font) { m_font = std::move(font); }

    com::HRESULT GetClassID(com::CLSID* clsid) override;
    com::HRESULT InitNew() override;
    com::HRESULT Load(com::IPropertyBag* bag, com::IErrorLog* log) override;
    com::HRESULT Save(com::IPropertyBag* bag, com::BOOL clear_dirty, com::BOOL save_all) override;

private:
    static std::span<const com::MemberBinding<FontObject>> binding_table();

    ModuleReference m_module;
    Font m_font;
};

// The font an object describes: its Name, Size, Bold, Italic, Underline and Strikethrough read by
// name through IDispatch, so a host's own font objects serve too; nullopt when one is missing.
std::optional<Font> font_of(com::IUnknown* object);

// A font as the object that a Font property's get gives.
Variant font_variant(const Font& font);
// The font a putref passes: nothing or an object without the font properties is error 380.
Font font_argument(const Variant& value);

}  // namespace taviform::server
