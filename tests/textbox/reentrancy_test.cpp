// Nested validation runs, and the depth past which setting the text fails with error 28.
#include <gtest/gtest.h>

#include "tests/textbox/tavi_text_fixture.h"

namespace taviform::testing {
namespace {

// A host handler of Change that sets Text or Value nests a whole run inside the first.
TEST_F(TaviTextTest, HandlerSettingTheTextNestsARun)
{
    recorder.on_change = [this] {
        if (box.get_Text() == u"5") {
            box.put_Text(u"50");
        }
    };
    box.put_Text(u"5");
    EXPECT_EQ(box.get_Text(), u"50");
    EXPECT_EQ(box.get_Value(), Variant(u"50"));
    EXPECT_EQ(recorder.count("Change"), 2u);
}

// The repair runs inside the outer run's DataOK step, so the nested verdicts are the last set.
TEST_F(TaviTextTest, DataErrorHandlerMayRepairTheText)
{
    recorder.on_data_error = [this] { box.put_Value(0); };
    box.put_Text(u"x");
    EXPECT_EQ(box.get_Text(), u"0");
    EXPECT_TRUE(box.get_DataOK());
    EXPECT_EQ(box.get_Value(), Variant(u"0"));
    EXPECT_EQ(recorder.count("Change"), 3u) << "the repair's run, its display run, the outer run";
}

struct Runaway {
    const char* why;
    std::function<void(TaviText&)> set_again;
    size_t errors;
};

// A handler that changes the text on every Change would nest without end. Past 64 nested runs
// the set fails with error 28 at that depth; the outer runs finish and the control stays usable.
// Until the outermost run ends, the runs unwinding refuse to nest again: otherwise each level's
// display run of a Value set would start a fresh chain, and the work would double per level.
TEST_F(TaviTextTest, RunawayHandlerStopsAtTheDepthLimit)
{
    const Runaway cases[] = {
        {"Text", [](TaviText& b) { b.put_Text(b.get_Text() + u"1"); }, 1},
        {"SelText", [](TaviText& b) { b.put_SelStart(0); b.put_SelText(u"1"); }, 1},
        {"Data_Type", [](TaviText& b) { b.put_Data_Type(b.get_Data_Type()); }, 1},
        // Every level's display run is refused once the limit was reached.
        {"Value", [](TaviText& b) { b.put_Value(Variant(b.get_Text() + u"1")); },
         size_t{TaviText::max_validation_depth}},
    };
    for (const Runaway& c : cases) {
        SCOPED_TRACE(c.why);
        box.put_Text(u"");
        recorder.log.clear();
        std::vector<int32_t> errors;
        recorder.on_change = [&] {
            try {
                c.set_again(box);
            } catch (const AutomationError& e) {
                errors.push_back(e.number());
                throw;
            }
        };
        box.put_Text(u"7");
        EXPECT_EQ(recorder.count("Change"), size_t{TaviText::max_validation_depth});
        EXPECT_EQ(errors, std::vector<int32_t>(c.errors, error::OutOfStackSpace));

        recorder.on_change = nullptr;
        box.put_Text(u"8");
        EXPECT_EQ(box.get_Text(), u"8");
        EXPECT_TRUE(box.get_DataOK()) << "the control stays usable";
        EXPECT_EQ(box.get_Value(), Variant(u"8"));
    }
}

}  // namespace
}  // namespace taviform::testing
