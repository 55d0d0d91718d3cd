// Events with arguments from a control placed on a form of the test's own: by reference, so that
// a sink's change reaches the sinks after it.
#include <gtest/gtest.h>

#include "module_fixture.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/simulate.h"

namespace taviform::server {
namespace {

using namespace com;
using testing::create;

// Records every KeyAscii it hears and, when asked, turns it into the upper-case letter.
class KeySink final : public ComObject<IDispatch> {
public:
    explicit KeySink(bool is_upper_casing) : m_is_upper_casing(is_upper_casing) {}
    std::vector<int16_t> keys;
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        if (id != 5)
            return S_OK;
        EXPECT_EQ(params->cArgs, 1u);
        EXPECT_EQ(params->rgvarg[0].vt, VT_BYREF | VT_I2);
        int16_t& key = *params->rgvarg[0].piVal;
        keys.push_back(key);
        if (m_is_upper_casing && key >= 'a' && key <= 'z')
            key = static_cast<int16_t>(key - 'a' + 'A');
        return S_OK;
    }

private:
    bool m_is_upper_casing;
};

// The widget that in-place activation added to the form.
Widget* placed_control(Form& form)
{
    return form.children().empty() ? nullptr : form.children().back();
}

TEST(ModuleEvents, KeysTheControlReceivesGoToEverySinkByReference)
{
    Application app;
    Form form("Form1");
    form.show();
    const auto tavitext = create(CLSID_TaviText);
    ASSERT_TRUE(tavitext);
    ASSERT_EQ(tavitext.query<IPersistPropertyBag>()->InitNew(), S_OK);
    ASSERT_EQ(com::testing::invoke(*tavitext.get(), 0x68030018, DISPATCH_PROPERTYPUT,
                                   {com::testing::by_value(Variant(int16_t{0}))})->hr,
              S_OK);
    const RECT place{120, 120, 2000, 400};
    auto* parent = reinterpret_cast<HWND>(static_cast<uintptr_t>(form.handle()));
    ASSERT_EQ(tavitext.query<IOleObject>()->DoVerb(-5, nullptr, nullptr, 0, parent, &place), S_OK);
    Widget* control = placed_control(form);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->left(), 120);
    EXPECT_EQ(control->width(), 1880);

    ComPtr<IConnectionPoint> events;
    ASSERT_EQ(tavitext.query<IConnectionPointContainer>()->FindConnectionPoint(DIID___TaviText, events.put()), S_OK);
    auto upper = make_com<KeySink>(true);
    auto watcher = make_com<KeySink>(false);
    DWORD cookies[2]{};
    ASSERT_EQ(events->Advise(upper.get(), &cookies[0]), S_OK);
    ASSERT_EQ(events->Advise(watcher.get(), &cookies[1]), S_OK);

    // Keys typed into the inner box meet only its key filter; the control's own keys are raised.
    ASSERT_FALSE(control->children().empty());
    ASSERT_TRUE(simulate::focus(*control->children().front()));
    ASSERT_TRUE(simulate::type_text(u"ab"));
    EXPECT_TRUE(upper->keys.empty());
    auto text = com::testing::invoke(*tavitext.get(), 0x6803001A, DISPATCH_PROPERTYGET);
    ASSERT_EQ(text->result->vt, VT_BSTR);
    EXPECT_EQ(bstr_text(text->result->bstrVal), u"ab");

    // A key the control itself receives, as the toolkit hands it to the control's handler.
    int16_t key = 'q';
    ASSERT_TRUE(static_cast<bool>(control->on_key_press));
    control->on_key_press(key);
    EXPECT_EQ(upper->keys, std::vector<int16_t>{'q'});
    EXPECT_EQ(watcher->keys, std::vector<int16_t>{'Q'}) << "the first sink's change reaches the next";
    EXPECT_EQ(key, 'Q') << "and the control";
    events->Unadvise(cookies[0]);
    events->Unadvise(cookies[1]);
}

}  // namespace
}  // namespace taviform::server
