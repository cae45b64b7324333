#pragma once
// Test names for table-driven cases: a case's readable name ("1 x 1, colour
// 255") with every character that may not stand in a GoogleTest name turned
// into '_'.
//   INSTANTIATE_TEST_SUITE_P(Cases, SomeTest, testing::ValuesIn(kCases), test_support::CaseName());

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace test_support {

inline std::string CaseIdentifier(std::string_view name)
{
    std::string identifier;
    for (const char c : name)
        identifier += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    return identifier;
}

// Names each case by its `name` member.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return CaseIdentifier(info.param.name);
    }
};

}  // namespace test_support
