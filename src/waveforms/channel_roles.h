#pragma once
// The bus lines a capture is checked on, and how its channels are found:
// by name, without regard to case, with the other spellings of a strobe
// ("RD#", "RD_N", "nRD", "RD") and of an address/data line ("AD3", "D3"),
// or as --channels maps them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace acbus {

enum class Role { clkout, ale, rd, wr, ready, buswidth, ad0 };
inline constexpr int AD_LINES = 16;
inline constexpr int ROLE_COUNT = 6 + AD_LINES;  // AD0 to AD15 follow ad0

inline Role ad_line(int bit) {
    return static_cast<Role>(static_cast<int>(Role::ad0) + bit);
}

// "CLKOUT", "ALE", "RD#", "WR#", "READY", "BUSWIDTH", "AD0" ... "AD15".
std::string role_name(Role role);

// The line a name stands for, or none.
std::optional<Role> role_named(std::string_view name);

// --channels: ROLE=CHANNEL items separated by commas, each role one of the
// names above (or another spelling of it), each channel a name in the
// capture.
struct ChannelMapping {
    Role role;
    std::string channel;
};
// The mappings, or the usage error's message.
struct ChannelMap {
    std::vector<ChannelMapping> mappings;
    std::string error;
};
ChannelMap read_channel_map(std::string_view text);

// For each channel of a capture, the line it carries or -1: a mapped
// channel carries its mapping, any other the line its name stands for unless
// a mapping took that line.
std::vector<int> roles_of_channels(const std::vector<std::string>& channel_names,
                                   const std::vector<ChannelMapping>& mappings);

// Names compared without regard to case.
bool same_name(std::string_view a, std::string_view b);

}  // namespace acbus
