// The scale's label texts for ranges of values: the default range's nine texts,
// and ranges whose labels need no decimals, several, exponent notation, more
// decimals than four significant digits to tell neighbours apart, or that no
// number of decimals makes evenly spaced. The label values of ranges whose
// width overflows; and labels that must fit a cell of six characters, with the
// note of their offset or power of ten.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "app/window/scale_labels.h"
#include "support/case_name.h"

namespace {

struct LabelCase {
    const char* name;
    input::ValueRange range;
    std::array<const char*, kScaleLabels> texts;  // top to bottom
};

void PrintTo(const LabelCase& c, std::ostream* out)
{
    *out << c.name;
}

const LabelCase kCases[] = {
    {"DefaultRange",
     {-0.5, 1.5},
     {"+1.50", "+1.25", "+1.00", "+0.75", "+0.50", "+0.25", "0.00", "-0.25", "-0.50"}},
    {"WholeSteps", {0, 8}, {"+8", "+7", "+6", "+5", "+4", "+3", "+2", "+1", "0"}},
    {"WholeStepsAroundZero", {-4, 12}, {"+12", "+10", "+8", "+6", "+4", "+2", "0", "-2", "-4"}},
    {"SymmetricHundreds", {-100, 100}, {"+100", "+75", "+50", "+25", "0", "-25", "-50", "-75", "-100"}},
    {"OneDecimal",
     {0, 100},
     {"+100.0", "+87.5", "+75.0", "+62.5", "+50.0", "+37.5", "+25.0", "+12.5", "0.0"}},
    {"EighthsOfOne",
     {0, 1},
     {"+1.000", "+0.875", "+0.750", "+0.625", "+0.500", "+0.375", "+0.250", "+0.125", "0.000"}},
    {"FourSignificantDigitsOfTheLargest",
     {0.1, 0.2},
     {"+0.2000", "+0.1875", "+0.1750", "+0.1625", "+0.1500", "+0.1375", "+0.1250", "+0.1125", "+0.1000"}},
    // No number of decimals makes thirds even: as many as four significant digits allow.
    {"ThirdsTakeTheMostDecimalsAllowed",
     {0, 8.0 / 3.0},
     {"+2.667", "+2.333", "+2.000", "+1.667", "+1.333", "+1.000", "+0.667", "+0.333", "0.000"}},
    {"UnevenWholeNumbers",
     {-273.15, 1000},
     {"+1000", "+841", "+682", "+523", "+363", "+204", "+45", "-114", "-273"}},
    // Four significant digits would read "+1000" nine times.
    {"NeighboursAreToldApartBeyondFourDigits",
     {1000, 1000.001},
     {"+1000.0010", "+1000.0009", "+1000.0007", "+1000.0006", "+1000.0005", "+1000.0004", "+1000.0003",
      "+1000.0001", "+1000.0000"}},
    {"MillionsInExponentNotation",
     {0, 1e6},
     {"+1.00e6", "+8.75e5", "+7.50e5", "+6.25e5", "+5.00e5", "+3.75e5", "+2.50e5", "+1.25e5", "0"}},
    {"TinyValuesInExponentNotation",
     {-1e-9, 1e-9},
     {"+1.0e-9", "+7.5e-10", "+5.0e-10", "+2.5e-10", "0", "-2.5e-10", "-5.0e-10", "-7.5e-10", "-1.0e-9"}},
};

class ScaleLabelTextsTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(ScaleLabelTextsTest, AreTheTextsWorkedOutByHand)
{
    const std::array<std::string, kScaleLabels> texts = ScaleLabelTexts(GetParam().range);
    for (int k = 0; k < kScaleLabels; ++k)
        EXPECT_EQ(texts[k], GetParam().texts[k]) << "label " << k << " from the top";
}

INSTANTIATE_TEST_SUITE_P(Ranges, ScaleLabelTextsTest, ::testing::ValuesIn(kCases), test_support::CaseName());

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();

struct ValueCase {
    const char* name;
    input::ValueRange range;
    double middle;  // label 4
};

void PrintTo(const ValueCase& c, std::ostream* out)
{
    *out << c.name;
}

// Ranges whose width, or eight times it, overflows; and the narrowest ones.
const ValueCase kValueCases[] = {
    {"ZeroToNearlyTheLargest", {0, 1.7e308}, 8.5e307},
    {"LargestBothWays", {-kMax, kMax}, 0},
    {"LargestToHalfOfIt", {-kMax, kMax / 2}, -kMax / 4},
    {"TwoNeighboursAtTheTop", {std::nextafter(kMax, 0.0), kMax}, std::nextafter(kMax, 0.0)},
    // Half an ulp above -kMax: a tie, to the neighbour with an even last digit.
    {"TwoNeighboursAtTheBottom", {-kMax, std::nextafter(-kMax, 0.0)}, std::nextafter(-kMax, 0.0)},
    {"TheSmallestSubnormals", {kTiny, 3 * kTiny}, 2 * kTiny},
    {"DefaultRange", {-0.5, 1.5}, 0.5},
};

class ScaleLabelValuesTest : public ::testing::TestWithParam<ValueCase> {};

// Finite, from lo to hi without a step down, the middle one worked out by hand.
TEST_P(ScaleLabelValuesTest, StayFiniteWithinTheRange)
{
    const input::ValueRange range = GetParam().range;
    const std::array<double, kScaleLabels> values = ScaleLabelValues(range);
    EXPECT_EQ(values[0], range.lo);
    EXPECT_EQ(values[kScaleLabels - 1], range.hi);
    EXPECT_EQ(values[4], GetParam().middle);
    for (int k = 0; k < kScaleLabels; ++k) {
        EXPECT_TRUE(std::isfinite(values[k])) << "label " << k;
        if (k > 0) {
            EXPECT_LE(values[k - 1], values[k]) << "label " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, ScaleLabelValuesTest, ::testing::ValuesIn(kValueCases),
                         test_support::CaseName());

// The plain labels of a range whose eight times its width overflows name its
// values; none reads "0" for an infinity. 7/8 of the double 1.7e308 lies
// below 1.4875 10^308 and rounds down, 5/8 of it above 1.0625 10^308.
TEST(ScaleLabelTexts, OfTheLargestDoublesAreTheirValues)
{
    const std::array<std::string, kScaleLabels> texts = ScaleLabelTexts({0, 1.7e308});
    const std::array<std::string, kScaleLabels> expected = {"+1.700e308", "+1.487e308", "+1.275e308",
                                                            "+1.063e308", "+8.500e307", "+6.375e307",
                                                            "+4.250e307", "+2.125e307", "0"};
    EXPECT_EQ(texts, expected);
}

struct FitCase {
    const char* name;
    input::ValueRange range;
    std::array<const char*, kScaleLabels> texts;  // top to bottom
    const char* note;
};

void PrintTo(const FitCase& c, std::ostream* out)
{
    *out << c.name;
}

// A cell of six characters: "+1.50" and "+100.0" fit, "+1.00e6" does not.
bool SixCharacters(const std::string& text)
{
    return text.size() <= 6;
}

// The offset and power worked out by hand from the rule in scale_labels.h.
const FitCase kFitCases[] = {
    {"PlainLabelsThatFitHaveNoNote",
     {-0.5, 1.5},
     {"+1.50", "+1.25", "+1.00", "+0.75", "+0.50", "+0.25", "0.00", "-0.25", "-0.50"},
     ""},
    {"PlainHundredsFit",
     {0, 100},
     {"+100.0", "+87.5", "+75.0", "+62.5", "+50.0", "+37.5", "+25.0", "+12.5", "0.0"},
     ""},
    // "+1.235e8" .. : a power of ten, the leading exponent of 123456789.
    {"HundredMillionsTakeAPower",
     {0, 123456789},
     {"+1.235", "+1.080", "+0.926", "+0.772", "+0.617", "+0.463", "+0.309", "+0.154", "0.000"},
     "\u00d71e8"},
    // Scaled by 10^-308: the doubles nearest 1.4875, 0.6375 and 0.2125, which
    // round down, and 1.0625, an exact tie, to even.
    {"LargestDoublesTakeAPower",
     {0, 1.7e308},
     {"+1.700", "+1.487", "+1.275", "+1.062", "+0.850", "+0.637", "+0.425", "+0.212", "0.000"},
     "\u00d71e308"},
    {"BillionthsTakeAPower",
     {-1e-9, 1e-9},
     {"+1.00", "+0.75", "+0.50", "+0.25", "0.00", "-0.25", "-0.50", "-0.75", "-1.00"},
     "\u00d71e-9"},
    // A power alone would need "+1.0000010": 10^0 >= 1, 1000000 cut to a whole number.
    {"AMillionAndOneTakeAnOffset",
     {1000000, 1000001},
     {"+1.000", "+0.875", "+0.750", "+0.625", "+0.500", "+0.375", "+0.250", "+0.125", "0.000"},
     "+1000000"},
    // The endpoint nearer zero is -1000000: the labels are negative.
    {"NegativeMillionsTakeANegativeOffset",
     {-1000001, -1000000},
     {"0.000", "-0.125", "-0.250", "-0.375", "-0.500", "-0.625", "-0.750", "-0.875", "-1.000"},
     "-1000000"},
    // The offset 1000 leaves 0 .. 0.001, "+0.001000": a power of ten as well.
    {"ThousandthsAboveAThousandTakeBoth",
     {1000, 1000.001},
     {"+1.000", "+0.875", "+0.750", "+0.625", "+0.500", "+0.375", "+0.250", "+0.125", "0.000"},
     "\u00d71e-3 +1000"},
    // Fixed notation below 10^10, a single second of a clock in seconds.
    {"ASecondOfAClockTakesAWholeOffset",
     {1734512345, 1734512346},
     {"+1.000", "+0.875", "+0.750", "+0.625", "+0.500", "+0.375", "+0.250", "+0.125", "0.000"},
     "+1734512345"},
    // 10^294 >= 1e294: the offset 1e300 exactly, in exponent notation.
    {"AMillionthOfTheLargestTakesBothInExponentNotation",
     {1e300, 1.000001e300},
     {"+1.000", "+0.875", "+0.750", "+0.625", "+0.500", "+0.375", "+0.250", "+0.125", "0.000"},
     "\u00d71e294 +1e300"},
};

class ScaleLabelsTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(ScaleLabelsTest, FitSixCharactersWithTheirNote)
{
    const ScaleLabelSet set = ScaleLabels(GetParam().range, SixCharacters);
    for (int k = 0; k < kScaleLabels; ++k)
        EXPECT_EQ(set.texts[k], GetParam().texts[k]) << "label " << k << " from the top";
    EXPECT_EQ(set.note, GetParam().note);
}

INSTANTIATE_TEST_SUITE_P(Ranges, ScaleLabelsTest, ::testing::ValuesIn(kFitCases), test_support::CaseName());

// Labels that fit as they are come out exactly as the plain rule writes them.
TEST(ScaleLabels, ThatFitAreThePlainLabels)
{
    const auto anything = [](const std::string&) { return true; };
    for (const input::ValueRange range :
         {input::ValueRange{1000, 1000.001}, input::ValueRange{0, 1e6}, input::ValueRange{-1e-9, 1e-9}}) {
        const ScaleLabelSet set = ScaleLabels(range, anything);
        EXPECT_EQ(set.texts, ScaleLabelTexts(range));
        EXPECT_EQ(set.note, "");
    }
}

}  // namespace
