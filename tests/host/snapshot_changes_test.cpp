// The screen as changes since a version: what a reader that drew one version is sent next, and
// that the changes, made whole again as the page does, always give the whole snapshot.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "host/protocol/snapshot_changes.h"
#include "host/serve_sample.h"
#include "platform/ui/ui.h"
#include "tests/host/host_fixture.h"

namespace taviform {
namespace {

using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;

std::vector<std::string> changed_paths(const Ordered& changes)
{
    std::vector<std::string> paths;
    for (const auto& fields : changes["changed"]) {
        EXPECT_FALSE(fields.contains("widgets"));
        paths.push_back(fields["path"]);
    }
    return paths;
}

// The page's side: each answer taken into the widgets it knows by path and the tree, and the
// screen built whole again from them.
class Reader {
public:
    uint64_t version() const { return m_version; }

    Json read(SnapshotVersions& versions, Application& app) { return take(versions.changes(app, m_version)); }

    Json take(const Ordered& answer)
    {
        for (const auto& fields : answer["changed"])
            m_widgets[fields["path"]] = Json(fields);
        if (answer.contains("tree")) {
            m_tree = Json(answer["tree"]);
            // As the page does, forgetting what left the tree: a widget that comes back must come again.
            std::set<std::string> kept;
            const std::function<void(const Json&)> keep = [&](const Json& entry) {
                kept.insert(entry["path"]);
                for (const Json& child : entry["widgets"])
                    keep(child);
            };
            for (const Json& form : m_tree)
                keep(form);
            std::erase_if(m_widgets, [&](const auto& known) { return !kept.contains(known.first); });
        }
        m_version = answer["version"];
        Json whole;
        for (const auto& [field, value] : answer.items())
            if (field != "version" && field != "tree" && field != "changed")
                whole[field] = Json(value);
        whole["forms"] = Json::array();
        for (const Json& form : m_tree)
            whole["forms"].push_back(build(form));
        return whole;
    }

private:
    Json build(const Json& entry)
    {
        const std::string path = entry["path"];
        const auto known = m_widgets.find(path);
        if (known == m_widgets.end()) {
            ADD_FAILURE() << "the tree holds " << path << ", which was never sent";
            return nullptr;
        }
        Json widget = known->second;
        widget["widgets"] = Json::array();
        for (const Json& child : entry["widgets"])
            widget["widgets"].push_back(build(child));
        return widget;
    }

    uint64_t m_version = 0;
    std::map<std::string, Json> m_widgets;
    Json m_tree = Json::array();
};

// A form with one widget of each kind, a frame holding two of them, and a second form.
class SnapshotChanges : public ::testing::Test {
protected:
    SnapshotChanges()
    {
        form.move(0, 0, 6000, 4000);
        box.move(120, 120, 2000, 315);
        frame.move(120, 600, 3000, 1500);
        inner.set_caption(u"Inside");
        combo.add_item(u"Red");
        list.add_item(u"One");
        menu.add_item("Cut", u"Cu&t");
        form.show();
    }

    Application app;
    Form form{"Form1"};
    TextBox box{&form, "Text1"};
    ComboBox combo{&form, "Combo1"};
    ComboBox picker{&form, "Picker1", ComboStyle::DropDownList};
    ListBox list{&form, "List1"};
    CommandButton button{&form, "Command1"};
    CheckBox check{&form, "Check1"};
    Frame frame{&form, "Frame1"};
    Label inner{&frame, "Label1"};
    Image image{&frame, "Image1"};
    Shape shape{&form, "Shape1"};
    Timer timer{&form, "Timer1"};
    PopupMenu menu{&form, "Menu1"};
    Form other{"Form2"};
    SnapshotVersions versions;
};

TEST_F(SnapshotChanges, AReaderWithoutAVersionOfThisRunGetsEverything)
{
    const auto first = versions.changes(app, 0);
    EXPECT_EQ(first["version"], 1u);
    ASSERT_EQ(first["tree"].size(), 1u);
    EXPECT_EQ(first["tree"][0]["path"], "Form1");
    EXPECT_EQ(first["tree"][0]["widgets"][6]["widgets"][0]["path"], "Form1.Frame1.Label1");
    const std::vector<std::string> everything = changed_paths(first);
    EXPECT_EQ(everything.size(), 12u);  // the menu shows only while open
    EXPECT_EQ(everything.front(), "Form1");
    EXPECT_EQ(first["focus"], "Form1.Text1");

    box.set_text(u"a");
    // A version from an earlier run of the server lies beyond this one's.
    const auto stranger = versions.changes(app, 7);
    EXPECT_EQ(stranger["version"], 2u);
    EXPECT_TRUE(stranger.contains("tree"));
    EXPECT_EQ(changed_paths(stranger).size(), everything.size());
}

TEST_F(SnapshotChanges, OnlyTheWidgetsChangedAfterTheReadersVersionAreSent)
{
    const uint64_t v1 = versions.changes(app, 0)["version"];
    box.set_text(u"ab");
    const auto typed = versions.changes(app, v1);
    const uint64_t v2 = typed["version"];
    EXPECT_GT(v2, v1);
    EXPECT_FALSE(typed.contains("tree"));
    EXPECT_EQ(changed_paths(typed), std::vector<std::string>{"Form1.Text1"});
    EXPECT_EQ(typed["changed"][0]["text"], "ab");

    // Set again to what they are: nothing to send, the same version.
    box.set_text(u"ab");
    button.set_caption(u"");
    const auto quiet = versions.changes(app, v2);
    EXPECT_EQ(quiet["version"], v2);
    EXPECT_TRUE(quiet["changed"].empty());
    EXPECT_TRUE(quiet.contains("focus"));

    // The focus moves two widgets; a reader that missed a version gets the changes of both.
    list.set_focus();
    const auto moved = versions.changes(app, v2);
    EXPECT_EQ(changed_paths(moved), (std::vector<std::string>{"Form1.Text1", "Form1.List1"}));
    EXPECT_EQ(moved["focus"], "Form1.List1");
    check.set_value(1);
    versions.changes(app, moved["version"]);
    EXPECT_EQ(changed_paths(versions.changes(app, v2)),
              (std::vector<std::string>{"Form1.Text1", "Form1.List1", "Form1.Check1"}));
}

TEST_F(SnapshotChanges, TheTreeFollowsFormsShownAndHiddenAndWidgetsAddedRemovedAndRenamed)
{
    const uint64_t v1 = versions.changes(app, 0)["version"];
    auto popup = std::make_unique<Label>(&other, "Tip");
    other.show();
    const auto shown = versions.changes(app, v1);
    ASSERT_TRUE(shown.contains("tree"));
    EXPECT_EQ(shown["tree"].size(), 2u);
    // Form1 is no longer the active form, and its box lost the focus to the form without one.
    EXPECT_EQ(changed_paths(shown), (std::vector<std::string>{"Form2", "Form2.Tip", "Form1", "Form1.Text1"}));

    const uint64_t v2 = shown["version"];
    other.hide();
    const auto hidden = versions.changes(app, v2);
    ASSERT_TRUE(hidden.contains("tree"));
    EXPECT_EQ(hidden["tree"].size(), 1u);

    // A widget that comes back is sent again, though its fields are those it had.
    const uint64_t v3 = hidden["version"];
    other.show();
    const auto again = versions.changes(app, v3);
    EXPECT_EQ(changed_paths(again)[0], "Form2");
    EXPECT_EQ(changed_paths(again)[1], "Form2.Tip");

    // Renaming a frame renames what is inside it.
    const uint64_t v4 = again["version"];
    frame.set_name("Group");
    popup.reset();
    const auto renamed = versions.changes(app, v4);
    ASSERT_TRUE(renamed.contains("tree"));
    EXPECT_EQ(renamed["tree"][0]["widgets"][6]["path"], "Form1.Group");
    EXPECT_TRUE(renamed["tree"][1]["widgets"].empty());
    EXPECT_EQ(changed_paths(renamed), (std::vector<std::string>{"Form1.Group", "Form1.Group.Label1", "Form1.Group.Image1"}));
}

// Random edits through every setter of every kind, with readers that look after each step, after
// every few steps and after a reload: each one's screen must be the whole snapshot.
TEST_F(SnapshotChanges, TheChangesMadeWholeAlwaysGiveTheWholeSnapshot)
{
    std::mt19937 random(20261221);
    const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    const auto some_text = [&] { return Text(1 + static_cast<size_t>(pick(3)), static_cast<char16_t>(u'a' + pick(3))); };
    std::vector<std::unique_ptr<Widget>> made;
    std::vector<Widget*> widgets{&box, &combo, &picker, &list, &button, &check, &frame,
                                 &inner, &image, &shape, &timer, &form, &other};
    const auto any = [&]() -> Widget& { return *widgets[static_cast<size_t>(pick(static_cast<int>(widgets.size())))]; };
    int names = 0;

    const std::vector<std::function<void()>> edits = {
        [&] { any().move(pick(4) * 100, pick(4) * 100, pick(4) * 500, pick(3) * 300); },
        [&] { any().set_visible(pick(2) == 0); },
        [&] { any().set_enabled(pick(2) == 0); },
        [&] { any().set_back_colour(pick(2) == 0 ? system_colour::ButtonFace : static_cast<Colour>(pick(3))); },
        [&] { any().set_fore_colour(static_cast<Colour>(pick(3))); },
        [&] { any().set_font_bold(pick(2) == 0); },
        [&] { any().set_font(Font{pick(2) == 0 ? u"Arial" : u"MS Sans Serif", 8.25 + pick(2), false, pick(2) == 0, false, false}); },
        [&] { any().set_border_style(static_cast<int16_t>(pick(3))); },
        [&] { any().set_appearance(static_cast<int16_t>(pick(2))); },
        [&] { any().set_mouse_pointer(static_cast<int16_t>(pick(3))); },
        [&] { any().set_tool_tip(some_text()); },
        [&] { any().set_role(pick(2) == 0 ? "" : "day"); },
        [&] { any().set_tab_index(pick(5)); },
        [&] { any().set_focus(); },
        [&] { frame.set_name("Frame" + std::to_string(++names)); },
        [&] { inner.set_parent(pick(2) == 0 ? static_cast<Widget*>(&form) : &frame); },
        [&] {
            made.push_back(std::make_unique<Label>(pick(2) == 0 ? static_cast<Widget*>(&frame) : &other,
                                                   "Made" + std::to_string(++names)));
        },
        [&] {
            if (!made.empty())
                made.erase(made.begin() + pick(static_cast<int>(made.size())));
        },
        [&] { box.set_text(some_text()); },
        [&] { box.set_sel_start(pick(3)); },
        [&] { box.set_sel_length(pick(3)); },
        [&] { box.set_sel_text(some_text()); },
        [&] { box.paste(some_text()); },
        [&] { box.set_locked(pick(2) == 0); },
        [&] { box.set_max_length(pick(4)); },
        [&] { box.set_alignment(static_cast<int16_t>(pick(3))); },
        [&] { box.set_multi_line(pick(2) == 0); },
        [&] { box.deliver_key_press(static_cast<int16_t>(pick(2) == 0 ? key::Backspace : 'x')); },
        [&] { box.deliver_key_down(pick(2) == 0 ? key::Home : key::Delete, 0); },
        [&] { combo.set_text(some_text()); },
        [&] { combo.set_sel_start(pick(3)); },
        [&] { combo.set_sel_length(pick(3)); },
        [&] { combo.set_locked(pick(2) == 0); },
        [&] { combo.add_item(some_text()); },
        [&] { combo.remove_item(static_cast<int16_t>(pick(2))); },
        [&] { combo.set_list(0, some_text()); },
        [&] { combo.set_item_data(0, pick(9)); },
        [&] { combo.set_list_index(static_cast<int16_t>(pick(2))); },
        [&] { combo.set_dropped_down(pick(2) == 0); },
        [&] { combo.choose_item(static_cast<int16_t>(pick(2))); },
        [&] { combo.paste(some_text()); },
        [&] { combo.deliver_key_press('y'); },
        [&] { combo.deliver_key_down(pick(2) == 0 ? key::Down : key::End, 0); },
        [&] { picker.add_item(some_text()); },
        [&] { picker.clear(); },
        [&] { picker.deliver_key_press('a'); },
        [&] { list.add_item(some_text(), static_cast<int16_t>(0)); },
        [&] { list.remove_item(0); },
        [&] { list.clear(); },
        [&] { list.set_list(0, some_text()); },
        [&] { list.set_item_data(0, pick(9)); },
        [&] { list.set_list_index(static_cast<int16_t>(pick(2))); },
        [&] { list.set_text(u"a"); },
        [&] { list.set_integral_height(pick(2) == 0); },
        [&] { list.click_item(static_cast<int16_t>(pick(2))); },
        [&] { list.deliver_key_down(key::Down, 0); },
        [&] { button.set_caption(some_text()); },
        [&] { button.set_style(pick(2) == 0 ? ButtonStyle::Standard : ButtonStyle::Graphical); },
        [&] { button.set_picture(solid_picture(1 + pick(2), 1, static_cast<Colour>(pick(3)))); },
        [&] { button.set_mask_colour(static_cast<Colour>(pick(3))); },
        [&] { button.set_mask_colour_used(pick(2) == 0); },
        [&] { button.set_default(pick(2) == 0); },
        [&] { button.set_cancel(pick(2) == 0); },
        [&] { check.set_caption(some_text()); },
        [&] { check.set_value(static_cast<int16_t>(pick(2))); },
        [&] { check.deliver_click(); },
        [&] { check.set_alignment(static_cast<int16_t>(pick(2))); },
        [&] { inner.set_caption(some_text()); },
        [&] { inner.set_alignment(static_cast<int16_t>(pick(3))); },
        [&] { frame.set_caption(some_text()); },
        [&] { image.set_picture(pick(2) == 0 ? Picture{} : solid_picture(2, 2, static_cast<Colour>(pick(3)))); },
        [&] { image.set_stretch(pick(2) == 0); },
        [&] { shape.set_shape(static_cast<int16_t>(pick(3))); },
        [&] { shape.set_border_colour(static_cast<Colour>(pick(3))); },
        [&] { shape.set_border_width(static_cast<int16_t>(1 + pick(3))); },
        [&] { timer.set_interval(pick(3) * 100); },
        [&] { timer.set_timer_enabled(pick(2) == 0); },
        [&] { (pick(2) == 0 ? form : other).set_caption(some_text()); },
        [&] { (pick(2) == 0 ? form : other).set_inner_size(1000 + pick(3) * 500, 1000); },
        [&] { pick(2) == 0 ? other.show() : other.hide(); },
        [&] { pick(2) == 0 ? form.unload() : form.show(); },
        [&] { (pick(2) == 0 ? form : other).activate(); },
        [&] { app.screen().twips_per_pixel_x = app.screen().twips_per_pixel_y = 12 + 3 * pick(2); },
    };

    Reader every_step;
    Reader every_few_steps;
    for (int step = 1; step <= 3000; ++step) {
        try {
            edits[static_cast<size_t>(pick(static_cast<int>(edits.size())))]();
        } catch (const std::exception&) {
            // A refused edit (a bad index, a hidden widget's focus) changes nothing to look at.
        }
        const Json whole = snapshot(app);
        const auto check_reader = [&](Reader& reader, const char* which) {
            const Json drawn = reader.read(versions, app);
            ASSERT_TRUE(drawn == whole) << which << ", step " << step << ": " << Json::diff(whole, drawn).dump();
        };
        check_reader(every_step, "every step");
        if (step % 7 == 0)
            check_reader(every_few_steps, "every 7 steps");
        if (step % 101 == 0) {
            Reader reloaded;
            check_reader(reloaded, "after a reload");
        }
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// Input made a line at a time, when the session asks for it: a line may depend on what the
// session answered before, as the page's next request does.
class LineSource : public std::streambuf {
public:
    explicit LineSource(std::function<std::optional<std::string>()> next) : m_next(std::move(next)) {}

protected:
    int_type underflow() override
    {
        const std::optional<std::string> line = m_next();
        if (!line)
            return traits_type::eof();
        m_line = *line + "\n";
        setg(m_line.data(), m_line.data(), m_line.data() + m_line.size());
        return traits_type::to_int_type(m_line[0]);
    }

private:
    std::function<std::optional<std::string>()> m_next;
    std::string m_line;
};

class SampleFormChanges : public testing::HostSessionTest {};

// The sample form over the real module, driven as a user at the page would: keys in the boxes,
// the special buttons, the pop-ups and their keys, the calendar, the boxes' messages, properties
// put, the designer's mode, another screen scale. After each command the page's snapshot since
// its version, made whole, must be the whole snapshot taken just before it.
TEST_F(SampleFormChanges, TheChangesMadeWholeAlwaysGiveTheWholeSnapshot)
{
    restart_with_module(TAVIFORM_MODULE_PATH);
    run(sample_form_commands());
    const std::vector<std::string> boxes{"OrderDate", "Price", "Colour", "Quantity", "Number", "Double", "Calendar1"};
    // Each command with its weight: the pop-ups' commands often enough that they are open for a
    // good part of the run, leaving run mode rarely.
    const std::vector<std::pair<int, std::string>> commands{
        {3, R"({"cmd":"focus","target":"BOX"})"},
        {1, R"({"cmd":"click","target":"BOX"})"},
        {3, R"({"cmd":"type","text":"7"})"},
        {2, R"({"cmd":"type","text":"a/"})"},
        {1, R"({"cmd":"paste","text":"6/12/1998"})"},
        {2, R"({"cmd":"key","key":"Backspace"})"},
        {2, R"({"cmd":"key","key":"Tab"})"},
        {2, R"({"cmd":"key","key":"Enter"})"},
        {2, R"({"cmd":"key","key":"Escape"})"},
        {3, R"({"cmd":"key","key":"Right"})"},
        {2, R"({"cmd":"key","key":"PageDown"})"},
        {2, R"({"cmd":"key","key":"F4"})"},
        {2, R"({"cmd":"key","key":"Down","alt":true})"},
        {6, R"({"cmd":"click","target":"BOX.Special"})"},
        {2, R"({"cmd":"click","target":"BOX.Button"})"},
        {1, R"~({"cmd":"click","target":"Calendar1.CdateC(20)"})~"},
        {1, R"({"cmd":"click","target":"Calendar1.Command2"})"},
        {2, R"~({"cmd":"click","target":"PopUpDate.CalXT1.CdateC(21)"})~"},
        {1, R"({"cmd":"click","target":"PopUpDate.Command1"})"},
        {2, R"~({"cmd":"click","target":"Calculator.ButVal(3)"})~"},
        {2, R"~({"cmd":"click","target":"Calculator.Act(4)"})~"},
        {2, R"({"cmd":"select","target":"PopUpValue.List1","index":1})"},
        {2, R"({"cmd":"answer"})"},
        {1, R"({"cmd":"put","target":"BOX","member":"Text","value":"12"})"},
        {1, R"({"cmd":"put","target":"BOX","member":"BackColor","value":255})"},
        {1, R"({"cmd":"put","target":"BOX","member":"Enabled","value":false})"},
        {1, R"({"cmd":"put","target":"BOX","member":"Enabled","value":true})"},
        {1, R"({"cmd":"put","target":"Calendar1","member":"Appointment","value":"6/14/1998;"})"},
        {1, R"({"cmd":"mode","run":false})"},
        {3, R"({"cmd":"mode","run":true})"},
        {1, R"({"cmd":"screen","width":1024,"height":768,"twips_per_pixel":12})"},
        {1, R"({"cmd":"screen","width":1280,"height":1024,"twips_per_pixel":15})"},
    };
    std::vector<int> weights;
    for (const auto& command : commands)
        weights.push_back(command.first);
    std::mt19937 random(1998);
    std::discrete_distribution<size_t> pick_command(weights.begin(), weights.end());

    Reader page;
    size_t read = 0;
    int popped_up = 0;
    std::string last_command;  // the steps that looked at a pop-up or page frame beside the form
    int step = 0;
    // Each step: a command, the whole snapshot, the snapshot since the page's version.
    const auto next = [&]() -> std::optional<std::string> {
        switch (step++ % 3) {
        case 0: {
            if (step > 1) {
                std::vector<Ordered> answers;
                for (const Ordered& line : take_output())
                    if (line.contains("ok") && line["ok"].is_object() && line["ok"].contains("screen"))
                        answers.push_back(line["ok"]);
                if (answers.size() < 2) {
                    ADD_FAILURE() << "no snapshots answered before command " << step / 3;
                    return std::nullopt;
                }
                const Json whole(answers[answers.size() - 2]);
                if (whole["forms"].size() > 1)
                    ++popped_up;
                const Json drawn = page.take(answers.back());
                if (drawn != whole) {
                    ADD_FAILURE() << "after command " << step / 3 << ": " << Json::diff(whole, drawn).dump();
                    return std::nullopt;
                }
            }
            if (++read > 200)
                return std::nullopt;
            std::string command = commands[pick_command(random)].second;
            if (const size_t box = command.find("BOX"); box != std::string::npos)
                command.replace(box, 3, boxes[random() % boxes.size()]);
            return command;
        }
        case 1: return R"({"cmd":"snapshot"})";
        default: return R"({"cmd":"snapshot","since":)" + std::to_string(page.version()) + "}";
        }
    };
    LineSource source(next);
    std::istream in(&source);
    LineReader reader(in);
    session().run(reader);
    EXPECT_GT(read, 200u);
    EXPECT_GT(popped_up, 20) << popped_up;
}

}  // namespace
}  // namespace taviform
