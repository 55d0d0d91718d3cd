// Tests of VariantCompare: every row of the comparison table across the Variant types.
#include <gtest/gtest.h>

#include "common/automation_error.h"
#include "common/locale.h"
#include "common/variant_compare.h"

namespace taviform {
namespace {

// Checks VariantCompare by rows of two operands and an expected result, each row run in the given
// order and again swapped. The swapped run expects what mirrored makes of the row's result, so a
// row states its answer once. Results are compared by the words name_of gives them, so a failing
// row prints "Less" against "Equal" rather than a bare enumerator value. A last test covers an
// operand that raises an error instead of giving a result.
const char* name_of(CompareResult r)
{
    switch (r) {
    case CompareResult::Less: return "Less";
    case CompareResult::Equal: return "Equal";
    case CompareResult::Greater: return "Greater";
    case CompareResult::Null: return "Null";
    }
    return "?";
}

CompareResult mirrored(CompareResult r)
{
    // Swapping the operands turns only Less and Greater round; Equal and Null read the same from
    // both sides. The row Empty with -0.5 expects Greater, so -0.5 with Empty must give Less.
    if (r == CompareResult::Less)
        return CompareResult::Greater;
    if (r == CompareResult::Greater)
        return CompareResult::Less;
    return r;
}

struct CompareCase {
    // Shown by SCOPED_TRACE, since the loop's assertions share the same source lines for every
    // row.
    const char* what;
    Variant a;
    Variant b;
    CompareResult expected;
};

TEST(VariantCompare, TheTableBothWaysRound)
{
    // The text rows depend on the user locale, so it is fixed before any of them is compared.
    LocaleGuard locale("en-US");
    using R = CompareResult;
    // Several rows sit on rounding limits. Singles just above 1 lie about 0.00000012 apart, so
    // 1.00000001 rounds to 1.0f while 1.0001 does not; near 35958 they lie about 0.004 apart, so
    // 35958.0001 rounds to 35958. The two large Currency values differ by one unit and become the
    // same double, so Less comes out only if they are compared as integers.
    const CompareCase cases[] = {
        {"Null with a number", Variant::null(), int16_t{5}, R::Null},
        {"Null with a text", Variant::null(), u"a", R::Null},
        {"Null with Empty", Variant::null(), Variant{}, R::Null},
        {"two Nulls", Variant::null(), Variant::null(), R::Null},
        {"Empty with zero", Variant{}, 0.0, R::Equal},
        {"Empty with a positive", Variant{}, int16_t{1}, R::Less},
        {"Empty with a negative", Variant{}, -0.5, R::Greater},
        {"Empty with False", Variant{}, false, R::Equal},
        {"Empty with the empty text", Variant{}, u"", R::Equal},
        {"Empty with a text", Variant{}, u"a", R::Less},
        {"Empty with a text that reads as 0", Variant{}, u"0", R::Less},
        {"two Empties", Variant{}, Variant{}, R::Equal},
        {"I2 with I4", int16_t{5}, int32_t{5}, R::Equal},
        {"I2 with R8", int16_t{5}, 5.5, R::Less},
        {"R4 with R8", 0.5f, 0.5, R::Equal},
        {"R4 with R8 at the single's precision", 1.0f, 1.00000001, R::Equal},
        {"R4 with R8 beyond the single's precision", 1.0f, 1.0001, R::Less},
        {"R4 with a Date at the single's precision", 35958.0f, Date{35958.0001}, R::Equal},
        {"I4 with R8 keeps the double's precision", int32_t{1}, 1.00000001, R::Less},
        {"Currency with R8", Currency::from_units(12'345), 1.2345, R::Equal},
        {"Currency with Currency", Currency::from_units(9'223'372'036'854'775'806),
         Currency::from_units(9'223'372'036'854'775'807), R::Less},
        {"Date with its serial", Date{35958.0}, int32_t{35958}, R::Equal},
        {"Date with a later date", Date{35958.0}, Date{35958.5}, R::Less},
        {"True is -1", true, int16_t{-1}, R::Equal},
        {"True below False", true, false, R::Less},
        {"False with zero", false, 0.0, R::Equal},
        {"texts by case-blind collation", u"apple", u"APPLE", R::Equal},
        {"texts beyond ASCII", u"Straße", u"STRASSE", R::Equal},
        {"texts ordered", u"apple", u"Banana", R::Less},
        {"texts are not read as numbers", u"10", u"9", R::Less},
        {"a number below the text of itself", int16_t{5}, u"5", R::Less},
        {"a number below any text", 1e300, u"", R::Less},
        {"a date below a text", Date{35958.0}, u"6/12/1998", R::Less},
        {"a Boolean below a text", false, u"False", R::Less},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_STREQ(name_of(VariantCompare(c.a, c.b)), name_of(c.expected));
        EXPECT_STREQ(name_of(VariantCompare(c.b, c.a)), name_of(mirrored(c.expected)));
    }
}

// Two texts compare by the user locale's case folding and collation.
TEST(VariantCompare, TextsByTheUserLocalesCase)
{
    using R = CompareResult;
    const struct {
        const char* locale;
        const char16_t* a;
        const char16_t* b;
        CompareResult expected;
    } cases[] = {
        {"tr-TR", u"istanbul", u"İSTANBUL", R::Equal},
        {"tr-TR", u"ırmak", u"IRMAK", R::Equal},
        {"tr-TR", u"IRMAK", u"istanbul", R::Less},  // "ı" before "i"
        {"tr-TR", u"Straße", u"STRASSE", R::Equal},
        {"de-DE", u"Straße", u"STRASSE", R::Equal},
        {"de-DE", u"istanbul", u"ISTANBUL", R::Equal},
        {"de-DE", u"istanbul", u"İSTANBUL", R::Less},
        {"en-US", u"istanbul", u"ISTANBUL", R::Equal},
        {"en-US", u"Straße", u"strasse", R::Equal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + to_utf8(c.a) + " / " + to_utf8(c.b));
        // The guard is made inside the loop, before both comparisons, so each row runs under the
        // locale it names.
        LocaleGuard locale(c.locale);
        EXPECT_STREQ(name_of(VariantCompare(Variant(c.a), Variant(c.b))), name_of(c.expected));
        EXPECT_STREQ(name_of(VariantCompare(Variant(c.b), Variant(c.a))), name_of(mirrored(c.expected)));
    }
}

TEST(VariantCompare, ObjectsAndErrorValuesHaveNoOrder)
{
    try {
        VariantCompare(Variant::missing(), int16_t{1});
        // Reached only when the comparison returns; without this line a call that throws nothing
        // would let the test pass.
        ADD_FAILURE() << "no error";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.number(), error::TypeMismatch);
    }
}

}  // namespace
}  // namespace taviform
