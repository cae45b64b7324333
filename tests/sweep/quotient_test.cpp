// The AVX-512 refill's division, QuotientsAvx512, against the IEEE division a / b,
// bit for bit: hand-picked operands where its check must hand the lane to the
// divider or where the neighbouring doubles are closest, the polar method's
// operands and random bit patterns (NaN against NaN); and its check, which must
// confirm the nearest double and never a neighbour. Skipped where the processor
// has no AVX-512.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "app/sweep/deviate_kernels.h"
#include "app/sweep/deviate_paths.h"
#include "app/sweep/natural_log.h"
#include "support/case_name.h"

#ifdef VARNELLO_X86_DEVIATE_KERNELS

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMin = std::numeric_limits<double>::min();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kDenorm = std::numeric_limits<double>::denorm_min();

bool RunsHere()
{
    return sweep::DeviatePathRunsHere(sweep::DeviatePath::kAvx512);
}

// Each a[i] / b[i] through QuotientsAvx512 against a / b. The callers pass
// multiples of eight operands, so that every one goes through the vector lanes
// (QuotientsAvx512 divides a shorter tail with the divider).
void ExpectQuotientsExact(const std::vector<double>& a, const std::vector<double>& b, const char* what)
{
    ASSERT_EQ(a.size(), b.size());
    std::vector<double> q(a.size());
    sweep::detail::QuotientsAvx512(a.data(), b.data(), q.data(), a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double expected = a[i] / b[i];
        if (std::isnan(expected)) {
            ASSERT_TRUE(std::isnan(q[i])) << what << ": " << a[i] << " / " << b[i] << " gave " << q[i];
            continue;
        }
        ASSERT_EQ(std::bit_cast<std::uint64_t>(q[i]), std::bit_cast<std::uint64_t>(expected))
            << what << ": " << std::hexfloat << a[i] << " / " << b[i] << " gave " << q[i] << ", not "
            << expected;
    }
}

struct QuotientCase {
    const char* name;
    double a;
    double b;
};

const QuotientCase kQuotientCases[] = {
    {"exact quotient", 6.0, 3.0},
    {"quotient a power of two", 4.0, 2.0},
    {"just below a power of two", std::nextafter(2.0, 0.0) * 3.0, 3.0},
    {"just above a power of two", std::nextafter(2.0, 4.0) * 3.0, 3.0},
    {"one third", 1.0, 3.0},
    {"zero over a number", 0.0, 3.0},
    {"negative zero over a number", -0.0, 3.0},
    {"negative quotient", -1.0, 3.0},
    {"negative divisor", 1.0, -3.0},
    {"the polar method's largest radicand", -2.0 * sweep::NaturalLog(0x1p-62), 0x1p-62},
    {"the polar method's smallest radicand", -2.0 * sweep::NaturalLog(1.0 - 0x1p-53), 1.0 - 0x1p-53},
    {"subnormal quotient", 0x1p-1040, 3.0},
    {"quotient near the least normal", kMin * 3.0, 3.0},
    {"divisor and residual near underflow", 0x1p-1000, 0x1p20 + 1.0},
    {"subnormal divisor", 1.0, kDenorm * 3.0},
    {"overflowing quotient", kMax, 0.5},
    {"largest finite quotient", kMax, 1.0},
    {"division by zero", 1.0, 0.0},
    {"zero over zero", 0.0, 0.0},
    {"infinite numerator", kInf, 3.0},
    {"infinite divisor", 3.0, kInf},
    {"NaN numerator", kNaN, 3.0},
    {"NaN divisor", 3.0, kNaN},
};

class QuotientCaseTest : public testing::TestWithParam<QuotientCase> {
protected:
    void SetUp() override
    {
        if (!RunsHere())
            GTEST_SKIP() << "AVX-512 does not run on this processor";
    }
};

TEST_P(QuotientCaseTest, InEveryLaneAsTheDivisionGives)
{
    // The case at each of the eight lanes in turn, among ordinary quotients.
    for (std::size_t lane = 0; lane < 8; ++lane) {
        std::vector<double> a(8, 5.0);
        std::vector<double> b(8, 7.0);
        a[lane] = GetParam().a;
        b[lane] = GetParam().b;
        ExpectQuotientsExact(a, b, GetParam().name);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, QuotientCaseTest, testing::ValuesIn(kQuotientCases),
                         test_support::CaseName());

class QuotientTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!RunsHere())
            GTEST_SKIP() << "AVX-512 does not run on this processor";
    }
};

// The check on its own, given the nearest double and each of its two neighbours
// in turn: it must never confirm a neighbour, and it confirms the nearest wherever
// half its gap is a normal double. The quotients lie across the polar method's
// range, next to powers of two (where the neighbour below is half as far as the one
// above) and across wide exponents.
TEST_F(QuotientTest, CheckConfirmsTheNearestDoubleAndNoNeighbour)
{
    std::mt19937_64 rng(4242);
    std::uniform_real_distribution<double> unit(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-480, 480);  // quotients within 2^+-960
    std::uniform_int_distribution<int> polarExponent(-61, 0);
    std::vector<double> a;
    std::vector<double> b;
    for (int i = 0; i < 100'000; ++i) {
        const double s = std::ldexp(unit(rng) / 2, polarExponent(rng));
        a.push_back(-2.0 * sweep::NaturalLog(s));
        b.push_back(s);

        const double power = std::ldexp(1.0, exponent(rng) / 8);
        const double targets[] = {power, std::nextafter(power, 0.0), std::nextafter(power, kInf)};
        const double divisor = std::ldexp(unit(rng), exponent(rng) / 8);
        // divisor * target moved by up to two doubles either way, so that a / b falls
        // on both sides of the target.
        double dividend = divisor * targets[i % 3];
        for (int step = i % 5 - 2; step != 0; step += step > 0 ? -1 : 1)
            dividend = std::nextafter(dividend, step > 0 ? kInf : 0.0);
        a.push_back(dividend);
        b.push_back(divisor);

        a.push_back(std::ldexp(unit(rng), exponent(rng)));
        b.push_back(std::ldexp(unit(rng), exponent(rng)));
    }
    while (a.size() % 8 != 0) {
        a.push_back(1.0);
        b.push_back(3.0);
    }
    const auto confirmedLanes = [](const double* x, const double* y, const double* q) {
        return sweep::detail::QuotientConfirmedAvx512(x, y, q);
    };
    for (std::size_t i = 0; i < a.size(); i += 8) {
        double nearest[8];
        double above[8];
        double below[8];
        for (std::size_t lane = 0; lane < 8; ++lane) {
            nearest[lane] = a[i + lane] / b[i + lane];
            above[lane] = std::nextafter(nearest[lane], kInf);
            below[lane] = std::nextafter(nearest[lane], -kInf);
        }
        ASSERT_EQ(confirmedLanes(&a[i], &b[i], nearest), 0xFFu) << "at operand " << i;
        ASSERT_EQ(confirmedLanes(&a[i], &b[i], above), 0u) << "at operand " << i;
        ASSERT_EQ(confirmedLanes(&a[i], &b[i], below), 0u) << "at operand " << i;
    }
}

// The refill's own operands: -2 ln s over s for s across [2^-62, 1).
TEST_F(QuotientTest, ThePolarMethodsOperands)
{
    std::mt19937_64 rng(77);
    std::uniform_real_distribution<double> unit(0.5, 1.0);
    std::uniform_int_distribution<int> exponent(-61, 0);
    std::vector<double> a;
    std::vector<double> b;
    for (int i = 0; i < 1'000'000; ++i) {
        const double s = std::ldexp(unit(rng), exponent(rng));
        a.push_back(-2.0 * sweep::NaturalLog(s));
        b.push_back(s);
    }
    ExpectQuotientsExact(a, b, "-2 ln s / s");
}

// Any bit patterns: every exponent, signs, subnormals, infinities and NaNs.
TEST_F(QuotientTest, RandomBitPatterns)
{
    std::mt19937_64 rng(99);
    std::vector<double> a;
    std::vector<double> b;
    for (int i = 0; i < 1'000'000; ++i) {
        a.push_back(std::bit_cast<double>(rng()));
        b.push_back(std::bit_cast<double>(rng()));
    }
    ExpectQuotientsExact(a, b, "random bits");
}

}  // namespace

#endif  // VARNELLO_X86_DEVIATE_KERNELS
