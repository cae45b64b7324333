// Values written for the window's texts: fixed and exponent notation, signs,
// zeros, the shortest texts that read back, and infinities and NaN, which never
// read as a number.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "app/window/value_text.h"
#include "support/case_name.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One row drives either writer: `decimals` picks the function as well as the precision, and
// `exponent` is passed on in both cases.
struct TextCase {
    const char* name;
    double x;
    int decimals;  // -1: the shortest text
    bool exponent;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure, so it
// has to stay in the same namespace as `TextCase`.
void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.name;
}

// The sign follows the text, not the value: -0.001 at two decimals rounds to "0.00" and loses its
// minus, while -0.005 at three keeps it. In exponent notation zero is a bare "0" whatever the
// decimals, and the infinities and NaN ignore both settings.
const TextCase kCases[] = {
    {"PositiveFixed", 1.25, 2, false, "+1.25"},
    {"NegativeFixed", -0.005, 3, false, "-0.005"},
    {"ZeroFixedHasNoSign", 0, 2, false, "0.00"},
    {"NegativeThatReadsAsZeroHasNoSign", -0.001, 2, false, "0.00"},
    {"PositiveExponent", 1.25e6, 2, true, "+1.25e6"},
    {"NegativeExponentOfATinyValue", -3e-5, 1, true, "-3.0e-5"},
    {"ZeroInExponentNotation", 0, 2, true, "0"},
    {"ThreeDigitExponent", 1.7e308, 3, true, "+1.700e308"},
    {"InfinityFixed", kInfinity, 2, false, "+inf"},
    {"InfinityInExponentNotation", kInfinity, 3, true, "+inf"},
    {"NegativeInfinity", -kInfinity, 3, true, "-inf"},
    {"NaNFixed", kNaN, 2, false, "nan"},
    {"NaNInExponentNotation", kNaN, 2, true, "nan"},
    {"ShortestWholeNumber", 1000000, -1, false, "+1000000"},
    {"ShortestWithAFraction", -1000.5, -1, false, "-1000.5"},
    {"ShortestInExponentNotation", 1.7345e9, -1, true, "+1.7345e9"},
    {"ShortestPowerOfTen", 1e300, -1, true, "+1e300"},
    {"ShortestInfinity", -kInfinity, -1, true, "-inf"},
};

class ValueTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ValueTextTest, IsTheTextWorkedOutByHand)
{
    const TextCase& c = GetParam();
    // A negative count never reaches `ValueText`; such rows go to `ShortestValueText`, which takes
    // no count.
    EXPECT_EQ(c.decimals < 0 ? ShortestValueText(c.x, c.exponent) : ValueText(c.x, c.decimals, c.exponent),
              c.text);
}

INSTANTIATE_TEST_SUITE_P(Values, ValueTextTest, ::testing::ValuesIn(kCases), test_support::CaseName());

}  // namespace
