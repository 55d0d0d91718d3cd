// The sinks of TaviText's events: advised once, unadvised at any time, and a failing handler kept to itself.
#include <gtest/gtest.h>

#include "tests/textbox/tavi_text_fixture.h"

namespace taviform::testing {
namespace {

using Log = std::vector<std::string>;

// A sink whose handlers log, then run what the test gives them.
struct ScriptedSink : TaviTextEvents {
    ScriptedSink(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    std::function<void()> on_event;

    void Change() override { note("Change"); }
    void DataError() override { note("DataError"); }

private:
    void note(const char* event)
    {
        m_log.push_back(m_name + " " + event);
        if (on_event)
            on_event();
    }
    Log& m_log;
    std::string m_name;
};

TEST_F(TaviTextTest, ASinkAdvisedTwiceHearsOnceAndOneUnadviseTakesItAway)
{
    box.advise(&recorder);
    box.put_Text(u"1");
    EXPECT_EQ(recorder.count("Change"), 1u);

    box.unadvise(&recorder);
    box.put_Text(u"2");
    EXPECT_EQ(recorder.count("Change"), 1u);
    EXPECT_EQ(box.get_Value(), Variant(u"2"));
}

// A failing handler fails its own handling only: the next sink hears the event and the setter
// that raised it finishes its run and returns.
TEST_F(TaviTextTest, AFailingHandlerStopsNeitherTheOtherSinksNorTheSetter)
{
    Log log;
    ScriptedSink failing(log, "failing");
    ScriptedSink second(log, "second");
    failing.on_event = [] { raise_error(error::TypeMismatch); };
    box.unadvise(&recorder);
    box.advise(&failing);
    box.advise(&second);

    EXPECT_NO_THROW(box.put_Text(u"x"));
    EXPECT_NO_THROW(box.put_Text(u"12"));
    EXPECT_EQ(log, (Log{"failing DataError", "second DataError", "failing Change", "second Change",
                        "failing Change", "second Change"}));
    EXPECT_TRUE(box.get_DataOK());
    EXPECT_EQ(box.get_Value(), Variant(u"12"));
    box.unadvise(&failing);
    box.unadvise(&second);
}

// An event goes to the sinks advised when it starts: one unadvised by an earlier handler is
// skipped, one advised meanwhile hears the next event.
TEST_F(TaviTextTest, AHandlerMayUnadviseOrAdviseASinkDuringTheEvent)
{
    Log log;
    ScriptedSink first(log, "first");
    ScriptedSink second(log, "second");
    ScriptedSink third(log, "third");
    box.unadvise(&recorder);
    box.advise(&first);
    box.advise(&second);
    first.on_event = [&] {
        box.unadvise(&second);
        box.advise(&third);
    };

    box.put_Text(u"1");
    EXPECT_EQ(log, (Log{"first Change"}));
    first.on_event = nullptr;
    box.put_Text(u"2");
    EXPECT_EQ(log, (Log{"first Change", "first Change", "third Change"}));
    box.unadvise(&first);
    box.unadvise(&third);
}

}  // namespace
}  // namespace taviform::testing
