// The scale's label texts for ranges of values: the default range's nine texts,
// and ranges whose labels need no decimals, several, exponent notation, more
// decimals than four significant digits to tell neighbours apart, or that no
// number of decimals makes evenly spaced.

#include <gtest/gtest.h>

#include <array>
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

}  // namespace
