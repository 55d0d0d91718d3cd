// Form files: a round trip of every value type, atomic saving, strict reading.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include <sys/stat.h>

#include "platform/container/form_file.h"
#include "platform/container/typed_json.h"

namespace taviform {
namespace {

namespace fs = std::filesystem;

// Gives a test its own folder and a sample form that covers the value types. The tests save, alter
// or respell the sample and compare what the reader makes of it.
class FormFileTest : public ::testing::Test {
protected:
    FormFileTest()
    {
        // The test's name is part of the folder, so tests running at the same time do not share
        // files.
        directory = fs::temp_directory_path() /
                    ("taviform-form-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                     "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(directory);
    }
    // Removing the tree deletes symbolic links themselves and does not follow them, which the test
    // with links to a device relies on.
    ~FormFileTest() override { fs::remove_all(directory); }

    // Binary mode keeps the bytes unchanged for the comparison with the writer's text.
    static std::string read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Values sit at the edges of their types: the least 16-bit and the greatest 32-bit integer,
    // the smallest double above zero, and 0.1 in both precisions. The order of the properties
    // matters too, because the test of malformed files addresses them by position: 1 is Min, 2
    // Max, 6 Amount, 8 When, 10 DataOK and 11 Value.
    static FormDescription sample()
    {
        FormDescription form;
        form.name = "Form1";
        form.caption = u"Orders — été";
        form.place.width = 4800;
        form.place.height = 3600;
        FormControl control;
        control.class_id = "Taviform.TaviText";
        control.name = "TaviText1";
        control.place = {120.5, 240, 5190, 930};
        control.extender.put(u"DataField", Text(u"Colour"));
        control.properties.put(u"BackColor", int32_t{0x00FFFF});
        control.properties.put(u"Min", int16_t{-32768});
        control.properties.put(u"Max", int32_t{2147483647});
        control.properties.put(u"Single", 0.1f);
        control.properties.put(u"Double", 0.1);
        control.properties.put(u"Tiny", 5e-324);
        // Currency counts in ten-thousandths, so these units are -1234.5678.
        control.properties.put(u"Amount", Currency::from_units(-12345678));
        // This count of units has 19 digits, more than a double holds exactly, so a detour through
        // a JSON number read as a double would change it.
        control.properties.put(u"Largest", Currency::from_units(std::numeric_limits<int64_t>::max()));
        control.properties.put(u"When", Date{35958.5});
        control.properties.put(u"Text", Text(u"say \"hi\"\n\\"));
        control.properties.put(u"DataOK", true);
        control.properties.put(u"Value", Variant());
        control.properties.put(u"Nothing", Variant::null());
        control.properties.put(u"Missing", Variant::missing());
        // The value is infinity, for which JSON has no number, so the format must carry it some
        // other way.
        control.properties.put(u"NotANumber", std::numeric_limits<double>::infinity());
        // A bag stored under a key of another bag exercises the nested form of a property.
        PropertyBag font;
        font.put(u"Name", Text(u"Arial"));
        font.put(u"Bold", true);
        control.properties.put_bag(u"Font", font);
        form.controls.push_back(control);
        // The copy becomes an element of a control array with index 41 and an empty property list.
        // The first control keeps its default index, so both kinds are in the file.
        FormControl cell = control;
        cell.name = "CdateC";
        cell.index = 41;
        cell.properties.clear();
        form.controls.push_back(cell);
        form.labels.push_back({{"lblColour", {120, 20.5, 2400, 240}}, u"&Colour (text, from the list):"});
        return form;
    }

    fs::path directory;
};

TEST_F(FormFileTest, EveryValueTypeReadsBackIdenticallyInKeysOrderAndTypes)
{
    FormDescription form = sample();
    fs::path path = directory / "form1.json";
    save_form_file(path, form);
    FormDescription back = load_form_file(path);
    EXPECT_EQ(back, form);
    const PropertyBag& properties = back.controls.front().properties;
    // Stops here on different lengths, since the loop uses one index for both lists.
    ASSERT_EQ(properties.entries().size(), form.controls.front().properties.entries().size());
    for (size_t i = 0; i < properties.entries().size(); ++i) {
        const auto& read = properties.entries()[i];
        const auto& written = form.controls.front().properties.entries()[i];
        SCOPED_TRACE(to_utf8(written.key));
        EXPECT_EQ(read.key, written.key);
        // Comparing the types by position names the property at fault, for instance a 16-bit
        // integer that came back with 32 bits.
        EXPECT_EQ(read.value.type(), written.value.type());
    }
    EXPECT_EQ(form_to_json(back), read(path));  // a second save writes the same bytes
}

TEST_F(FormFileTest, TheTagComesFirstInFiles)
{
    // The comma in the pattern shows that something follows the type tag, so the tag stands before
    // the value it describes.
    EXPECT_NE(form_to_json(sample()).find(R"("vt": "I2",)"), std::string::npos);
}

TEST_F(FormFileTest, MalformedFilesAreRejectedAsAWholeWithTheirPlaceNamed)
{
    using nlohmann::ordered_json;
    std::string good = form_to_json(sample());
    // Parses the good text afresh for each case, so a case carries one fault and no leftovers. The
    // ordered JSON type keeps the fields in the writer's order.
    auto changed = [&](const std::function<void(ordered_json&)>& change) {
        ordered_json root = ordered_json::parse(good);
        change(root);
        return root.dump(2);
    };
    // Works on the text because a parsed JSON number cannot hold 1e999. The result is again a
    // complete text, with just the width replaced.
    auto replaced_number = [](std::string text) {
        const std::string width = R"("width": 4800.0)";
        return text.replace(text.find(width), width.size(), R"("width": 1e999)");
    };
    // The return type is spelt out as a reference; with a deduced type the caller would change a
    // copy and the root would stay good.
    auto property = [](ordered_json& root, size_t i) -> ordered_json& {
        return root["form"]["controls"][0]["properties"][i];
    };
    struct Case {
        const char* what;
        std::string text;
        const char* place;
    };
    // Each row has one fault and the part of the message that must locate it. -32769 is one below
    // the 16-bit range. 3000000 lies beyond 2958465, the serial of the last day of the year 9999.
    // The largest unsigned 64-bit index would turn into -1, a permitted value, if it were simply
    // converted to signed. MIN collides with Min because keys are compared without regard to case.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "not a complete JSON text"},
        {"empty", "", "not a complete JSON text"},
        {"number beyond a double", replaced_number(good), "a number out of range"},
        {"unknown type", changed([&](auto& r) { property(r, 1)["value"]["vt"] = "I8"; }),
         "form.controls[0].properties[1] (\"Min\").value: unknown value type \"I8\""},
        {"I2 out of range", changed([&](auto& r) { property(r, 1)["value"]["v"] = -32769; }),
         "(\"Min\").value.v: the number is out of range"},
        {"I4 not whole", changed([&](auto& r) { property(r, 2)["value"]["v"] = 2.5; }),
         "(\"Max\").value.v: a whole number is expected"},
        {"text as number", changed([&](auto& r) { r["form"]["controls"][0]["extender"][0]["value"]["v"] = 7; }),
         "extender[0] (\"DataField\").value.v: a string is expected"},
        {"bad currency", changed([&](auto& r) { property(r, 6)["value"]["v"] = "12a"; }),
         "(\"Amount\").value.v: a currency amount"},
        {"date out of range", changed([&](auto& r) { property(r, 8)["value"]["v"] = 3000000.0; }),
         "(\"When\").value.v: a date serial"},
        {"EMPTY with a value", changed([&](auto& r) { property(r, 11)["value"]["v"] = 0; }),
         "(\"Value\").value: EMPTY carries no value"},
        {"missing field", changed([](auto& r) { r["form"]["controls"][1].erase("index"); }),
         "form.controls[1]: the field \"index\" is missing"},
        {"index beyond 64 bits",
         changed([](auto& r) { r["form"]["controls"][1]["index"] = std::numeric_limits<uint64_t>::max(); }),
         "form.controls[1].index: -1 or a control-array index is expected"},
        {"unknown field", changed([](auto& r) { r["form"]["colour"] = 1; }), "form: unexpected field \"colour\""},
        {"wrong version", changed([](auto& r) { r["version"] = 2; }), "version: version 2 is not supported"},
        {"duplicate key", changed([&](auto& r) { property(r, 2)["key"] = "MIN"; }),
         "(\"MIN\"): the key appears twice"},
        {"value not tagged", changed([&](auto& r) { property(r, 10)["value"] = true; }),
         "(\"DataOK\").value: a tagged value"},
        {"controls not an array", changed([](auto& r) { r["form"]["controls"] = ordered_json::object(); }),
         "form.controls: an array of controls is expected"},
        {"label caption not text", changed([](auto& r) { r["form"]["labels"][0]["caption"] = 3; }),
         "form.labels[0].caption: a string is expected"},
        {"label without a place", changed([](auto& r) { r["form"]["labels"][0].erase("top"); }),
         "form.labels[0]: the field \"top\" is missing"},
        {"labels not an array", changed([](auto& r) { r["form"]["labels"] = "lblColour"; }),
         "form.labels: an array of labels is expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path path = directory / "bad.json";
        {
            // The inner scope closes the stream, so the whole text is in the file before it is
            // loaded.
            std::ofstream out(path, std::ios::binary);
            out << c.text;
        }
        // Starts as a known form. A throw in the loader comes before the assignment, which the
        // comparison after the handler confirms.
        FormDescription target = sample();
        try {
            target = load_form_file(path);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const FormFileError& e) {
            std::string message = e.what();
            // The message has to give the file as well as the place inside it.
            EXPECT_NE(message.find(path.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.place), std::string::npos) << message;
        }
        EXPECT_EQ(target, sample());  // nothing half-applied
    }
}

// A file as the writer writes it reads in one pass; any other spelling of the same JSON reads as
// the same form, and a lexical fault is refused whichever way the file is read.
TEST_F(FormFileTest, EverySpellingOfTheSameJsonReadsAsTheSameForm)
{
    const std::string good = form_to_json(sample());
    // Reports a pattern that does not occur and hands back the text unchanged, since replacing at
    // npos would throw and hide which pattern was at fault.
    auto replaced = [&](std::string_view from, std::string_view to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // Every object's members in name order: an order no writer uses.
    auto sorted = [](const std::string& text) { return nlohmann::json::parse(text).dump(2); };
    // This character lies outside the 16-bit range. Subtracting 0x10000 leaves 0xF600, which
    // splits into 0x3D and 0x200 and gives the pair D83D DE00. In UTF-8 it is the four bytes F0 9F
    // 98 80. Both spellings below must lead to this caption.
    FormDescription emoji = sample();
    emoji.caption = u"Orders \U0001F600";
    struct Case {
        const char* what;
        std::string text;
        FormDescription expected;
    };
    // 1.205E+2 is 120.5, and -32768.0 is still whole, so a 16-bit property accepts it, unlike the
    // 2.5 refused for a 32-bit one above.
    const Case cases[] = {
        {"as written", good, sample()},
        {"without white space", nlohmann::ordered_json::parse(good).dump(), sample()},
        {"escaped", replaced("Orders — été", R"(Orders \u2014 \u00e9t\u00e9)"), sample()},
        {"a surrogate pair", replaced("Orders — été", R"(Orders \ud83d\ude00)"), emoji},
        {"four bytes of UTF-8", replaced("Orders — été", "Orders \xF0\x9F\x98\x80"), emoji},
        {"numbers spelt otherwise", replaced(R"("left": 120.5)", R"("left": 1.205E+2)"), sample()},
        {"a whole number as a fraction", replaced(R"("v": -32768)", R"("v": -32768.0)"), sample()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(form_from_json(c.text, "direct"), c.expected);
        // In name order v comes before vt, so the reader meets a value before the tag that tells
        // its type, and must still arrive at the same form.
        EXPECT_EQ(form_from_json(sorted(c.text), "sorted"), c.expected);
    }

    // These break the JSON grammar or the encoding, not the rules of a form. C0 AF is a two-byte
    // spelling of the slash, which has to take one byte, and ED A0 80 encodes the surrogate D800.
    const std::string faults[] = {
        replaced("Orders — été", R"(Orders \udc00)"),      // a lone low surrogate
        replaced("Orders — été", R"(Orders \ud83d)"),      // a high one without its pair
        replaced("Orders — été", "Orders \xC0\xAF"),        // overlong UTF-8
        replaced("Orders — été", "Orders \xED\xA0\x80"),    // a surrogate in UTF-8
        replaced("Orders — été", "Orders\tété"),            // a control character
        replaced("Orders — été", R"(Orders \x41)"),        // an unknown escape
        replaced(R"("left": 120.5)", R"("left": 0120.5)"),  // a leading zero
        replaced(R"("left": 120.5)", R"("left": 120.)"),    // a fraction without digits
        replaced(R"("left": 120.5)", R"("left": +120.5)"),  // a plus sign
        replaced(R"("DataOK")", R"("DataOK",)"),            // a comma too many
        good + "{}",                                        // a second text
    };
    for (const std::string& text : faults) {
        SCOPED_TRACE(text.substr(0, 200));
        try {
            form_from_json(text, "fault.json");
            ADD_FAILURE() << "accepted";
        } catch (const FormFileError& e) {
            // The message gives a byte position instead of a field, because the text fails before
            // it has a structure to name.
            EXPECT_NE(std::string(e.what()).find("fault.json: not a complete JSON text (at byte"), std::string::npos)
                << e.what();
        }
    }
}

// Files of forms without caption labels stay as they were before labels existed.
TEST_F(FormFileTest, OnlyAFormWithLabelsWritesTheLabelsField)
{
    FormDescription form = sample();
    EXPECT_NE(form_to_json(form).find("\"labels\""), std::string::npos);
    form.labels.clear();
    const std::string text = form_to_json(form);
    EXPECT_EQ(text.find("\"labels\""), std::string::npos);
    // A missing labels field reads as an empty list and is no error, unlike the other missing
    // fields tested above.
    EXPECT_EQ(form_from_json(text, "plain"), form);
}

// A bag inside a bag is a font; a file that nests bags without end is refused before reading it
// uses up the stack, and one nested as deep as allowed still reads.
TEST_F(FormFileTest, BagsNestedBeyondTheLimitAreRefused)
{
    // Builds a form whose property list holds the given number of bags, one inside the other.
    // Depth 0 gives a plain empty list; depth 1 gives one Font entry with an empty bag.
    auto nested = [](int depth) {
        std::string bags;
        for (int i = 0; i < depth; ++i)
            bags += R"([{"key": "Font", "bag": )";
        bags += "[]";
        for (int i = 0; i < depth; ++i)
            bags += "}]";
        return R"({"format": "Taviform form", "version": 1, "form": {"name": "Form1", "caption": "",)"
               R"( "left": 0, "top": 0, "width": 0, "height": 0, "controls": [{"class": "Taviform.TaviText",)"
               R"( "name": "TaviText1", "index": -1, "left": 0, "top": 0, "width": 0, "height": 0,)"
               R"( "extender": [], "properties": )" +
               bags + "}]}}";
    };
    FormDescription deepest = form_from_json(nested(max_nested_bags), "deepest.json");
    // Walks down without copying. The pointer leads into deepest, which must stay alive and
    // unchanged meanwhile.
    const PropertyBag* bag = &deepest.controls.at(0).properties;
    for (int level = 0; level < max_nested_bags; ++level) {
        ASSERT_EQ(bag->entries().size(), 1u) << "level " << level;
        // The entry owns its inner bag; the null check comes before the next round follows the
        // pointer.
        bag = bag->entries()[0].bag.get();
        ASSERT_NE(bag, nullptr) << "level " << level;
    }
    EXPECT_TRUE(bag->empty());

    // Just past the limit the bags are refused by name; far past it the text is, before it is read.
    struct Case {
        int depth;
        const char* message;
    };
    // A level of bags adds an array and an object to the JSON, so a depth of 200,000 nests about
    // 400,000 deep. That is caught by the limit on the text, while one bag too many still gets a
    // message naming the key.
    const Case cases[] = {
        {max_nested_bags + 1, "(\"Font\").bag: bags are nested too deeply"},
        {200'000, "deep.json: arrays and objects nested more than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        try {
            form_from_json(nested(c.depth), "deep.json");
            ADD_FAILURE() << "accepted";
        } catch (const FormFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(FormFileTest, SavingReplacesTheOldFileWholeAndLeavesNoTemporaryFile)
{
    fs::path path = directory / "form1.json";
    save_form_file(path, sample());
    FormDescription changed = sample();
    changed.caption = u"second";
    save_form_file(path, changed);
    EXPECT_EQ(load_form_file(path).caption, u"second");
    // Counts whatever lies in the folder: after two saves a leftover temporary file would make it
    // more than one.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(directory))
        ++files;
    EXPECT_EQ(files, 1u);

    FormDescription with_object = sample();
    // An object reference has no form in the file, so saving throws, and it must do so without
    // touching the file already there.
    with_object.controls.front().properties.put(u"Picture", ObjectRef(std::make_shared<Object>()));
    EXPECT_THROW(save_form_file(path, with_object), FormFileError);
    EXPECT_EQ(load_form_file(path).caption, u"second");  // the old file stays whole
    // The target folder does not exist and is not created; loading an absent file reports the same
    // type of error.
    EXPECT_THROW(save_form_file(directory / "no-such-dir" / "f.json", sample()), FormFileError);
    EXPECT_THROW(load_form_file(directory / "absent.json"), FormFileError);
}

// A folder others can write into may hold a link to a form outside it, a link to a device or a
// FIFO: each is refused at once, and the error shows nothing of what lies behind it.
TEST_F(FormFileTest, LinksFifosAndDevicesAreNotOpened)
{
    const fs::path outside = directory / "outside";
    fs::create_directories(outside);
    FormDescription secret = sample();
    secret.name = "SecretForm";
    // The file behind the link is a good form, so a refusal can come from the link alone and not
    // from the contents.
    save_form_file(outside / "secret.form", secret);
    const fs::path folder = directory / "folder";
    fs::create_directories(folder);
    fs::create_symlink(outside / "secret.form", folder / "link.form");
    // This device delivers zeros without end, so a reader that went on to the end of the file
    // would not return.
    fs::create_symlink("/dev/zero", folder / "zero.form");
    // Opening a FIFO for reading normally waits for a writer, and none exists here, so a plain
    // open would hang the test.
    ASSERT_EQ(::mkfifo((folder / "fifo.form").c_str(), 0600), 0);
    for (const char* name : {"link.form", "zero.form", "fifo.form"}) {
        SCOPED_TRACE(name);
        try {
            load_form_file(folder / name);
            ADD_FAILURE() << "opened";
        } catch (const FormFileError& e) {
            // The three entries give the same general message, whatever kind of thing the name
            // leads to.
            EXPECT_NE(std::string(e.what()).find("cannot read the file"), std::string::npos) << e.what();
            // The form's name stands for its contents: finding it in the message would mean that
            // the linked file had been read.
            EXPECT_EQ(std::string(e.what()).find("SecretForm"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace taviform
