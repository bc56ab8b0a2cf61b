/*
 * Divides 1000 by 12 and compares every decimal digit, so a wrongly rounded last bit shows.
 */
#include <gtest/gtest.h>

#include "numbers/single.h"
#include "support/exact_value.h"

namespace acbus {
namespace {
using testing::exact_decimal;

TEST(SingleSmoke, DivisionOfTheTimingFormula) {
    EXPECT_EQ(exact_decimal(divide(single_from_integer(1000), single_from_integer(12))),
              "83.33333587646484375");
}
}  // namespace
}  // namespace acbus
