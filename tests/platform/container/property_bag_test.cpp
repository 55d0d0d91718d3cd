// The property bag: defaults, case-blind keys, kept types and order, nested fonts.
#include <gtest/gtest.h>

#include "common/automation_error.h"
#include "platform/container/property_bag.h"

namespace taviform {
namespace {

// write takes the default along with the value and stores nothing when the two are equal; read
// then returns the default its caller passes. The table settles what counts as equal.
TEST(PropertyBagTest, AnEntryEqualToItsDefaultIsNotStored)
{
    struct Case {
        const char* what;
        Variant value;
        Variant default_value;
        bool is_stored;
    };
    // Numbers and Booleans compare by value across types, so I4 0 and False both equal I2 0. Texts
    // compare with case, and a date, an Empty or the text "0" never equals a number or text that
    // merely looks alike.
    const Case cases[] = {
        {"same I2", int16_t{4}, int16_t{4}, false},
        {"other I2", int16_t{5}, int16_t{4}, true},
        {"I4 0 against I2 0", int32_t{0}, int16_t{0}, false},
        {"Bool False against I2 0", false, int16_t{0}, false},
        {"Bool True against I2 0", true, int16_t{0}, true},
        {"I2 -1 against I2 0", int16_t{-1}, int16_t{0}, true},
        {"colour against system colour", int32_t{0x00FFFF}, static_cast<int32_t>(0x80000005u), true},
        {"empty text", Text(), Text(), false},
        {"text differing in case only", Text(u"abc"), Text(u"ABC"), true},
        {"Empty against empty text", Variant(), Text(), true},
        {"date against I2 0", Date{0.0}, int16_t{0}, true},
        {"same date", Date{35958.0}, Date{35958.0}, false},
        {"Null against Null", Variant::null(), Variant::null(), false},
        {"text 0 against number 0", Text(u"0"), int16_t{0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PropertyBag bag;
        bag.write(u"Key", c.value, c.default_value);
        EXPECT_EQ(bag.contains(u"Key"), c.is_stored);
        const Variant& expected = c.is_stored ? c.value : c.default_value;  // type kept as written
        EXPECT_EQ(bag.read(u"Key", c.default_value), expected);
    }
}

TEST(PropertyBagTest, KeysIgnoreCaseAndOrderOfFirstWritingIsKept)
{
    PropertyBag bag;
    bag.write(u"BackColor", int32_t{255}, int32_t{0});
    bag.write(u"ListIndex", int16_t{-1}, int16_t{0});
    bag.write(u"Text", Text(u"abc"), Text());
    bag.write(u"BACKCOLOR", int32_t{128}, int32_t{0});  // the same key: replaced in place
    ASSERT_EQ(bag.entries().size(), 3u);
    // The second write under BACKCOLOR changed the value to 128 but neither the position nor the
    // spelling of the key.
    EXPECT_EQ(bag.entries()[0].key, u"BackColor");
    EXPECT_EQ(bag.entries()[1].key, u"ListIndex");
    EXPECT_EQ(bag.entries()[2].key, u"Text");
    EXPECT_EQ(bag.read(u"backcolor", int32_t{0}), Variant(int32_t{128}));
    EXPECT_EQ(bag.read(u"listindex", int16_t{0}), Variant(int16_t{-1}));
    bag.write(u"text", Text(), Text());  // back to the default: the entry goes
    EXPECT_FALSE(bag.contains(u"Text"));
    // An absent key is no error: the default passed in comes back.
    EXPECT_EQ(bag.read(u"Absent", int16_t{7}), Variant(int16_t{7}));
}

TEST(PropertyBagTest, FontsAreNestedBags)
{
    // The ambient font serves as the default here: a font equal to it is not stored, and reading
    // an absent font gives it back.
    Font ambient;
    Font bold = ambient;
    bold.bold = true;
    bold.size = 12;
    PropertyBag bag;
    bag.write_font(u"Font", ambient, ambient);
    EXPECT_FALSE(bag.contains(u"Font"));
    bag.write_font(u"Font", bold, ambient);
    ASSERT_TRUE(bag.contains(u"font"));
    EXPECT_TRUE(bag.find(u"Font")->bag);
    EXPECT_EQ(bag.read_font(u"FONT", ambient), bold);
    EXPECT_EQ(bag.read_font(u"Other", ambient), ambient);
    // A plain try is used because the error's number is checked as well as its type.
    try {
        (void)bag.read(u"Font", Variant());
        FAIL() << "a nested bag is no plain value";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.number(), error::TypeMismatch);
    }
    // put takes no default, so the entry is stored as it is. The mismatch is refused in this
    // direction too: a plain value is no font.
    bag.put(u"Plain", int16_t{1});
    EXPECT_THROW((void)bag.read_font(u"Plain", ambient), AutomationError);
    // A nested bag with only a Name is refused; the missing parts are not filled in from the
    // ambient font.
    PropertyBag broken;
    broken.put(u"Name", Text(u"Arial"));
    PropertyBag holder;
    holder.put_bag(u"Font", broken);
    EXPECT_THROW((void)holder.read_font(u"Font", ambient), AutomationError);
}

}  // namespace
}  // namespace taviform
