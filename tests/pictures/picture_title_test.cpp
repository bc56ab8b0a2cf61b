// What heads a page and its pictures: the device's values given, after its
// label where it has one, in the order of their names, and the board's.

#include "pictures/picture_title.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numbers/single.h"

namespace acbus::testing {
namespace {

TEST(PictureTitle, ThePartsListTheValuesGivenInTheOrderOfTheirNames) {
    DesignValues values;
    EXPECT_EQ(device_line(values, std::nullopt), "");
    EXPECT_EQ(board_line(values), "");
    EXPECT_TRUE(parts_lines(values, "U3").empty());

    values[DesignValue::buffer] = divide(single_from_integer(15), single_from_integer(2));
    EXPECT_EQ(device_line(values, "U3"), "");
    EXPECT_EQ(parts_lines(values, std::nullopt), std::vector<std::string>{"board: buffer 7.5 ns"});

    values[DesignValue::tOE] = single_from_integer(60);
    values[DesignValue::tACC] = single_from_integer(150);
    values[DesignValue::latch] = single_from_integer(0);
    EXPECT_EQ(device_line(values, std::nullopt), "device: tACC 150 ns, tOE 60 ns");
    EXPECT_EQ(device_line(values, "27C256 <U3>"), "device 27C256 <U3>: tACC 150 ns, tOE 60 ns");
    EXPECT_EQ(board_line(values), "board: latch 0 ns, buffer 7.5 ns");
    EXPECT_EQ(parts_lines(values, "U3"),
              (std::vector<std::string>{"device U3: tACC 150 ns, tOE 60 ns",
                                        "board: latch 0 ns, buffer 7.5 ns"}));
}

}  // namespace
}  // namespace acbus::testing
