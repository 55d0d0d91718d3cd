// The host protocol end to end over the sample module: answers and errors, members, events and
// notifications in order, modal boxes, pop-up forms, modes, the extender and form files.
#include <algorithm>
#include <fstream>

#include "host/protocol/request.h"
#include "host_fixture.h"
#include "platform/com/activation.h"
#include "platform/ui/form.h"

namespace taviform::testing {
namespace {

using HostProtocol = HostSessionTest;

// An array nested `depth` deep: deep enough, it would use up the stack of a recursive reader.
std::string nested_array(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Each case sends its bad line followed by a plain read of Sample1's Caption in the same run and
// must get back exactly two lines, one error and then "Sample". The second line shows that the bad
// command added no extra output, stopped nothing and left the control readable. The cases share
// one form, so each runs after the refusals before it.
TEST_F(HostProtocol, EveryBadCommandGetsOneClearErrorAndTheHostGoesOn)
{
    struct Case {
        // The raw command line as the host reads it, which lets a case hold text that is no JSON
        // at all or that no JSON writer would produce, such as 1e999.
        std::string line;
        int number;
        // A part to search for in the description, while the number must match exactly. The
        // wording around the part may change without breaking a case, but the name, member or
        // point that it quotes must still be in the message.
        std::string description_part;
    };
    // The first line lacks its closing brace. 1e999 is well formed but above the largest double,
    // about 1.8e308. The place cases step just outside 32 bits: -2147483649 is one below the
    // lowest value, and left 2147483000 with width 1000 ends at 2147484000, past 2147483647,
    // although each number fits alone. A line whose text holds a parenthesis followed by a quote,
    // as in Text1(x), needs the longer raw string delimiter, or the literal would end there.
    const Case cases[] = {
        {R"({"cmd":"form")", host_error::MalformedJson, "malformed JSON"},
        {R"({"cmd":"service","fn":"CDbl","args":)" + nested_array(50000) + "}", host_error::MalformedJson, "nested"},
        {R"({"cmd":"snapshot","x":1e999})", host_error::MalformedJson, "range of a double"},
        {R"({"cmd":"snapshot","since":-1})", host_error::BadField, "negative"},
        {R"({"cmd":"snapshot","since":1.5})", host_error::BadField, "whole number"},
        {R"([1,2])", host_error::BadField, "\"cmd\""},
        {R"({"name":"x"})", host_error::BadField, "\"cmd\""},
        {R"({"cmd":"fly"})", host_error::UnknownCommand, "unknown command \"fly\""},
        {R"({"cmd":"get","target":"Sample1","member":"Nope"})", 438, "Sample1.Nope"},
        {R"({"cmd":"get","target":"Ghost","member":"Text"})", host_error::UnknownTarget, "\"Ghost\""},
        {R"~({"cmd":"get","target":"Sample1.Text1(x)","member":"Text"})~", host_error::UnknownTarget, "Text1(x)"},
        {R"({"cmd":"put","target":"Sample1","member":"Text"})", host_error::BadField, "missing field \"value\""},
        {R"({"cmd":"put","target":"Sample1","member":"Text","value":{"vt":"I8","v":1}})", host_error::BadField,
         "value"},
        {R"({"cmd":"focus","target":7})", host_error::BadField, "\"target\" must be a string"},
        {R"({"cmd":"key","key":"F13"})", host_error::BadField, "unknown key \"F13\""},
        {R"({"cmd":"answer"})", host_error::NotPossibleNow, "no message box"},
        {R"({"cmd":"menu","item":"mnunextmonth"})", host_error::NotPossibleNow, "menu"},
        {R"({"cmd":"dismiss"})", host_error::NotPossibleNow, "no pop-up menu is open"},
        {R"({"cmd":"advance","ms":-5})", host_error::BadField, "negative"},
        {R"({"cmd":"create","progid":"No.Such","name":"X1"})", host_error::CreationFailed, "\"No.Such\""},
        {R"({"cmd":"create","progid":"Sample.Control","name":"Sample1"})", host_error::CreationFailed,
         "already"},
        {R"({"cmd":"create","progid":"Sample.Control","name":"X1","top":2147483647})", 380, "range of twips"},
        {R"({"cmd":"create","progid":"Sample.Control","name":"X1","left":-2147483649})", 380, "range of twips"},
        {R"({"cmd":"create","progid":"Sample.Control","name":"X1","left":2147483000,"width":1000})", 380,
         "range of twips"},
        {R"({"cmd":"select","target":"Sample1.Text1","index":0})", host_error::BadField, "no list"},
        {R"({"cmd":"click","target":"Sample1","x":300,"y":-1})", host_error::BadField, "outside Form1.Sample1"},
        {R"({"cmd":"dblclick","target":"Sample1","x":90000,"y":0})", host_error::BadField, "(90000, 0) is outside"},
        {R"({"cmd":"open","path":"/nonexistent/form.json"})", host_error::FileFailed, "form.json"},
        {R"({"cmd":"cursor","x":1e12,"y":0})", host_error::BadField, "\"x\" is out of range"},
        {R"({"cmd":"cursor","x":1.5,"y":0})", host_error::BadField, "whole number"},
        {R"({"cmd":"putref","target":"Sample1","member":"Font","value":{"Size":-1}})", host_error::BadField,
         "\"Size\""},
    };
    // The cases rely on this form: Sample1 must exist for the "already" case and for the member
    // and click cases, while no message box, menu or page may be open for the NotPossibleNow
    // cases.
    start_with_sample();
    for (const Case& c : cases) {
        // The trace is cut to 120 characters because the nested case alone is over 100,000
        // characters long, from 50,000 opening and 50,000 closing brackets.
        SCOPED_TRACE(c.line.substr(0, 120));
        const auto lines = run({c.line, R"({"cmd":"get","target":"Sample1","member":"Caption"})"});
        // An ASSERT leaves the whole test and not just this case, which is wanted here because the
        // lines below index into the answers. The EXPECTs after it let the remaining cases run.
        ASSERT_EQ(lines.size(), 2u);
        ASSERT_TRUE(lines[0].contains("error")) << lines[0].dump();
        EXPECT_EQ(lines[0]["error"]["number"], c.number);
        EXPECT_NE(lines[0]["error"]["description"].get<std::string>().find(c.description_part), std::string::npos)
            << lines[0].dump();
        EXPECT_EQ(lines[1], (Json{{"ok", bstr("Sample")}}));
    }
}

// The last place whose bottom edge still fits 32-bit twips; one twip further is refused (above).
TEST_F(HostProtocol, AControlMayReachTheEdgeOfTheTwipsRange)
{
    // The bottom edge is top plus height: 2147483272 + 375 is 2147483647, the largest 32-bit
    // value, and 2147483273 + 375 is 2147483648. The two controls have different names, so the
    // second cannot be refused as a duplicate of the first.
    start_with_sample();
    const auto fits = run({R"({"cmd":"create","progid":"Sample.Control","name":"Edge1","top":2147483272,"height":375})"});
    ASSERT_FALSE(fits.empty());
    // The answer is the last line a command gives, after the events it caused, so back() finds it
    // whether or not the creation reports something first.
    EXPECT_TRUE(fits.back().contains("ok")) << fits.back().dump();
    const auto beyond = run({R"({"cmd":"create","progid":"Sample.Control","name":"Edge2","top":2147483273,"height":375})"});
    ASSERT_FALSE(beyond.empty());
    EXPECT_EQ(beyond.back()["error"]["number"], 380) << beyond.back().dump();
}

// Each place property put at the largest and the smallest a form file opens again: the form is
// saved and opened with all of them; one beyond each is refused and leaves the control where it
// was, so the form saved after the refusals opens as well.
TEST_F(HostProtocol, APutPlacesAControlOnlyWhereAFormFileOpensIt)
{
    struct Case {
        std::string name;
        std::string created;  // the place fields of the control's creation
        std::string member;
        // Put first and expected to be stored unchanged. It is also the value that must still be
        // there after the refusal and again after the form has been saved and opened.
        double accepted;
        // Put second and expected to fail with number 380. It need not be the very next value:
        // -1e300 and 1e300 check that a double far outside the integer range is refused as well.
        double beyond;
        std::string refusal;
    };
    // The limit applies to both edges, so the other field of the pair decides how far a value may
    // go. With width 0, Left may be 2147483647 itself; with width 2147483000 it may be 647, as the
    // sum is again 2147483647. With left -2147483648 the width may be 4294967295, more than a
    // signed 32-bit number holds, because the right edge is still 2147483647. A negative size is
    // refused with a different message, since it is wrong wherever the control stands.
    const Case cases[] = {
        {"Left1", R"("width":0)", "Left", -2147483648.0, -2147483649.0, "range of twips"},
        {"Left2", R"("width":0)", "Left", 2147483647.0, 2147483648.0, "range of twips"},
        {"Left3", R"("width":2147483000)", "Left", 647.0, 2147483000.0, "range of twips"},
        {"Top1", R"("height":0)", "Top", -2147483648.0, -1e300, "range of twips"},
        {"Top2", R"("height":0)", "Top", 2147483647.0, 1e300, "range of twips"},
        {"Width1", R"("left":-2147483648)", "Width", 4294967295.0, 4294967296.0, "range of twips"},
        {"Width2", R"("left":0)", "Width", 0.0, -1.0, "Invalid property value"},
        {"Height1", R"("top":-2147483648)", "Height", 4294967295.0, 4294967296.0, "range of twips"},
        {"Height2", R"("top":0)", "Height", 0.0, -1.0, "Invalid property value"},
    };
    // The process id keeps test processes that run at the same time from writing to one another's
    // file.
    const auto path =
        std::filesystem::temp_directory_path() / ("taviform-host-extremes-" + std::to_string(::getpid()) + ".json");
    const auto put = [](const Case& c, double value) {
        // The number goes through the JSON writer so that large doubles such as 1e300 and
        // 4294967295.0 reach the host as the same value. Joining strings by hand needs care with
        // the quotes: the name and member are quoted, the value is not.
        return R"({"cmd":"put","target":")" + c.name + R"(","member":")" + c.member + R"(","value":)" +
               Json(value).dump() + "}";
    };
    const auto get = [](const Case& c) {
        return R"({"cmd":"get","target":")" + c.name + R"(","member":")" + c.member + R"("})";
    };
    // A place is read back as a double, with type R8, even though the accepted values are whole
    // numbers, so the expected answer is built from a double too.
    const auto place = [](double value) { return Json{{"ok", {{"vt", "R8"}, {"v", value}}}}; };
    // The form starts empty instead of holding the usual sample control, so whether the file opens
    // depends on the nine controls at their limits and on nothing else.
    run({R"({"cmd":"form","name":"Form1"})"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The control is created with one field of the pair already set, and the put then moves
        // the other to its limit. In the reverse order the first step could be out of range: a
        // width of 4294967295 fits only once left is -2147483648.
        const auto made = run({R"({"cmd":"create","progid":"Sample.Control","name":")" + c.name + R"(",)" +
                               c.created + "}",
                               put(c, c.accepted)});
        ASSERT_EQ(made.size(), 2u);
        EXPECT_EQ(made[0], ok_null());
        EXPECT_EQ(made[1], ok_null());
        // The read after the refused put must return the accepted value, which shows that the
        // range is checked before the place is changed, or that the change is taken back.
        const auto refused = run({put(c, c.beyond), get(c)});
        ASSERT_EQ(refused.size(), 2u);
        EXPECT_EQ(refused[0]["error"]["number"], 380) << refused[0].dump();
        EXPECT_NE(refused[0]["error"]["description"].get<std::string>().find(c.refusal), std::string::npos)
            << refused[0].dump();
        EXPECT_EQ(refused[1], place(c.accepted));
    }
    // The opened form has the same name as the saved one and takes its place, so the reads that
    // follow see the values that went through the file.
    const auto saved = run({R"({"cmd":"save","path":")" + path.string() + R"("})",
                            R"({"cmd":"open","path":")" + path.string() + R"("})"});
    std::filesystem::remove(path);
    EXPECT_EQ(saved, (std::vector<Json>{ok_null(), ok_null()}));
    for (const Case& c : cases)
        EXPECT_EQ(run({get(c)}), std::vector<Json>{place(c.accepted)}) << c.name;
}

// A box keeps a height of its own (315 twips at the least): asked for no height at the last twip,
// it would grow beyond the range and be saved where no form file opens it.
TEST_F(HostProtocol, AControlThatGrowsBeyondTheTwipsRangeIsNotCreated)
{
    // The control under test belongs to the Taviform module and not to the sample module, so the
    // session is started again with that module.
    restart_with_module(TAVIFORM_MODULE_PATH);
    // As asked, the control fits: 2147483647 + 0 is the last twip. With its own least height the
    // bottom edge would be 2147483647 + 315 = 2147483962. The check therefore has to look at the
    // size the control ends up with, not just at the numbers in the command.
    const auto lines = run({R"({"cmd":"form","name":"Form1"})",
                            R"({"cmd":"create","progid":"Taviform.TaviText","name":"Low1","top":2147483647,"height":0})",
                            R"({"cmd":"get","target":"Low1","member":"Top"})"});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]["error"]["number"], 380) << lines[1].dump();
    // A refusal that comes after the control has begun to exist must also take it off the form.
    // The unknown target shows that no half-made Low1 stays behind under its name.
    EXPECT_EQ(lines[2]["error"]["number"], host_error::UnknownTarget) << lines[2].dump();
}

// Both commands act on a form and none has been made yet. The error must name that cause, and the
// session must go on to the second command after refusing the first.
TEST_F(HostProtocol, CommandsBeforeAnyFormAskForOne)
{
    const auto lines = run({R"({"cmd":"create","progid":"Sample.Control","name":"Sample1"})",
                            R"({"cmd":"mode","run":true})"});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["error"]["number"], host_error::NoForm);
    EXPECT_EQ(lines[1]["error"]["number"], host_error::NoForm);
}

TEST_F(HostProtocol, AnUnresolvedProgIdRegistersTheModuleFirst)
{
    // The registry file must not exist yet. Otherwise the key found below could have been there
    // already and would not show that creating the control registered the module.
    ASSERT_FALSE(std::filesystem::exists(registry()));
    start_with_sample();
    // The file is read through a registry object of the test's own, so the check sees what was
    // written to disk and not what the session holds in memory.
    const auto stored = com::RegistryFile(registry()).read();
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(stored->has_key(com::progid_key("Sample.Control") + "\\CLSID"));
    EXPECT_EQ(run({R"({"cmd":"get","target":"Sample1","member":"Caption"})"}),
              (std::vector<Json>{Json{{"ok", bstr("Sample")}}}));
}

TEST_F(HostProtocol, APutReportsTheEventsAndNotificationsItCausedBeforeItsAnswer)
{
    // One put gives three lines in a fixed order: the control's Change event, the notification
    // with the new value, then the answer. A client that has read the answer therefore has all
    // that the put caused. The read after it spells the control and the member in lower case,
    // which shows that names are matched without regard to case.
    start_with_sample();
    const auto lines = run({R"({"cmd":"put","target":"Sample1","member":"Text","value":"abc"})",
                            R"({"cmd":"get","target":"sample1","member":"text"})"});
    const std::vector<Json> expected{
        event("Change", "Sample1"),
        Json{{"changed", "Text"}, {"source", "Sample1"}, {"value", bstr("abc")}},
        ok_null(),
        Json{{"ok", bstr("abc")}},
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(HostProtocol, ACallGivesBackItsByReferenceArguments)
{
    // The argument goes in as the I2 value 21, and the call gives back two things: the result,
    // still I2 21, and under "byref" the argument as the function left it, R8 42. The type of a
    // returned argument may thus differ from the one sent.
    start_with_sample();
    const auto lines = run({R"({"cmd":"call","target":"Sample1","member":"Twice","args":[{"vt":"I2","v":21}]})",
                            R"({"cmd":"call","target":"Sample1","member":"Twice","args":["x"]})",
                            R"({"cmd":"call","target":"Sample1","member":"Twice","args":[1,2]})"});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (Json{{"ok", {{"vt", "I2"}, {"v", 21}}}, {"byref", {{{"vt", "R8"}, {"v", 42.0}}}}}));
    // Text that is no number fails with 13, a type mismatch, and one argument too many with 450.
    // The second error is compared whole, so its description is fixed word for word.
    EXPECT_EQ(lines[1]["error"]["number"], 13);
    EXPECT_EQ(lines[2]["error"], (Json{{"number", 450},
                                       {"description", "Wrong number of arguments or invalid property assignment"}}));
}

TEST_F(HostProtocol, TheModeIsTheAmbientUserModeOfTheFormsControls)
{
    // The form is built here by hand and left in the mode it starts in, because the first two
    // answers need a control whose UserMode is still false.
    run({R"({"cmd":"form","name":"Form1"})", R"({"cmd":"create","progid":"Sample.Control","name":"Sample1"})"});
    // The same put is sent on both sides of the mode command: RunOnly refuses 5 with error 382 at
    // first and takes it afterwards. The control is not created again in between, so a control
    // that already exists must see the new mode.
    const auto lines = run({
        R"({"cmd":"get","target":"Sample1","member":"UserMode"})",
        R"({"cmd":"put","target":"Sample1","member":"RunOnly","value":5})",
        R"({"cmd":"mode","run":true})",
        R"({"cmd":"get","target":"Sample1","member":"UserMode"})",
        R"({"cmd":"put","target":"Sample1","member":"RunOnly","value":5})",
        R"({"cmd":"get","target":"Sample1","member":"RunOnly"})",
    });
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], (Json{{"ok", {{"vt", "BOOL"}, {"v", false}}}}));
    EXPECT_EQ(lines[1]["error"]["number"], 382);
    EXPECT_EQ(lines[3], (Json{{"ok", {{"vt", "BOOL"}, {"v", true}}}}));
    EXPECT_EQ(lines[4], ok_null());
    EXPECT_EQ(lines[5], (Json{{"ok", {{"vt", "I2"}, {"v", 5}}}}));
}

TEST_F(HostProtocol, TheSiteGivesTheExtenderDataFieldTheAmbientFontAndThePlace)
{
    // The argument is spliced into the create command behind its other fields, so it has to begin
    // with a comma and hold complete JSON fields.
    start_with_sample(R"(,"datafield":"Amount","width":2400,"height":450)");
    // BoundTo is the sample control's own view of the DataField kept for it by the site. It reads
    // "Amount" from the creation and "Total" right after the put, so the control has to ask for
    // the current value. The last command asks for the width of the text box inside, 1500, which
    // must not be confused with the control's 2400.
    const auto lines = run({
        R"({"cmd":"get","target":"Sample1","member":"BoundTo"})",
        R"({"cmd":"get","target":"Sample1","member":"FontName"})",
        R"({"cmd":"get","target":"Sample1","member":"Left"})",
        R"({"cmd":"get","target":"Sample1","member":"Width"})",
        R"({"cmd":"put","target":"Sample1","member":"DataField","value":"Total"})",
        R"({"cmd":"get","target":"Sample1","member":"BoundTo"})",
        R"({"cmd":"get","target":"Sample1.Text1","member":"width"})",
    });
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], (Json{{"ok", bstr("Amount")}}));
    EXPECT_EQ(lines[1], (Json{{"ok", bstr("MS Sans Serif")}}));
    EXPECT_EQ(lines[2], (Json{{"ok", {{"vt", "R8"}, {"v", 120.0}}}}));
    EXPECT_EQ(lines[3], (Json{{"ok", {{"vt", "R8"}, {"v", 2400.0}}}}));
    EXPECT_EQ(lines[5], (Json{{"ok", bstr("Total")}}));
    EXPECT_EQ(lines[6], (Json{{"ok", {{"vt", "R8"}, {"v", 1500.0}}}}));
}

TEST_F(HostProtocol, TypingReachesTheFocusedConstituentWithItsEventsInOrder)
{
    // Each character is finished before the next begins: KeyPress with 97 for "a", then Change,
    // then KeyPress with 98 for "b", then Change. The typing goes to Text1, but the events name
    // Sample1, as the control raises them itself. The answer to the type command comes after all
    // four.
    start_with_sample();
    const auto lines = run({R"({"cmd":"focus","target":"Sample1.Text1"})", R"({"cmd":"type","text":"ab"})",
                            R"({"cmd":"get","target":"Sample1","member":"Text"})"});
    const std::vector<Json> expected{
        ok_null(),
        event("KeyPress", "Sample1", Json::array({{{"vt", "I2"}, {"v", 97}}})),
        event("Change", "Sample1"),
        event("KeyPress", "Sample1", Json::array({{{"vt", "I2"}, {"v", 98}}})),
        event("Change", "Sample1"),
        ok_null(),
        Json{{"ok", bstr("ab")}},
    };
    EXPECT_EQ(lines, expected);
}

// A click on a control by its own name lands on its part at the point, as the mouse's would: the
// text box there takes the focus from the other control's, and the typing.
TEST_F(HostProtocol, AClickOnAControlByItsNameReachesItsPartAtThePoint)
{
    start_with_sample();
    // The focus is first put into the other control. Without this the typed "x" could reach
    // Sample1 simply because it had the focus already, and the click would prove nothing.
    run({R"({"cmd":"create","progid":"Sample.Control","name":"Sample2","left":120,"top":1200})",
         R"({"cmd":"focus","target":"Sample2.Text1"})"});
    // The point is counted from the control's own corner. Sample1 stands at top 240 on the form,
    // so a y of 150 taken as a form position would lie above it. The KeyPress argument 120 is the
    // code of "x".
    const auto lines = run({R"({"cmd":"click","target":"Sample1","x":300,"y":150})", R"({"cmd":"type","text":"x"})",
                            R"({"cmd":"get","target":"Sample1","member":"Text"})"});
    const std::vector<Json> expected{
        ok_null(),
        event("KeyPress", "Sample1", Json::array({{{"vt", "I2"}, {"v", 120}}})),
        event("Change", "Sample1"),
        ok_null(),
        Json{{"ok", bstr("x")}},
    };
    EXPECT_EQ(lines, expected);
}

// Keys with modifiers select, copy, paste and undo; a drag selects; the clipboard is read and set.
TEST_F(HostProtocol, KeysWithModifiersADragAndTheClipboardEditAText)
{
    start_with_sample();
    // The caret is at the end after typing, so Ctrl+Shift+Left selects "two" and Ctrl+C copies it.
    // End drops the selection, and the paste gives "one twotwo". Ctrl+Z returns to "one two", the
    // drag selects "one", and Shift+Insert replaces it with the clipboard's new text, which gives
    // "ONE two". Each step needs the state left by the one before, so the order cannot change.
    const auto lines = run({
        R"({"cmd":"focus","target":"Sample1.Text1"})",
        R"({"cmd":"type","text":"one two"})",
        R"({"cmd":"key","key":"Left","ctrl":true,"shift":true})",
        R"({"cmd":"key","key":"C","ctrl":true})",
        R"({"cmd":"clipboard"})",
        R"({"cmd":"key","key":"End"})",
        R"({"cmd":"key","key":"V","ctrl":true})",
        R"({"cmd":"get","target":"Sample1","member":"Text"})",
        R"({"cmd":"key","key":"Z","ctrl":true})",
        R"({"cmd":"drag","target":"Sample1.Text1","x":0,"to_x":247.5})",
        R"({"cmd":"clipboard","text":"ONE"})",
        R"({"cmd":"key","key":"Insert","shift":true})",
        R"({"cmd":"get","target":"Sample1","member":"Text"})",
        R"({"cmd":"key","key":"a1"})",
    });
    // Typing and pasting also write event lines, whose number is not the point here. With only
    // answers and errors kept, the index of an answer is the index of its command, and 14 commands
    // give 14 entries.
    std::vector<Json> answers;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(answers),
                 [](const Json& line) { return line.contains("ok") || line.contains("error"); });
    ASSERT_EQ(answers.size(), 14u);
    // The clipboard is answered as a plain JSON string, while a property comes back as a value
    // with its type.
    EXPECT_EQ(answers[4], (Json{{"ok", "two"}}));
    EXPECT_EQ(answers[7], (Json{{"ok", bstr("one twotwo")}}));
    EXPECT_EQ(answers[12], (Json{{"ok", bstr("ONE two")}}));
    EXPECT_EQ(answers[13]["error"]["number"], host_error::BadField);
}

// Flushed only before each read, the output holds at every read the answers of all the commands
// read before it, a modal box's too, and nothing is flushed between a command's lines.
TEST_F(HostProtocol, TheHostsLinesReachTheReaderBeforeItWaitsForTheNextCommand)
{
    // A stream buffer that notes each flush. Flushing an output stream calls sync() on its buffer,
    // and the text is copied there without being cleared, so entry n holds the whole output up to
    // flush n and not just what was added since the last one.
    struct Recorder : std::stringbuf {
        std::vector<std::string> flushed;
        int sync() override
        {
            flushed.push_back(str());
            // Zero reports success. A result of -1 would set the stream's bad bit, and later
            // writes to it would be dropped.
            return 0;
        }
    } recorder;
    // The stream and the writer refer to the recorder and to each other, so they are declared in
    // this order and destroyed in the reverse one.
    std::ostream out(&recorder);
    LineWriter writer(out, LineWriter::Flush::BeforeEachRead);
    // The script sets up its own form because it runs in a session of its own, with the flush mode
    // under test. The click opens the message box, the next read of Caption runs inside the box's
    // loop, and "answer" closes it, so the reads made by that inner loop are covered too.
    const std::vector<std::string> lines = {
        R"({"cmd":"form","name":"Form1"})",
        R"({"cmd":"create","progid":"Sample.Control","name":"Sample1","left":120,"top":240})",
        R"({"cmd":"mode","run":true})",
        R"({"cmd":"click","target":"Sample1.Command1"})",
        R"({"cmd":"get","target":"Sample1","member":"Caption"})",
        R"({"cmd":"answer"})",
        R"({"cmd":"get","target":"Sample1","member":"Text"})",
    };
    std::string script;
    for (const std::string& line : lines)
        script += line + "\n";
    std::istringstream in(script);
    LineReader reader(in);
    {
        // The block ends the session before the recordings are looked at, so that nothing can
        // still be written or flushed while they are checked.
        Session session(app(), writer, HostOptions{SAMPLE_MODULE_PATH});
        session.run(reader);
    }
    // Seven commands need eight reads, as the last one finds the end of the input. One flush
    // before each read gives eight entries; a flush between the lines of a command would add more.
    ASSERT_EQ(recorder.flushed.size(), lines.size() + 1);
    // The index of an entry is also the number of commands read before that flush. Entry 0 is
    // taken before the first command and must hold no answer, and entry 7 must hold all seven.
    for (size_t read = 0; read < recorder.flushed.size(); ++read) {
        std::istringstream written(recorder.flushed[read]);
        size_t answers = 0;
        // An answer is known by its first key, "ok" or "error". Event and dialog lines begin with
        // another key and are not counted, so the count stays one for each command however many
        // events it raises.
        for (std::string line; std::getline(written, line);)
            answers += line.starts_with("{\"ok\"") || line.starts_with("{\"error\"");
        EXPECT_EQ(answers, read) << recorder.flushed[read];
        // A flush must not leave part of a line behind, since a reader waiting for a whole line
        // would hang. Each recording is therefore empty or ends with a closed object and a line
        // feed.
        EXPECT_TRUE(recorder.flushed[read].empty() || recorder.flushed[read].ends_with("}\n"));
    }
    // The Click event is written after the box has closed, so finding it shows that the script
    // really passed through the modal loop and out again.
    EXPECT_NE(recorder.flushed.back().find(R"({"event":"Click","source":"Sample1")"), std::string::npos);
}

// The click answers once the message box waits; the commands after it run inside the box's loop,
// and what follows the box's closing (the Click event) belongs to the answer that closed it.
TEST_F(HostProtocol, AModalBoxAnswersTheCommandThatOpenedItAndTheNextCommandsActInsideIt)
{
    start_with_sample();
    // The second click is refused because the box blocks its form, while reading Caption needs no
    // input and works. Five commands give seven lines: the dialog line belongs to the first click
    // and the Click event to "answer".
    const auto lines = run({R"({"cmd":"click","target":"Sample1.Command1"})",
                            R"({"cmd":"get","target":"Sample1","member":"Caption"})",
                            R"({"cmd":"click","target":"Sample1.Command1"})", R"({"cmd":"answer"})",
                            R"({"cmd":"get","target":"Sample1","member":"Text"})"});
    const std::vector<Json> expected{
        Json{{"dialog", "msgbox"}, {"title", "Sample"}, {"text", "Clicked Sample"}},
        ok_null(),
        Json{{"ok", bstr("Sample")}},
        Json{{"error", {{"number", host_error::NotPossibleNow},
                        {"description", "the input cannot reach Sample1.Command1 (hidden, disabled or under a "
                                        "modal window)"}}}},
        event("Click", "Sample1"),
        ok_null(),
        Json{{"ok", bstr("")}},
    };
    EXPECT_EQ(lines, expected);
    // The box's loop has been left and not merely answered. A depth above zero would make later
    // commands believe that a modal window is still open.
    EXPECT_EQ(app().modal_depth(), 0);
}

// The control's click handler is still running under the box: nothing may destroy it meanwhile.
TEST_F(HostProtocol, NothingThatDestroysAControlRunsWhileAModalBoxWaits)
{
    start_with_sample();
    // Creating a form under the name of the open one would replace that form together with its
    // controls, so it is refused just as the plain delete is. The last command repeats the delete
    // after the box has closed, to show that the refusal lasts no longer than the box.
    const auto lines = run({R"({"cmd":"click","target":"Sample1.Command1"})", R"({"cmd":"delete","name":"Sample1"})",
                            R"({"cmd":"form","name":"Form1"})", R"({"cmd":"pages","targets":["Sample1"]})",
                            R"({"cmd":"answer"})", R"({"cmd":"delete","name":"Sample1"})"});
    ASSERT_EQ(lines.size(), 8u);
    // Six commands give eight lines. The click takes 0 and 1 (dialog and answer), the three
    // refusals take 2 to 4, the answer to the box takes 5 and 6 (Click and its own answer), and
    // the final delete takes 7.
    for (size_t i : {2u, 3u, 4u}) {
        EXPECT_EQ(lines[i]["error"]["number"], host_error::NotPossibleNow) << lines[i].dump();
        EXPECT_NE(lines[i].dump().find("while a modal window is open"), std::string::npos);
    }
    EXPECT_EQ(lines[5], event("Click", "Sample1"));
    EXPECT_EQ(lines[7], ok_null());
}

TEST_F(HostProtocol, AnInputBoxIsReportedAndAnsweredWithTextOrCancelled)
{
    start_with_sample();
    // The call is answered with null as soon as the box waits, when Ask has not yet returned, so
    // its result cannot be part of that answer. Each round gives three lines: the box, the answer
    // to the call and the answer to "answer". Text and cancelling look the same from outside.
    const auto lines = run({R"({"cmd":"call","target":"Sample1","member":"Ask"})",
                            R"({"cmd":"answer","text":"Ann"})",
                            R"({"cmd":"call","target":"Sample1","member":"Ask"})",
                            R"({"cmd":"answer","cancel":true})"});
    const Json opened{{"dialog", "inputbox"}, {"prompt", "Your name?"}, {"title", "Sample"}};
    const std::vector<Json> expected{opened, ok_null(), ok_null(), opened, ok_null(), ok_null()};
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(app().dialogs().empty());
}

// Escape on the calendar's date-button menu: the menu's loop ends with nothing chosen, so the
// month stays, nothing is raised, and the next commands run outside any modal window.
TEST_F(HostProtocol, ADismissedMenuClosesWithoutChoosingAndTheMenuOpensAgain)
{
    restart_with_module(TAVIFORM_MODULE_PATH);
    // The visible date is set before the form goes into run mode, so the menu starts from a known
    // month whatever the day of the test.
    run({R"({"cmd":"form","name":"Form1"})",
         R"({"cmd":"create","progid":"Taviform.TCalXT","name":"Calendar1","left":120,"top":120})",
         R"({"cmd":"put","target":"Calendar1","member":"VisibleDate","value":{"vt":"DATE","v":35958}})",
         R"({"cmd":"mode","run":true})"});
    const Json june{{"ok", {{"vt", "DATE"}, {"v", 35958.0}}}};  // 12 June 1998
    // The click is answered while the menu is still open, and the read after it runs inside the
    // menu's loop. The first dismiss ends that loop. The second finds no menu and must be refused,
    // which shows that the first really closed it.
    const auto lines = run({R"({"cmd":"click","target":"Calendar1.Command2"})",
                            R"({"cmd":"get","target":"Calendar1","member":"VisibleDate"})",
                            R"({"cmd":"dismiss"})",
                            R"({"cmd":"get","target":"Calendar1","member":"VisibleDate"})",
                            R"({"cmd":"dismiss"})"});
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], ok_null());
    EXPECT_EQ(lines[1], june);
    EXPECT_EQ(lines[2], ok_null());
    EXPECT_EQ(lines[3], june);
    EXPECT_EQ(lines[4]["error"]["number"], host_error::NotPossibleNow) << lines[4].dump();
    EXPECT_EQ(app().open_menu(), nullptr);
    EXPECT_EQ(app().modal_depth(), 0);

    // The same button opens the menu a second time, so the dismissal left nothing behind that
    // blocks it. Choosing the next month moves the date from 35958 to 35977, 19 days on, which is
    // the first of July and not the same day one month later.
    const auto again = run({R"({"cmd":"click","target":"Calendar1.Command2"})",
                            R"({"cmd":"menu","item":"mnunextmonth"})",
                            R"({"cmd":"get","target":"Calendar1","member":"VisibleDate"})"});
    // Choosing an item may raise events of its own, so the number of lines is left open and just
    // the last one, the answer to the read, is compared.
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.back(), (Json{{"ok", {{"vt", "DATE"}, {"v", 35977.0}}}})) << "1 July 1998";
}

TEST_F(HostProtocol, APopUpFormIsReportedShownAndClosedAroundTheChangeItWrites)
{
    start_with_sample();
    // This form is not modal: the call returns at once with an empty value and no by-reference
    // arguments, and the form stays open for the next commands. The list has three items, so index
    // 3 is one past the end. That refusal leaves the form open, and index 1 then picks "beta". Its
    // line order is fixed as well: the control's Change, the closing of the form, then the answer.
    const auto lines = run({R"({"cmd":"call","target":"Sample1","member":"ShowList"})",
                            R"({"cmd":"select","target":"PopUpSample.List1","index":3})",
                            R"({"cmd":"select","target":"PopUpSample.List1","index":1})",
                            R"({"cmd":"get","target":"Sample1","member":"Text"})"});
    const std::vector<Json> expected{
        Json{{"shown", "PopUpSample"}},
        Json{{"ok", {{"vt", "EMPTY"}}}, {"byref", Json::array()}},
        Json{{"error", {{"number", host_error::BadField},
                        {"description", "\"PopUpSample.List1\" has no item 3 (it has 3)"}}}},
        event("Change", "Sample1"),
        Json{{"closed", "PopUpSample"}},
        ok_null(),
        Json{{"ok", bstr("beta")}},
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(HostProtocol, ASavedFormOpensWithItsControlsPropertiesAndExtender)
{
    const auto path =
        std::filesystem::temp_directory_path() / ("taviform-host-form-" + std::to_string(::getpid()) + ".json");
    start_with_sample(R"(,"datafield":"Amount")");
    run({R"({"cmd":"put","target":"Sample1","member":"Caption","value":"Saved"})",
         R"({"cmd":"put","target":"Sample1","member":"Text","value":"hello"})",
         R"({"cmd":"save","path":")" + path.string() + R"("})"});
    // Making the form Other first takes away the one that was saved, so the control read
    // afterwards can only have come from the file.
    const auto lines = run({R"({"cmd":"form","name":"Other"})", R"({"cmd":"open","path":")" + path.string() + R"("})",
                            R"({"cmd":"get","target":"Sample1","member":"Caption"})",
                            R"({"cmd":"get","target":"Sample1","member":"Text"})",
                            R"({"cmd":"get","target":"Sample1","member":"BoundTo"})",
                            R"({"cmd":"get","target":"Sample1","member":"Top"})"});
    std::filesystem::remove(path);
    // The host advises the control's events after restoring it: the text set while loading is
    // no event line.
    const std::vector<Json> expected{
        ok_null(),
        ok_null(),
        Json{{"ok", bstr("Saved")}},
        Json{{"ok", bstr("hello")}},
        Json{{"ok", bstr("Amount")}},
        Json{{"ok", {{"vt", "R8"}, {"v", 240.0}}}},
    };
    EXPECT_EQ(lines, expected);
}

// The file's second control cannot be created: the open fails and the form of the same name that
// was open stays, with its control and its state.
TEST_F(HostProtocol, AFailedOpenKeepsTheFormTheUserHad)
{
    const auto path =
        std::filesystem::temp_directory_path() / ("taviform-host-bad-form-" + std::to_string(::getpid()) + ".json");
    start_with_sample();
    // The caption is changed once more after saving, so the file and the open form differ. "Typed
    // since" at the end means the form was kept; "Saved" would mean it had been replaced by what
    // the file holds.
    run({R"({"cmd":"put","target":"Sample1","member":"Caption","value":"Saved"})",
         R"({"cmd":"save","path":")" + path.string() + R"("})",
         R"({"cmd":"put","target":"Sample1","member":"Caption","value":"Typed since"})"});
    Json file;
    // The unnamed stream is closed at the end of this statement, and so is the one that writes the
    // file back below. The complete text is therefore on disk before the host opens it.
    std::ifstream(path) >> file;
    Json broken = file["form"]["controls"][0];
    broken["class"] = "No.Such";
    // The copy gets a name of its own, so that the open fails because of the unknown class and not
    // because two controls share a name.
    broken["name"] = "Broken1";
    file["form"]["controls"].push_back(broken);
    std::ofstream(path) << file.dump();

    const auto lines = run({R"({"cmd":"open","path":")" + path.string() + R"("})",
                            R"({"cmd":"get","target":"Sample1","member":"Caption"})"});
    // Removed before the first ASSERT, which would leave the test early and the file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["error"]["number"], host_error::CreationFailed) << lines[0].dump();
    EXPECT_EQ(lines[1], (Json{{"ok", bstr("Typed since")}}));
}

// A new form takes the activation, and with it the focus, from the form before: the focused box's
// exit reports its lines while the new form shows, and the new form is the host's, never a pop-up
// reported shown and then closed. A failed open shows nothing and leaves the focus where it was.
TEST_F(HostProtocol, ANewFormTakesTheFocusFromTheFormBeforeAndIsNeverReportedAsAPopUp)
{
    const auto path =
        std::filesystem::temp_directory_path() / ("taviform-host-focus-" + std::to_string(::getpid()) + ".json");
    const std::string open = R"({"cmd":"open","path":")" + path.string() + R"("})";
    struct Case {
        std::string command;
        std::string shown_form;
        // Whether the command makes the focused box lose the focus. The box then reports SQL_Value
        // exactly once; after the open that fails it must not report it at all.
        bool exits_the_box;
    };
    const Case cases[] = {
        {R"({"cmd":"form","name":"Form2"})", "Form2", true},
        {R"({"cmd":"form","name":"Form1"})", "Form1", true},
        {open, "Form1", true},
        {R"({"cmd":"open","path":"/nonexistent/form.json"})", "Form1", false},
    };
    // Each case needs a box with typed text that it has not yet reported, and a command that
    // succeeds uses this up. The session is therefore started again and the form rebuilt each
    // time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        restart_with_module(TAVIFORM_MODULE_PATH);
        // The form is saved before the typing, so the case that opens the file finds it. The
        // typing belongs to this run, so what it reports is not counted among the lines of the
        // command under test.
        run({R"({"cmd":"form","name":"Form1"})",
             R"({"cmd":"create","progid":"Taviform.TaviText","name":"TaviText1","left":120,"top":120,"width":2400,"height":315})",
             R"({"cmd":"save","path":")" + path.string() + R"("})", R"({"cmd":"mode","run":true})",
             R"({"cmd":"focus","target":"TaviText1"})", R"({"cmd":"type","text":"12"})"});
        const auto lines = run({c.command, R"({"cmd":"get","target":")" + c.shown_form + R"(","member":"visible"})"});
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.back(), (Json{{"ok", {{"vt", "BOOL"}, {"v", true}}}}));
        for (const Json& line : lines)
            EXPECT_FALSE(line.contains("shown") || line.contains("closed")) << line.dump();
        // The lookup with a default matters here because answers and events have no "changed" key;
        // for them it gives an empty string and the line does not match.
        const auto is_sql_value = [](const Json& line) {
            return line.value("changed", "") == "SQL_Value" && line.value("source", "") == "TaviText1";
        };
        EXPECT_EQ(std::ranges::count_if(lines, is_sql_value), c.exits_the_box ? 1 : 0);
    }
    std::filesystem::remove(path);
}

TEST_F(HostProtocol, AFontIsPutByReferenceAndReadBackAsItsProperties)
{
    start_with_sample();
    // The second command names two of the font's properties. When the font is read back it has all
    // six, with Size 8.25 and the other styles false. A name that a font does not have, such as
    // Colour, is refused and not passed over.
    const auto lines = run({R"({"cmd":"get","target":"Sample1","member":"Font"})",
                            R"({"cmd":"putref","target":"Sample1","member":"Font",)"
                            R"("value":{"Name":"Arial","Bold":true}})",
                            R"({"cmd":"get","target":"Sample1","member":"Font"})",
                            R"({"cmd":"putref","target":"Sample1","member":"Font","value":{"Colour":1}})"});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["ok"]["v"]["Name"], "MS Sans Serif");
    EXPECT_EQ(lines[1], ok_null());
    EXPECT_EQ(lines[2], (Json{{"ok",
                               {{"vt", "DISPATCH"},
                                {"v",
                                 {{"Name", "Arial"},
                                  {"Size", 8.25},
                                  {"Bold", true},
                                  {"Italic", false},
                                  {"Underline", false},
                                  {"Strikethrough", false}}}}}}));
    EXPECT_EQ(lines[3]["error"]["number"], host_error::BadField);
}

TEST_F(HostProtocol, ThePageFrameEditsTheControlThroughItsPages)
{
    start_with_sample();
    // The commands before and after the frame's life are part of the test: "apply" has nothing to
    // act on before "pages" opens the frame, nor has "ok" after "cancel" closed it. A page can be
    // given by its title or by its index. A page or field that does not exist is an unknown
    // target, while a value of the wrong kind for a field that does exist is a bad field.
    const auto lines = run({R"({"cmd":"apply"})", R"({"cmd":"pages","targets":["Sample1"]})",
                            R"({"cmd":"field","page":"Font","field":"chkBold","value":true})",
                            R"({"cmd":"field","page":0,"field":"txtSize","value":"12"})",
                            R"({"cmd":"field","page":"Colour","field":"chkBold","value":true})",
                            R"({"cmd":"field","page":0,"field":"nothing","value":1})",
                            R"({"cmd":"field","page":0,"field":"chkBold","value":"x"})",
                            R"({"cmd":"apply"})", R"({"cmd":"get","target":"Sample1","member":"Font"})",
                            R"({"cmd":"cancel"})", R"({"cmd":"ok"})"});
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0]["error"]["number"], host_error::NotPossibleNow);
    EXPECT_EQ(lines[1], (Json{{"ok", {"Font"}}}));
    EXPECT_EQ(lines[2], ok_null());
    EXPECT_EQ(lines[3], ok_null());
    EXPECT_EQ(lines[4]["error"]["number"], host_error::UnknownTarget);
    EXPECT_EQ(lines[5]["error"]["number"], host_error::UnknownTarget);
    EXPECT_EQ(lines[6]["error"]["number"], host_error::BadField);
    // The three refused fields before this did not undo the two good ones. Apply still reports
    // true, and the font then shows Bold set and the text "12" turned into the number 12.
    EXPECT_EQ(lines[7], (Json{{"ok", {{"vt", "BOOL"}, {"v", true}}}}));
    EXPECT_EQ(lines[8]["ok"]["v"]["Bold"], true);
    EXPECT_EQ(lines[8]["ok"]["v"]["Size"], 12.0);
    EXPECT_EQ(lines[9], ok_null());
    EXPECT_EQ(lines[10]["error"]["number"], host_error::NotPossibleNow);
}

// A check box takes no grayed state from a click: the refused field ticks nothing, so OK has
// nothing to apply.
TEST_F(HostProtocol, ARefusedCheckStateChangesNothing)
{
    start_with_sample();
    // The "ok" after the refused field must still work, as the refusal leaves the frame open, and
    // reading the font then shows Bold as it was.
    const auto lines = run({R"({"cmd":"pages","targets":["Sample1"]})",
                            R"({"cmd":"field","page":"Font","field":"chkBold","value":2})",
                            R"({"cmd":"ok"})", R"({"cmd":"get","target":"Sample1","member":"Font"})"});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1]["error"]["number"], host_error::BadField);
    EXPECT_EQ(lines[2], ok_null());
    EXPECT_EQ(lines[3]["ok"]["v"]["Bold"], false);
}

// The module saves a font as an object; the host keeps it as a nested bag and gives it back.
TEST_F(HostProtocol, AModulesControlsRoundTripThroughAFormFileWithTheirFont)
{
    restart_with_module(TAVIFORM_MODULE_PATH);
    const auto path =
        std::filesystem::temp_directory_path() / ("taviform-host-module-form-" + std::to_string(::getpid()) + ".json");
    // Two controls with different kinds of state go into one file: a data field kept by the site,
    // a plain number, a font object and a date. The read after opening has to find each with its
    // type as well as its value.
    run({R"({"cmd":"form","name":"Form1"})",
         R"({"cmd":"create","progid":"Taviform.TaviText","name":"TaviText1","left":120,"top":120,)"
         R"("width":2400,"height":315,"datafield":"Amount"})",
         R"({"cmd":"create","progid":"Taviform.TCalXT","name":"Calendar1","left":120,"top":600})",
         R"({"cmd":"put","target":"TaviText1","member":"Data_Type","value":{"vt":"I2","v":8}})",
         R"({"cmd":"putref","target":"TaviText1","member":"Font","value":{"Name":"Arial","Size":12,"Bold":true}})",
         R"({"cmd":"put","target":"Calendar1","member":"VisibleDate","value":{"vt":"DATE","v":35958}})",
         R"({"cmd":"save","path":")" + path.string() + R"("})"});
    // Not const, because the paint event is taken out of the list below.
    auto lines = run({R"({"cmd":"form","name":"Other"})", R"({"cmd":"open","path":")" + path.string() + R"("})",
                      R"({"cmd":"get","target":"TaviText1","member":"Font"})",
                      R"({"cmd":"get","target":"TaviText1","member":"Data_Type"})",
                      R"({"cmd":"get","target":"TaviText1","member":"DataField"})",
                      R"({"cmd":"get","target":"Calendar1","member":"VisibleDate"})",
                      R"~({"cmd":"get","target":"Calendar1.CdateC(7)","member":"caption"})~"});
    std::filesystem::remove(path);
    // The box paints as the opened form shows.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[1], event("Paint", "TaviText1"));
    // Once checked, the event is dropped so that each remaining index is again the index of its
    // command. Without this the expectations below would all be off by one.
    lines.erase(lines.begin() + 1);
    EXPECT_EQ(lines[1], ok_null());
    EXPECT_EQ(lines[2], (Json{{"ok",
                               {{"vt", "DISPATCH"},
                                {"v",
                                 {{"Name", "Arial"},
                                  {"Size", 12.0},
                                  {"Bold", true},
                                  {"Italic", false},
                                  {"Underline", false},
                                  {"Strikethrough", false}}}}}}));
    EXPECT_EQ(lines[3], (Json{{"ok", {{"vt", "I2"}, {"v", 8}}}}));
    EXPECT_EQ(lines[4], (Json{{"ok", bstr("Amount")}}));
    EXPECT_EQ(lines[5], (Json{{"ok", {{"vt", "DATE"}, {"v", 35958.0}}}}));
    // This reads a label inside the calendar and not the property itself, so it looks at the days
    // the calendar shows after being restored.
    EXPECT_EQ(lines[6], (Json{{"ok", bstr("1")}}));
}

TEST_F(HostProtocol, ADeletedControlLeavesTheForm)
{
    start_with_sample();
    // Deleting the control must take the parts inside it along, so Text1 is asked for by its path.
    // The second delete finds no such name and is refused. The snapshot at the end still lists the
    // form, now without widgets.
    const auto lines = run({R"({"cmd":"delete","name":"Sample1"})",
                            R"({"cmd":"get","target":"Sample1.Text1","member":"text"})",
                            R"({"cmd":"delete","name":"Sample1"})"});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], ok_null());
    EXPECT_EQ(lines[1]["error"]["number"], host_error::UnknownTarget);
    EXPECT_EQ(lines[2]["error"]["number"], host_error::UnknownTarget);
    EXPECT_TRUE(run({R"({"cmd":"snapshot"})"})[0]["ok"]["forms"][0]["widgets"].empty());
}

TEST_F(HostProtocol, ASnapshotSinceAVersionHoldsOnlyTheWidgetsTypedInto)
{
    start_with_sample();
    // The answer is copied out of the list, which is gone after this statement; a reference into
    // it would dangle. A "since" of 0 gives the whole tree, and its version is the starting point
    // for the second snapshot.
    const Json whole = run({R"({"cmd":"snapshot","since":0})"})[0]["ok"];
    ASSERT_TRUE(whole.contains("tree"));
    EXPECT_EQ(whole["tree"][0]["path"], "Form1");
    EXPECT_GT(whole["changed"].size(), 2u);
    const auto since = whole["version"].get<uint64_t>();
    const auto lines = run({R"({"cmd":"focus","target":"Sample1.Text1"})", R"({"cmd":"type","text":"ab"})",
                            R"({"cmd":"snapshot","since":)" + std::to_string(since) + "}"});
    const Json changes = lines.back()["ok"];
    EXPECT_GT(changes["version"].get<uint64_t>(), since);
    // A later snapshot leaves out the tree and lists just the widgets changed after the given
    // version. Two characters were typed into one box, yet it appears once, with its final text.
    // The focus is given as a path of its own and adds no further widget to the list.
    EXPECT_FALSE(changes.contains("tree"));
    ASSERT_EQ(changes["changed"].size(), 1u);
    EXPECT_EQ(changes["changed"][0]["path"], "Form1.Sample1.Text1");
    EXPECT_EQ(changes["changed"][0]["text"], "ab");
    EXPECT_EQ(changes["focus"], "Form1.Sample1.Text1");
}

TEST_F(HostProtocol, ACaptionLabelIsEditedSavedOpenedAgainAndDeleted)
{
    const auto path =
        std::filesystem::temp_directory_path() / ("taviform-host-label-" + std::to_string(::getpid()) + ".json");
    start_with_sample();
    // Labels and controls share one set of names, so a label may not be called Sample1 and a
    // control may not be called lblAmount. Caption and Left can be put, while BackColor is refused
    // as a member the label does not support. Seven commands give exactly seven lines, so editing
    // a label raises no event.
    const auto made = run({R"({"cmd":"label","name":"lblAmount","caption":"Amount","left":120,"top":60,"width":900,"height":240})",
                           R"({"cmd":"label","name":"Sample1"})",
                           R"({"cmd":"create","progid":"Sample.Control","name":"lblAmount"})",
                           R"({"cmd":"put","target":"lblAmount","member":"Caption","value":"&Amount:"})",
                           R"({"cmd":"put","target":"lblAmount","member":"Left","value":300})",
                           R"({"cmd":"put","target":"lblAmount","member":"BackColor","value":0})",
                           R"({"cmd":"save","path":")" + path.string() + R"("})"});
    ASSERT_EQ(made.size(), 7u);
    EXPECT_EQ(made[0], ok_null());
    EXPECT_EQ(made[1]["error"]["number"], host_error::CreationFailed);
    EXPECT_EQ(made[2]["error"]["number"], host_error::CreationFailed);
    EXPECT_EQ(made[5]["error"]["number"], error::MemberNotSupported);
    const auto opened = run({R"({"cmd":"form","name":"Other"})", R"({"cmd":"open","path":")" + path.string() + R"("})",
                             R"({"cmd":"get","target":"lblAmount","member":"caption"})",
                             R"({"cmd":"get","target":"lblAmount","member":"left"})",
                             R"({"cmd":"delete","name":"lblAmount"})",
                             R"({"cmd":"get","target":"lblAmount","member":"caption"})"});
    std::filesystem::remove(path);
    ASSERT_EQ(opened.size(), 6u);
    // The ampersand comes back as it was written, and Left is the 300 that was put, not the 120 of
    // the creation, so the file holds the edited label.
    EXPECT_EQ(opened[2]["ok"]["v"], "&Amount:");
    EXPECT_EQ(opened[3]["ok"]["v"], 300.0);
    EXPECT_EQ(opened[4], ok_null());
    EXPECT_EQ(opened[5]["error"]["number"], host_error::UnknownTarget);
}

TEST_F(HostProtocol, TheEndOfInputInsideAModalBoxEndsTheSession)
{
    start_with_sample();
    // The input ends while the box is waiting for an answer that will never come. The run must
    // still return, with the box's loop left. The two lines are the box and the answer to the
    // click; no Click event is among them.
    const auto lines = run({R"({"cmd":"click","target":"Sample1.Command1"})"});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["dialog"], "msgbox");
    EXPECT_EQ(lines[1], ok_null());
    EXPECT_EQ(app().modal_depth(), 0);
}

TEST_F(HostProtocol, SettingsCommandsSetTheClockTheScreenAndTheCursor)
{
    run({R"({"cmd":"form","name":"Form1"})"});
    // 35958.5 is noon on 12 June 1998, and Year takes it as 1998. The last date, 1e9, is out of
    // range and refused. The clock is compared after all six commands have run, so the check below
    // also shows that the refused date did not move it.
    const auto lines = run({
        R"({"cmd":"today","date":35958.5})",
        R"({"cmd":"service","fn":"Year","args":[{"vt":"DATE","v":35958.5}]})",
        R"({"cmd":"screen","width":9600,"height":7200,"twips_per_pixel":12})",
        R"({"cmd":"cursor","x":40,"y":30})",
        R"({"cmd":"advance","ms":10})",
        R"({"cmd":"today","date":1e9})",
    });
    ASSERT_EQ(lines.size(), 6u);
    // The serial counts days, so the difference is multiplied by the 86,400,000 milliseconds of a
    // day to give the 10 that were advanced. A double near 35958 has steps of about 7.3e-12 days,
    // or 0.0006 ms, so a tolerance much smaller than 0.001 could fail through rounding alone.
    EXPECT_NEAR((Now().serial - 35958.5) * 86'400'000, 10, 1e-3);  // one clock: now moved with the timers
    EXPECT_EQ(lines[1], (Json{{"ok", {{"vt", "I2"}, {"v", 1998}}}}));
    const Screen& screen = app().screen();
    EXPECT_EQ(screen.width, 9600);
    EXPECT_EQ(screen.twips_per_pixel_y, 12);
    EXPECT_EQ(screen.cursor_x, 40);
    EXPECT_EQ(lines[4], ok_null());
    EXPECT_EQ(lines[5]["error"]["number"], host_error::BadField);
}

}  // namespace
}  // namespace taviform::testing
