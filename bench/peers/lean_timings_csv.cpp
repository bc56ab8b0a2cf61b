// The yardstick of the timings CSV: the fewest steps that write the same
// bytes as the program for crystals that need no "%" form and no exponent
// form.
// Each value is computed in binary32 as the program computes it, its one
// decimal rounded half away from zero from the exact value, its exact text
// the shortest that reads back (std::to_chars), every line put into one
// buffer that is written when full.
//
// lean_timings_csv WAIT_STATES LIST...: each LIST crystals in MHz separated
// by commas, as --xtal takes them; WAIT_STATES one whole number.

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

struct Row {
    std::string_view before_value;  // "TAVYV,max,"
    float tosc_factor;
    float offset_ns;
    bool wait_flag;
    std::string_view after_value;  // ",Address Valid to READY Setup,"
};

constexpr Row ROWS[] = {
    {"TOSC,,", 1, 0, false, ",XTAL Cycle Time,"},
    {"TCLCL,,", 2, 0, false, ",CLKOUT Cycle Time ( Equals One Wait State ),"},
    {"TAVYV,max,", 2, 75, false, ",Address Valid to READY Setup,"},
    {"TLLYV,max,", 1, 70, false, ",ALE Low to READY Setup,"},
    {"TCLYX,max,", 1, 30, false, ",READY Hold After CLKOUT Low,"},
    {"TLLYX,min,", 1, 15, false, ",READY Hold After ALE Low,"},
    {"TLLYX,max,", 2, 40, false, ",READY Hold After ALE Low,"},
    {"TAVGV,max,", 2, 75, false, ",Address Valid To BUSWIDTH Setup,"},
    {"TLLGV,max,", 1, 60, false, ",ALE Low to BUSWIDTH Setup,"},
    {"TAVDV,max,", 3, 55, true, ",Address Valid To Input Data Valid,"},
    {"TRLDV,max,", 1, 22, true, ",RD# Active To Input Data Valid,"},
    {"TCLDV,max,", 1, 50, false, ",CLKOUT Low To Input Data Valid,"},
    {"TRHDZ,max,", 1, 0, false, ",End Of RD# To Input Data Float,"},
    {"TLHLH,,", 4, 0, true, ",ALE Cycle Time,"},
    {"TLHLL,min,", 1, 10, false, ",ALE High Period,"},
    {"TLHLL,max,", 1, -10, false, ",ALE High Period,"},
    {"TAVLL,min,", 1, 15, false, ",Address Setup To ALE Falling Edge,"},
    {"TLLAX,min,", 1, 40, false, ",Address Hold After ALE Falling Edge,"},
    {"TLLRL,min,", 1, 30, false, ",ALE Falling Edge To RD# Falling Edge,"},
    {"TRLRH,min,", 1, 5, true, ",RD# Low Period,"},
    {"TRHLH,min,", 1, 0, false, ",RD# Rising Edge To ALE Rising Edge,"},
    {"TRHLH,max,", 1, -25, false, ",RD# Rising Edge To ALE Rising Edge,"},
    {"TLLWL,min,", 1, 10, false, ",ALE Falling Edge To WR# Falling Edge,"},
    {"TQVWH,min,", 1, 23, true, ",Data Stable To WR# Rising Edge,"},
    {"TWLWH,min,", 1, 20, true, ",WR# Low Period,"},
    {"TWHQX,min,", 1, 25, false, ",Data Hold After WR# Rising Edge,"},
    {"TWHLH,min,", 1, 10, false, ",WR# Rising Edge To ALE Rising Edge,"},
    {"TWHLH,max,", 1, -15, false, ",WR# Rising Edge To ALE Rising Edge,"},
    {"TWHBX,min,", 1, 10, false, ",\"BHE#,INST, After WR# Rising Edge\","},
    {"TWHAX,min,", 1, 30, false, ",AD8-15 HOLD After WR# Rising,"},
    {"TRHBX,min,", 1, 10, false, ",\"BHE#,INST, After RD# Rising Edge\","},
    {"TRHAX,min,", 1, 30, false, ",AD8-15 HOLD After RD# Rising,"},
};

constexpr std::size_t BUFFER_SIZE = 1 << 16;
constexpr std::size_t LONGEST_LINE = 256;
char buffer[BUFFER_SIZE];
std::size_t used = 0;

void write_out() {
    for (std::size_t done = 0; done < used;) {
        const ssize_t n = write(1, buffer + done, used - done);
        if (n <= 0) std::exit(3);
        done += static_cast<std::size_t>(n);
    }
    used = 0;
}

char* put(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// One decimal, half away from zero: ten times a binary32 is exact in
// binary64, and so is adding a half to it.
// A value too wide for the screen's "###.#" is marked with "%".
char* put_one_decimal(char* at, float value) {
    const auto tenths = static_cast<long long>(std::floor(std::fabs(double{value}) * 10 + 0.5));
    if (tenths >= (value < 0 ? 1000 : 10000)) *at++ = '%';
    if (value < 0) *at++ = '-';
    at = std::to_chars(at, at + 32, tenths / 10).ptr;
    *at++ = '.';
    *at++ = static_cast<char>('0' + tenths % 10);
    return at;
}

// A crystal from 1 to below 10^7 MHz as the report file writes it: its eight
// significant digits rounded half up to seven, without trailing zeros.
char* put_crystal(char* at, float xtal) {
    char eight[32];  // "8.0158005e+00"
    std::to_chars(eight, eight + sizeof eight, xtal, std::chars_format::scientific, 7);
    char digits[9] = {eight[0], eight[2], eight[3], eight[4], eight[5], eight[6], eight[7], '0'};
    int before_point = std::atoi(eight + 10) + 1;
    if (eight[8] >= '5') {
        int i = 6;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i < 0) {
            std::memmove(digits + 1, digits, 6);
            digits[0] = '1';
            ++before_point;
        } else {
            ++digits[i];
        }
    }
    int count = 7;
    while (count > before_point && digits[count - 1] == '0') --count;
    for (int i = 0; i < count; ++i) {
        if (i == before_point) *at++ = '.';
        *at++ = digits[i];
    }
    return at;
}

void write_crystal(std::string_view text, int wait_states) {
    float xtal = 0;
    std::from_chars(text.data(), text.data() + text.size(), xtal);
    char entries[64];
    char* end = put_crystal(entries, xtal);
    *end++ = ',';
    end = std::to_chars(end, end + 16, wait_states).ptr;
    *end++ = ',';
    const std::string_view entry(entries, static_cast<std::size_t>(end - entries));

    const float tosc = 1000.0f / xtal;
    const float extra = static_cast<float>(wait_states) * (2.0f * tosc);
    for (const Row& row : ROWS) {
        float value = tosc * row.tosc_factor - row.offset_ns;
        if (row.wait_flag) value = value + extra;
        if (used + LONGEST_LINE > BUFFER_SIZE) write_out();
        char* at = buffer + used;
        at = put(at, entry);
        at = put(at, row.before_value);
        at = put_one_decimal(at, value);
        at = put(at, row.after_value);
        at = std::to_chars(at, at + 32, value).ptr;
        at = put(at, "\r\n");
        used = static_cast<std::size_t>(at - buffer);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) return 2;
    const int wait_states = std::atoi(argv[1]);
    used = static_cast<std::size_t>(
        put(buffer, "xtal_mhz,wait_states,parameter,bound,ns,description,exact_ns\r\n") - buffer);
    for (int a = 2; a < argc; ++a) {
        std::string_view list = argv[a];
        while (!list.empty()) {
            const std::size_t comma = list.find(',');
            write_crystal(list.substr(0, comma), wait_states);
            list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        }
    }
    write_out();
}
