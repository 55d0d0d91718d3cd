// FakeControl: its type description, its binding table and its recorded puts.
#include "tests/pages/fake_control.h"

#include <array>
#include <cstring>
#include <memory>

#include "platform/com/activation.h"

namespace taviform::testing {

using namespace com;

namespace {

// Ids start at 1, so the first property gets 1 and the third gets 3. COM reserves id 0 for an
// object's default member. The binding tables below compute N + 1 themselves and must stay in step
// with this.
DISPID dispid_of(size_t index)
{
    return static_cast<DISPID>(index + 1);
}

// Expands to all the getters, then all the putters. The index is a template argument, so each
// entry points at its own instantiation: N = 2 binds id 3 to get_at<2> and put_at<2>.
template<size_t... N>
constexpr auto make_bindings(std::index_sequence<N...>)
{
    return std::array<MemberBinding<FakeControl>, 2 * sizeof...(N)>{
        MemberBinding<FakeControl>{static_cast<DISPID>(N + 1), INVOKE_PROPERTYGET, &FakeControl::get_at<N>}...,
        MemberBinding<FakeControl>{static_cast<DISPID>(N + 1), INVOKE_PROPERTYPUT, &FakeControl::put_at<N>}...,
    };
}

// By-reference puts go to the same put_at<N> as plain ones, so both kinds of put are handled
// alike.
template<size_t... N>
constexpr auto make_ref_bindings(std::index_sequence<N...>)
{
    return std::array<MemberBinding<FakeControl>, sizeof...(N)>{
        MemberBinding<FakeControl>{static_cast<DISPID>(N + 1), INVOKE_PROPERTYPUTREF, &FakeControl::put_at<N>}...,
    };
}

// Built once, on the first call, and shared by every control. It covers max_properties ids however
// few a control has; a property past that limit would be described in the type but have no
// binding.
const auto& all_bindings()
{
    static const auto table = [] {
        const auto plain = make_bindings(std::make_index_sequence<FakeControl::max_properties>());
        const auto by_reference = make_ref_bindings(std::make_index_sequence<FakeControl::max_properties>());
        std::array<MemberBinding<FakeControl>, plain.size() + by_reference.size()> joined{};
        std::copy(plain.begin(), plain.end(), joined.begin());
        // The by-reference entries start right after the plain ones: with four properties, slots 0
        // to 7 are plain and 8 to 11 by reference.
        std::copy(by_reference.begin(), by_reference.end(), joined.begin() + plain.size());
        return joined;
    }();
    return table;
}

// Describes one dispatch interface whose members follow the order of the list, so a property's
// position decides its id.
ComPtr<TypeInfo> type_of(const std::vector<FakeProperty>& properties)
{
    auto library = std::make_shared<LibraryDesc>();
    library->name = u"PageTests";
    TypeDesc type{.name = u"_FakeControl", .kind = TKIND_DISPATCH, .flags = TYPEFLAG_FDUAL | TYPEFLAG_FDISPATCHABLE};
    for (size_t i = 0; i < properties.size(); ++i) {
        // A font is an object, so it is declared as put by reference; every other type is put by
        // value.
        const bool is_object = properties[i].type == ValueType::Font;
        type.members.push_back({.name = properties[i].name,
                                .access = is_object ? Access::GetPutRef : Access::GetPut,
                                .type = properties[i].type,
                                .dispid = dispid_of(i)});
    }
    library->types.push_back(std::move(type));
    return make_type_library(std::move(*library))->type_info(0);
}

}  // namespace

// The base is initialised before the members, so type_of reads the list before it is moved into
// m_properties.
FakeControl::FakeControl(std::vector<FakeProperty> properties, std::vector<CLSID> pages)
    : DispatchObject(type_of(properties), all_bindings()), m_properties(std::move(properties)),
      m_pages(std::move(pages))
{
}

const Variant& FakeControl::value(TextView name) const
{
    for (const FakeProperty& property : m_properties) {
        if (property.name == name)
            return property.value;
    }
    throw std::logic_error("no such fake property: " + to_utf8(name));
}

// Changes the value without calling on_put or adding to puts, unlike store.
void FakeControl::set(TextView name, Variant value)
{
    for (FakeProperty& property : m_properties) {
        if (property.name == name) {
            property.value = std::move(value);
            return;
        }
    }
    throw std::logic_error("no such fake property: " + to_utf8(name));
}

// Names come in the order of the puts, and a property put twice is listed twice.
std::vector<Text> FakeControl::put_names() const
{
    std::vector<Text> names;
    for (const auto& put : puts)
        names.push_back(put.first);
    return names;
}

void FakeControl::store(size_t index, const Variant& value)
{
    FakeProperty& property = m_properties.at(index);
    // The callback runs before anything changes: it can still read the old value, and if it
    // throws, neither the value nor the record is touched.
    if (on_put)
        on_put(property.name, value);
    property.value = value;
    puts.emplace_back(property.name, value);
}

// The array is allocated with CoTaskMemAlloc because the caller frees it, as COM expects. Without
// pages the answer is S_OK with a count of 0, and the copy is skipped.
HRESULT FakeControl::GetPages(CAUUID* pages)
{
    if (pages == nullptr)
        return E_POINTER;
    pages->cElems = static_cast<ULONG>(m_pages.size());
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(m_pages.size() * sizeof(GUID)));
    if (!m_pages.empty())
        std::memcpy(pages->pElems, m_pages.data(), m_pages.size() * sizeof(GUID));
    return S_OK;
}

// The order fixes the ids, from BackColor at 1 to ForeColor at 20, so inserting an entry shifts
// those after it. A null font gives an empty Variant.
std::vector<FakeProperty> tavi_text_properties(ObjectRef font)
{
    return {
        {u"BackColor", ValueType::OleColor, Variant(static_cast<int32_t>(0x80000005))},
        {u"Font", ValueType::Font, font ? Variant(font) : Variant()},
        {u"Locked", ValueType::Bool, Variant(false)},
        {u"MaxLength", ValueType::I4, Variant(int32_t{0})},
        {u"Data_Type", ValueType::I2, Variant(int16_t{0})},
        {u"Max", ValueType::Variant, Variant()},
        {u"Min", ValueType::Variant, Variant()},
        {u"On_Entry", ValueType::I2, Variant(int16_t{0})},
        {u"ErrBackColor", ValueType::OleColor, Variant(static_cast<int32_t>(0x000000FF))},
        {u"ErrForeColor", ValueType::OleColor, Variant(static_cast<int32_t>(0x00FFFFFF))},
        {u"DisplayFormat", ValueType::Text, Variant(Text())},
        {u"AutoComplete", ValueType::Bool, Variant(false)},
        {u"ToolTipText", ValueType::Text, Variant(Text())},
        {u"Show_Time", ValueType::Bool, Variant(false)},
        {u"MsgError", ValueType::Text, Variant(Text())},
        {u"LimitToList", ValueType::Bool, Variant(false)},
        {u"ShowErrors", ValueType::Bool, Variant(true)},
        {u"Button_Style", ValueType::I2, Variant(int16_t{0})},
        {u"Required", ValueType::Bool, Variant(false)},
        {u"ForeColor", ValueType::OleColor, Variant(static_cast<int32_t>(0x80000008))},
    };
}

// Currency counts ten-thousandths, so 82500 units is a size of 8.25.
std::vector<FakeProperty> font_object_properties()
{
    return {
        {u"Name", ValueType::Text, Variant(Text(u"MS Sans Serif"))},
        {u"Size", ValueType::Currency, Variant(taviform::Currency::from_units(82500))},
        {u"Bold", ValueType::Bool, Variant(false)},
        {u"Italic", ValueType::Bool, Variant(false)},
        {u"Underline", ValueType::Bool, Variant(false)},
        {u"Strikethrough", ValueType::Bool, Variant(false)},
    };
}

ComPtr<FakeControl> make_fake(std::vector<FakeProperty> properties, std::vector<CLSID> pages)
{
    return make_com<FakeControl>(std::move(properties), std::move(pages));
}

}  // namespace taviform::testing
