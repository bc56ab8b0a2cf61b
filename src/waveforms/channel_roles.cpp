/*
 * Decides which bus line each channel of a capture carries. role_named turns a spelling into a
 * line, and read_channel_map uses it to parse the user's mappings. roles_of_channels then applies
 * those mappings first and lets the remaining channels claim lines by their own names. Errors in
 * the mapping text come back as a message in the result, not as an exception.
 */
#include "waveforms/channel_roles.h"

#include <array>

namespace acbus {
namespace {

// Only ASCII letters change; any other byte is kept, independent of the locale.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upper_text(std::string_view text) {
    std::string out;
    for (char c : text) out += upper(c);
    return out;
}

// A strobe low when active is written RD#, RD_N, NRD or plain RD.
bool names_strobe(const std::string& name, std::string_view bare) {
    // The name must already be in upper case, which is how "nRD" matches here as "NRD".
    return name == bare || name == std::string(bare) + "#" || name == std::string(bare) + "_N" ||
           name == "N" + std::string(bare);
}

// Reads the line number after the prefix. "AD15" gives 1 * 10 + 5 = 15, while "AD", "AD16", "AD05"
// and "AD123" give none. At most two digits are accepted, so the sum cannot overflow.
std::optional<int> bit_after(const std::string& name, std::string_view prefix) {
    if (!name.starts_with(prefix) || name.size() == prefix.size() ||
        name.size() > prefix.size() + 2)
        return std::nullopt;
    int bit = 0;
    for (char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9') return std::nullopt;
        bit = bit * 10 + (c - '0');
    }
    if (bit >= AD_LINES || (name.size() == prefix.size() + 2 && name[prefix.size()] == '0'))
        return std::nullopt;
    return bit;
}

}  // namespace

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

std::string role_name(Role role) {
    // In the order of the enumerators of Role, as the array is indexed by the role's value; the
    // address/data lines follow from 6 on.
    static constexpr std::array<std::string_view, 6> CONTROL = {"CLKOUT", "ALE",   "RD#",
                                                                "WR#",    "READY", "BUSWIDTH"};
    const int index = static_cast<int>(role);
    if (index < 6) return std::string(CONTROL[index]);
    return "AD" + std::to_string(index - 6);
}

std::optional<Role> role_named(std::string_view text) {
    const std::string name = upper_text(text);
    if (name == "CLKOUT") return Role::clkout;
    if (name == "ALE") return Role::ale;
    if (names_strobe(name, "RD")) return Role::rd;
    if (names_strobe(name, "WR")) return Role::wr;
    if (name == "READY") return Role::ready;
    if (name == "BUSWIDTH") return Role::buswidth;
    if (auto bit = bit_after(name, "AD")) return ad_line(*bit);
    if (auto bit = bit_after(name, "D")) return ad_line(*bit);
    return std::nullopt;
}

// Stops at the first bad item. The mappings read before it stay in the result, so a caller has to
// check the error first.
ChannelMap read_channel_map(std::string_view text) {
    ChannelMap map;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        const std::string_view item = text.substr(
            from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
        const std::size_t equals = item.find('=');
        // Both sides must be non-empty, which also refuses an empty text and a trailing comma.
        // Only the first "=" splits the item, so a channel name may contain others.
        if (equals == std::string_view::npos || equals == 0 || equals + 1 == item.size()) {
            map.error = "--channels takes LINE=CHANNEL items, not \"" + std::string(item) + "\"";
            return map;
        }
        const std::optional<Role> role = role_named(item.substr(0, equals));
        if (!role) {
            map.error = "--channels: \"" + std::string(item.substr(0, equals)) +
                        "\" is not a bus line: CLKOUT, ALE, RD#, WR#, READY, BUSWIDTH, AD0-AD15";
            return map;
        }
        for (const ChannelMapping& earlier : map.mappings)
            if (earlier.role == *role) {
                map.error = "--channels maps " + role_name(*role) + " twice";
                return map;
            }
        map.mappings.push_back({*role, std::string(item.substr(equals + 1))});
        if (comma == std::string_view::npos) return map;
        from = comma + 1;
    }
}

std::vector<int> roles_of_channels(const std::vector<std::string>& channel_names,
                                   const std::vector<ChannelMapping>& mappings) {
    std::vector<int> roles(channel_names.size(), -1);
    std::array<bool, ROLE_COUNT> taken{};
    for (const ChannelMapping& mapping : mappings) {
        // The line counts as taken even if no channel has the mapped name: it then stays without a
        // channel instead of falling back to one that bears the line's name.
        taken[static_cast<int>(mapping.role)] = true;
        for (std::size_t i = 0; i < channel_names.size(); ++i)
            if (roles[i] < 0 && same_name(channel_names[i], mapping.channel)) {
                // Where several channels share the name, only the first one still free gets the
                // line.
                roles[i] = static_cast<int>(mapping.role);
                break;
            }
    }
    std::array<bool, ROLE_COUNT> found = taken;
    for (std::size_t i = 0; i < channel_names.size(); ++i) {
        if (roles[i] >= 0) continue;
        // A channel named in a mapping never falls back to its own name. With ALE=D3, channel "D3"
        // carries ALE and not AD3, and a channel called "ALE" gets -1 because its line is taken.
        bool mapped_away = false;
        for (const ChannelMapping& mapping : mappings)
            if (same_name(channel_names[i], mapping.channel)) mapped_away = true;
        if (mapped_away) continue;
        const std::optional<Role> role = role_named(channel_names[i]);
        // Of two channels whose names stand for the same line, such as "RD#" and "nRD", the
        // earlier one wins and the later keeps -1.
        if (role && !found[static_cast<int>(*role)]) {
            roles[i] = static_cast<int>(*role);
            found[static_cast<int>(*role)] = true;
        }
    }
    return roles;
}

}  // namespace acbus
