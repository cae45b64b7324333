// How a message quotes a field: raw bytes that a terminal would act on, or that
// are not UTF-8, never appear in it.

#include <gtest/gtest.h>

#include <string>

#include "app/stream/quoted_field.h"
#include "support/case_name.h"

namespace {

struct QuoteCase {
    const char* name;
    std::string field;
    std::string quoted;
};

class QuotedFields : public testing::TestWithParam<QuoteCase> {};

TEST_P(QuotedFields, EscapeWhatIsNotPrintableText)
{
    EXPECT_EQ(stream::QuotedField(GetParam().field), GetParam().quoted);
}

// Valid UTF-8 passes unchanged, while each byte of an invalid sequence is escaped by itself: the
// surrogate ed a0 80 becomes three escapes, not one. A field of up to 40 bytes is shown whole. A
// longer one is cut so that it fits 40 with its dots: 41 bytes give 37 + 3. In the last case the
// field has 36 + 3 + 5 = 44 bytes, and a cut after 37 would fall inside the three-byte character,
// so the text stops at 36.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuotedFields,
    testing::Values(QuoteCase{"plain", "1.2.3", "'1.2.3'"}, QuoteCase{"empty", "", "''"},
                    QuoteCase{"escape and bell", "\x1b[2J\x07", "'\\x1b[2J\\x07'"},
                    QuoteCase{"delete", "a\x7f", "'a\\x7f'"},
                    QuoteCase{"two-byte character", "\xc3\xa9", "'\xc3\xa9'"},
                    QuoteCase{"three-byte character", "\xe2\x82\xac", "'\xe2\x82\xac'"},
                    QuoteCase{"four-byte character", "\xf0\x9f\x98\x80", "'\xf0\x9f\x98\x80'"},
                    QuoteCase{"a lone continuation byte", "\x80", "'\\x80'"},
                    QuoteCase{"a surrogate", "\xed\xa0\x80", "'\\xed\\xa0\\x80'"},
                    QuoteCase{"above U+10FFFF", "\xf4\x90\x80\x80", "'\\xf4\\x90\\x80\\x80'"},
                    QuoteCase{"an overlong three-byte form", "\xe0\x80\xaf", "'\\xe0\\x80\\xaf'"},
                    QuoteCase{"a character cut short", "\xf0\x9f\x98", "'\\xf0\\x9f\\x98'"},
                    QuoteCase{"40 bytes shown whole", std::string(40, 'a'), "'" + std::string(40, 'a') + "'"},
                    QuoteCase{"41 bytes cut", std::string(41, 'a'), "'" + std::string(37, 'a') + "...'"},
                    QuoteCase{"a character the cut would split is left out",
                              std::string(36, 'a') + "\xe2\x82\xac" + std::string(5, 'b'),
                              "'" + std::string(36, 'a') + "...'"}),
    test_support::CaseName());

}  // namespace
