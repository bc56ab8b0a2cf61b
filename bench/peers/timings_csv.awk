# The timings CSV as a designer might write it instead: for each crystal of
# the input, one a line, and each wait state from 0 to `most_wait` (-v), the
# 32 formulas in double precision, printed with printf "%.1f" and "%.9g" (for
# the one decimal and the exact value), the same columns and CR LF line ends.
BEGIN {
    n = split("TOSC,,1,0,0,XTAL Cycle Time;TCLCL,,2,0,0,CLKOUT Cycle Time ( Equals One Wait State );TAVYV,max,2,75,0,Address Valid to READY Setup;TLLYV,max,1,70,0,ALE Low to READY Setup;TCLYX,max,1,30,0,READY Hold After CLKOUT Low;TLLYX,min,1,15,0,READY Hold After ALE Low;TLLYX,max,2,40,0,READY Hold After ALE Low;TAVGV,max,2,75,0,Address Valid To BUSWIDTH Setup;TLLGV,max,1,60,0,ALE Low to BUSWIDTH Setup;TAVDV,max,3,55,1,Address Valid To Input Data Valid;TRLDV,max,1,22,1,RD# Active To Input Data Valid;TCLDV,max,1,50,0,CLKOUT Low To Input Data Valid;TRHDZ,max,1,0,0,End Of RD# To Input Data Float;TLHLH,,4,0,1,ALE Cycle Time;TLHLL,min,1,10,0,ALE High Period;TLHLL,max,1,-10,0,ALE High Period;TAVLL,min,1,15,0,Address Setup To ALE Falling Edge;TLLAX,min,1,40,0,Address Hold After ALE Falling Edge;TLLRL,min,1,30,0,ALE Falling Edge To RD# Falling Edge;TRLRH,min,1,5,1,RD# Low Period;TRHLH,min,1,0,0,RD# Rising Edge To ALE Rising Edge;TRHLH,max,1,-25,0,RD# Rising Edge To ALE Rising Edge;TLLWL,min,1,10,0,ALE Falling Edge To WR# Falling Edge;TQVWH,min,1,23,1,Data Stable To WR# Rising Edge;TWLWH,min,1,20,1,WR# Low Period;TWHQX,min,1,25,0,Data Hold After WR# Rising Edge;TWHLH,min,1,10,0,WR# Rising Edge To ALE Rising Edge;TWHLH,max,1,-15,0,WR# Rising Edge To ALE Rising Edge;TWHBX,min,1,10,0,\"BHE#,INST, After WR# Rising Edge\";TWHAX,min,1,30,0,AD8-15 HOLD After WR# Rising;TRHBX,min,1,10,0,\"BHE#,INST, After RD# Rising Edge\";TRHAX,min,1,30,0,AD8-15 HOLD After RD# Rising", rows, ";")
    for (r = 1; r <= n; r++) {
        # The descriptions with commas are quoted; they are the last field.
        first = index(rows[r], "\"")
        text = first ? substr(rows[r], first) : ""
        split(first ? substr(rows[r], 1, first - 1) : rows[r], f, ",")
        name[r] = f[1]; bound[r] = f[2]; factor[r] = f[3]; offset[r] = f[4]; flag[r] = f[5]
        description[r] = first ? text : f[6]
    }
    ORS = "\r\n"
    print "xtal_mhz,wait_states,parameter,bound,ns,description,exact_ns"
}
{
    tosc = 1000 / $1
    for (w = 0; w <= most_wait; w++) {
        for (r = 1; r <= n; r++) {
            value = factor[r] * tosc - offset[r] + (flag[r] ? w * 2 * tosc : 0)
            printf "%s,%d,%s,%s,%.1f,%s,%.9g\r\n", $1 + 0, w, name[r], bound[r], value, description[r], value
        }
    }
}
