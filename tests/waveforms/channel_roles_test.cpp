// The bus lines found in a capture's channel names, and as --channels maps them.

#include "waveforms/channel_roles.h"

#include <gtest/gtest.h>

namespace acbus::testing {
namespace {

TEST(ChannelRoles, EverySpellingOfALineAndNothingElse) {
    const struct {
        const char* name;
        std::optional<Role> role;
    } cases[] = {
        {"ALE", Role::ale},
        {"ale", Role::ale},
        {"RD#", Role::rd},
        {"rd_n", Role::rd},
        {"nRD", Role::rd},
        {"RD", Role::rd},
        {"WR#", Role::wr},
        {"nwr", Role::wr},
        {"CLKOUT", Role::clkout},
        {"Ready", Role::ready},
        {"BUSWIDTH", Role::buswidth},
        {"AD0", ad_line(0)},
        {"ad15", ad_line(15)},
        {"D7", ad_line(7)},
        {"D16", std::nullopt},
        {"AD01", std::nullopt},
        {"RD##", std::nullopt},
        {"PSEN", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(role_named(c.name), c.role) << c.name;
}

TEST(ChannelRoles, AMappedChannelTakesItsLineFromTheChannelOfThatName) {
    const ChannelMap map = read_channel_map("ALE=D3,rd#=psen");
    ASSERT_EQ(map.error, "");
    // D3 carries ALE, not AD3; the capture's own ALE is left out; PSEN is RD#.
    EXPECT_EQ(roles_of_channels({"D3", "ALE", "PSEN", "D4", "RD"}, map.mappings),
              (std::vector<int>{static_cast<int>(Role::ale), -1, static_cast<int>(Role::rd),
                                static_cast<int>(ad_line(4)), -1}));
}

TEST(ChannelRoles, RefusesAMapThatIsNotLineEqualsChannel) {
    for (const char* text : {"ALE", "ALE=", "=D3", "BOGUS=D3", "ALE=D1,ALE=D2", "ALE=D1,"})
        EXPECT_NE(read_channel_map(text).error, "") << text;
}

}  // namespace
}  // namespace acbus::testing
