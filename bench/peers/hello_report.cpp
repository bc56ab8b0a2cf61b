// The yardstick of a run of one combination: a C++ hello-world, linked
// dynamically as such a program is, that writes through the standard
// streams the same bytes as `acbus -x 16 -w 0 --format report`.

#include <iostream>

// Streams one fixed text to standard output and exits with status 0. It computes nothing, so its
// run time is that of starting the process, loading the libraries, setting up the streams and
// writing. The figures follow from 16 MHz and no wait states: TOSC is 1000 / 16 = 62.5, and TAVYV
// is 2 × 62.5 − 75 = 50.0.
int main() {
    // In a raw string each blank and line end counts as output. The text starts right after the
    // parenthesis, so no empty line comes first, and the blanks on the near-empty lines and after
    // "WAIT STATES 0" must survive editing.
    std::cout << R"(8XC196KC AC TIMINGS
 
XTAL FREQ  16   MHz
WAIT STATES 0 
 
TOSC       62.5 nS   XTAL Cycle Time
TCLCL     125.0 nS   CLKOUT Cycle Time ( Equals One Wait State )
TAVYV max  50.0 nS   Address Valid to READY Setup
TLLYV max  -7.5 nS   ALE Low to READY Setup
TCLYX max  32.5 nS   READY Hold After CLKOUT Low
TLLYX min  47.5 nS   READY Hold After ALE Low
TLLYX max  85.0 nS   READY Hold After ALE Low
TAVGV max  50.0 nS   Address Valid To BUSWIDTH Setup
TLLGV max   2.5 nS   ALE Low to BUSWIDTH Setup
TAVDV max 132.5 nS   Address Valid To Input Data Valid
TRLDV max  40.5 nS   RD# Active To Input Data Valid
TCLDV max  12.5 nS   CLKOUT Low To Input Data Valid
TRHDZ max  62.5 nS   End Of RD# To Input Data Float
TLHLH     250.0 nS   ALE Cycle Time
TLHLL min  52.5 nS   ALE High Period
TLHLL max  72.5 nS   ALE High Period
TAVLL min  47.5 nS   Address Setup To ALE Falling Edge
TLLAX min  22.5 nS   Address Hold After ALE Falling Edge
TLLRL min  32.5 nS   ALE Falling Edge To RD# Falling Edge
TRLRH min  57.5 nS   RD# Low Period
TRHLH min  62.5 nS   RD# Rising Edge To ALE Rising Edge
TRHLH max  87.5 nS   RD# Rising Edge To ALE Rising Edge
TLLWL min  52.5 nS   ALE Falling Edge To WR# Falling Edge
TQVWH min  39.5 nS   Data Stable To WR# Rising Edge
TWLWH min  42.5 nS   WR# Low Period
TWHQX min  37.5 nS   Data Hold After WR# Rising Edge
TWHLH min  52.5 nS   WR# Rising Edge To ALE Rising Edge
TWHLH max  77.5 nS   WR# Rising Edge To ALE Rising Edge
TWHBX min  52.5 nS   BHE#,INST, After WR# Rising Edge
TWHAX min  32.5 nS   AD8-15 HOLD After WR# Rising
TRHBX min  52.5 nS   BHE#,INST, After RD# Rising Edge
TRHAX min  32.5 nS   AD8-15 HOLD After RD# Rising
)";
}
