#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "framework/GeneralNumberFormat.h"

namespace {

struct Case {
    double value;
    const char* text;
};

TEST(GeneralNumberFormat, PrintsShortestRoundTripDigitsInTheGeneralFormat) {
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},  // the sign is kept, as the general format of modern runtimes does
        {1.0, "1"},
        {-1.0, "-1"},
        {-2.0, "-2"},
        {100.0, "100"},
        {0.5, "0.5"},
        {-1.5, "-1.5"},
        {12.25, "12.25"},
        {0.1, "0.1"},
        {0.3, "0.3"},
        {1.0 / 3.0, "0.3333333333333333"},
        // A float field is widened to double before it is printed.
        {static_cast<double>(0.1f), "0.10000000149011612"},
        {static_cast<double>(-2.5f), "-2.5"},
        {2147483647.0, "2147483647"},
        {-2147483648.0, "-2147483648"},
        // Fixed notation up to 15 whole digits, exponent form from there on.
        {1e14, "100000000000000"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1234567890123456.0, "1.234567890123456E+15"},
        {-1e100, "-1E+100"},
        {DBL_MAX, "1.7976931348623157E+308"},
        // Fixed notation down to 1e-5, exponent form below it.
        {0.0001, "0.0001"},
        {0.00012, "0.00012"},
        {0.00001, "1E-05"},
        {-1.5e-7, "-1.5E-07"},
        {5e-324, "5E-324"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {std::nan(""), "NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::FormatGeneralNumber(c.value), c.text) << "for " << c.text;
    }
}

}  // namespace
