// The help, put together from the program's tables: every value name with its
// meaning and aliases, every check with what it compares, every field of the
// CSV and JSON outputs, all within 80 columns and ending at the manual page.

#include "batch/help_text.h"

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/design_output.h"
#include "batch/timing_csv_json.h"
#include "design/design_checks.h"
#include "design/design_values.h"

namespace acbus::testing {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the help ends with a line end";
    return lines;
}

// The help with every run of blanks and line ends as one blank, so that a
// text is found however the help wraps it.
std::string flattened(const std::string& text) {
    std::string flat;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n';
        if (blank && (flat.empty() || flat.back() == ' ')) continue;
        flat += blank ? ' ' : c;
    }
    return flat;
}

TEST(HelpText, StartsWithTheUsageAndEndsAtTheManualPage) {
    const std::string help = help_text();
    EXPECT_TRUE(help.starts_with("Usage: acbus\n"));
    EXPECT_TRUE(help.ends_with(": man acbus\n"));
}

TEST(HelpText, EveryLineFitsEightyColumnsAndEndsInNoBlank) {
    for (const std::string& line : lines_of(help_text())) {
        EXPECT_LE(line.size(), 80u) << line;
        EXPECT_FALSE(line.ends_with(' ')) << line;
    }
}

// Each value under its option, by its name, its meaning and its other names:
// the device's under --device, the board's under --board.
TEST(HelpText, NamesEveryValueWithItsMeaningAndAliasesUnderItsOption) {
    const std::string flat = flattened(help_text());
    const std::size_t device = flat.find(" --device TIMES ");
    const std::size_t board = flat.find(" --board TIMES ");
    const std::size_t solve = flat.find(" --solve with ");
    ASSERT_LT(device, board);
    ASSERT_LT(board, solve);
    for (const ValueName& value : value_names()) {
        std::string shown = " " + std::string(value.name) + " " + std::string(value.meaning);
        std::string_view separator = " (";
        for (std::string_view alias : value.aliases) {
            if (alias.empty()) continue;
            shown += std::string(separator) + std::string(alias);
            separator = ", ";
        }
        if (separator == ", ") shown += ")";
        const std::size_t at = flat.find(shown);
        ASSERT_NE(at, std::string::npos) << shown;
        if (value.source == ValueSource::device) {
            EXPECT_TRUE(at > device && at < board) << value.name;
        } else {
            EXPECT_TRUE(at > board && at < solve) << value.name;
        }
    }
}

// Each check on a line of its own, marked when more wait states mend it, with
// the sum it compares: a symbol that the table has with both bounds keeps its
// bound, a hold adds its shortest delay; and the help says which checks are
// made only with wait states.
TEST(HelpText, ShowsEveryCheckWithWhatItCompares) {
    const std::vector<std::string> lines = lines_of(help_text());
    const auto line_of = [&](std::string_view name) -> std::string {
        for (const std::string& line : lines)
            if (line.size() > 2 && line.substr(2).starts_with(std::string(name) + "  "))
                return line;
        return {};
    };
    const std::set<std::string_view> mended = {"address access",
                                               "chip-enable access",
                                               "output enable",
                                               "write pulse",
                                               "data setup",
                                               "address to end of write",
                                               "chip select to end of write"};
    for (const DesignCheck& check : design_checks()) {
        const std::string line = line_of(check.name);
        ASSERT_FALSE(line.empty()) << check.name;
        EXPECT_EQ(line.substr(0, 2), mended.contains(check.name) ? "* " : "  ") << line;
        EXPECT_TRUE(line.ends_with(" >= " + std::string(name_of(check.required).name))) << line;
    }
    const struct {
        std::string_view check;
        std::string_view compares;
    } rows[] = {
        {"address access", "TAVDV - latch - buffer >= tACC"},
        {"chip select to end of write", "TAVLL + TLLWL + TWLWH - latch - decoder >= tCW"},
        {"data hold", "TWHQX + buffer_min >= tDH"},
        {"write recovery", "TWHLH min + latch_min >= tWR"},
        {"latch enable width", "TLHLL min >= latch_width"},
        {"READY from ALE", "TAVLL + TLLYV - latch - decoder >= ready"},
    };
    for (const auto& row : rows) {
        const std::string line = line_of(row.check);
        EXPECT_TRUE(line.ends_with("  " + std::string(row.compares))) << line;
    }
    EXPECT_NE(flattened(help_text())
                  .find("(READY from address and READY from ALE only with wait states above 0)"),
              std::string::npos);
}

// The fields of each output in the order its writer heads its CSV with, each
// perhaps followed by a note.
void expect_fields_after(const std::string& flat, std::string_view heading,
                         std::span<const std::string_view> fields) {
    std::size_t at = flat.find(heading);
    ASSERT_NE(at, std::string::npos) << heading;
    for (std::string_view field : fields) {
        const std::size_t found = flat.find(" " + std::string(field), at);
        ASSERT_NE(found, std::string::npos) << heading << field;
        EXPECT_TRUE(flat[found + field.size() + 1] == ',' ||
                    flat[found + field.size() + 1] == ' ' || flat[found + field.size() + 1] == ';')
            << heading << field;
        at = found + field.size();
    }
}

TEST(HelpText, NamesTheFieldsOfEveryOutputInTheirOrder) {
    const std::string flat = flattened(help_text());
    expect_fields_after(flat, " csv: ", TIMING_FIELDS);
    expect_fields_after(flat, " checks: ", CHECK_FIELDS);
    expect_fields_after(flat, " --solve --xtal: ", FEWEST_WAIT_STATES_FIELDS);
    expect_fields_after(flat, " --solve --wait: ", FASTEST_CRYSTAL_FIELDS);
}

}  // namespace
}  // namespace acbus::testing
